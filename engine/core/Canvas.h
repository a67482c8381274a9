#pragma once

#include <vector>

#include "core/AffineTransform.h"
#include "core/BlendFunc.h"
#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Image.h"

namespace engine {

// Drawing surface the scene graph draws into. Coordinates are design units of the surface
// (y up, origin bottom-left); the implementation maps them onto its pixels.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Size of the surface in design units (1024 × 768 for the screen).
  virtual Size size() const = 0;

  // Draws the pixel rectangle `source` of `image` (x, y from the picture's top-left corner, in
  // pixels). The quad spans (0, 0)–(source.width, source.height) in its own y-up space, where
  // (0, 0) is the bottom-left of the source rectangle; `transform` maps it into the surface.
  // `color` tints (rgb) and fades (alpha) the picture, as a GL vertex colour does.
  virtual void drawImage(const Image& image, const Rect& source, const AffineTransform& transform,
                         Color4B color, BlendFunc blend) = 0;

  // Fills the rectangle (0, 0)–size mapped by `transform` with a straight-alpha colour.
  virtual void fillRect(const Size& size, const AffineTransform& transform, Color4B color,
                        BlendFunc blend) = 0;

  // Clipping: every later draw is limited to the polygon (surface design units), intersected with
  // the clips already pushed. Each push is matched by one pop.
  virtual void pushClip(const std::vector<Vec2>& polygon) = 0;
  virtual void popClip() = 0;

  // Alpha-only write mode: while on, draws change only the alpha of the surface.
  virtual void setAlphaOnly(bool on) = 0;
};

}  // namespace engine
