#pragma once

#include "GameDriver.h"
#include "core/Geometry.h"

namespace desktop {

// Conversions onto the view pixels of the surface size reported to the game. The design canvas
// (1024 × 768, GL space, origin bottom-left) is stretched over the whole surface (exact fit).
class SurfaceMapping {
 public:
  static constexpr float kDesignWidth = 1024.0f;
  static constexpr float kDesignHeight = 768.0f;

  SurfaceMapping(int surfaceWidth, int surfaceHeight)
      : width_(static_cast<float>(surfaceWidth)), height_(static_cast<float>(surfaceHeight)) {}

  // A design point (GL space) as a finger in view pixels.
  Finger fromDesign(int id, engine::Vec2 point) const {
    return {id, point.x * width_ / kDesignWidth,
            (kDesignHeight - point.y) * height_ / kDesignHeight};
  }
  // A window position (window units, origin top-left) of a window of the given size.
  Finger fromWindow(int id, float x, float y, int windowWidth, int windowHeight) const {
    const float w = windowWidth > 0 ? static_cast<float>(windowWidth) : width_;
    const float h = windowHeight > 0 ? static_cast<float>(windowHeight) : height_;
    return {id, x * width_ / w, y * height_ / h};
  }
  // A normalised touch-screen position (0..1 on both axes).
  Finger fromNormalised(int id, float x, float y) const { return {id, x * width_, y * height_}; }

 private:
  float width_;
  float height_;
};

}  // namespace desktop
