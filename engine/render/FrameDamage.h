#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "core/AffineTransform.h"
#include "core/BlendFunc.h"
#include "core/Canvas.h"
#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Image.h"
#include "render/PixmanImageCache.h"

namespace engine {

// A canvas's frame as a list of steps kept by value, and the surface pixels in which this frame
// may end up other than the last one did. A pixel no differing step reaches sees the same
// operations on the same pixels in both frames, starting from the same clear colour, so it ends
// the same. The last frame's pictures may be gone: only their stamps and places are compared.
class FrameDamage {
 public:
  struct Step {
    enum class Kind : std::uint8_t { Draw, Fill, PushClip, PopClip, AlphaOnly, AlphaOff };
    Kind kind = Kind::Draw;
    const Image* image = nullptr;  // this frame's only: never read after the frame
    std::uint64_t stamp = 0;
    Rect source;
    Size size;
    AffineTransform transform;
    Color4B color;
    BlendFunc blend;
    std::vector<Vec2> polygon;  // a clip's
    PixelBox box;               // every surface pixel the step may change (a clip: may let through)
    // The picture's pixels named `changedFrom` differ from these only where they reach the
    // surface pixels `reach` through this step (0: not known).
    std::uint64_t changedFrom = 0;
    PixelBox reach;
  };

  // Makes one step of this frame on a canvas.
  static void make(const Step& step, Canvas& canvas);
  // Damage is made of whole tiles: a few larger rectangles clip the draws faster than many
  // small ones (drops of water), for a little more area.
  static constexpr int kTile = 16;

  // This frame's steps become the last frame's; the new frame has none yet.
  void nextFrame();
  // The last frame is not known any more: the next comparison fails.
  void forget() { hasLast_ = false; }
  void add(Step step) { steps_.push_back(std::move(step)); }
  void dropSteps() { steps_.clear(); }
  const std::vector<Step>& steps() const { return steps_; }
  bool hasLast() const { return hasLast_; }

  // The union of the tiles where this frame's steps may leave other pixels than the last
  // frame's, into `damage` (empty: the same frame). False when that cannot be bounded: a clip or
  // mode change among the steps that differ, other than one clip for another.
  bool damage(pixman_region32_t* damage);

 private:
  enum class Match { Same, ChangedInPlace, Different };
  static Match compare(const Step& was, const Step& now);
  static bool bounded(const Step& step) {
    return step.kind == Step::Kind::Draw || step.kind == Step::Kind::Fill;
  }
  // The boxes of the steps in [first, lastEnd) and [first, nowEnd) that differ; false when one
  // of them is not bounded.
  bool addDiffering(std::size_t first, std::size_t lastEnd, std::size_t nowEnd);
  // A step that pairs with none: its box, false when it has none.
  bool addStep(const Step& step);
  static constexpr std::size_t kLookAhead = 8;
  void addBox(const PixelBox& box);

  std::vector<Step> last_, steps_;
  bool hasLast_ = false;
  std::vector<pixman_box32_t> boxes_;
};

}  // namespace engine
