#pragma once

#include <string>

#include "core/Image.h"
#include "render/PixmanCanvas.h"

namespace engine {

class Director;

// The screen: a frame picture the size of the window and the canvas that draws the running scene
// into it, with the design canvas stretched over the frame (exact fit).
class SceneRenderer {
 public:
  explicit SceneRenderer(Size framePixels = {1024, 768}, Size designSize = {1024, 768});

  // Clears the frame to opaque black and draws the director's running scene.
  void render(Director& director);
  const Image& frame() const { return frame_; }
  PixmanCanvas& canvas() { return canvas_; }
  // Saves the current frame as a PNG file with alpha, atomically; false (one log line, an
  // earlier file intact) on failure.
  bool saveScreenshot(const std::string& path) const;

 private:
  Image frame_;
  PixmanCanvas canvas_;
};

}  // namespace engine
