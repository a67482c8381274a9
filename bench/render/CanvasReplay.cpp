/*
 * Plays a display list in order onto a canvas, finding each picture by its index in the frame; a
 * pushed clip affects the entries up to its pop, so order matters.
 */
#include "CanvasReplay.h"

namespace engine::bench {

[[gnu::noinline]] void replay(PixmanCanvas& canvas, const SyntheticFrame& f) {
  using Kind = DrawCommand::Kind;
  for (const DrawCommand& c : f.commands) {
    switch (c.kind) {
      case Kind::Image:
        canvas.drawImage(f.images[c.image], c.source, c.transform, c.color, c.blend);
        break;
      case Kind::Fill:
        canvas.fillRect(c.fillSize, c.transform, c.color, c.blend);
        break;
      case Kind::PushClip:
        canvas.pushClip(c.clip);
        break;
      case Kind::PopClip:
        canvas.popClip();
        break;
    }
  }
}

}  // namespace engine::bench
