#pragma once

#include <vector>

#include "core/AffineTransform.h"
#include "core/BlendFunc.h"
#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Image.h"

namespace engine::bench {

// One entry of a display list, kept renderer-neutral so that the same frame can be replayed
// through our canvas, cairo and SDL's software renderer.
struct DrawCommand {
  enum class Kind { Image, Fill, PushClip, PopClip };
  // What the entry stands for, to time parts of the frame alone.
  enum Part {
    kBackground = 1,
    kSprite = 2,
    kTurnedSprite = 4,
    kParticle = 8,
    kScroll = 16,
    kScaledSprite = 32,
  };
  Kind kind = Kind::Image;
  int part = kBackground;
  int image = -1;
  Rect source;
  AffineTransform transform;  // quad → screen design units
  Color4B color;
  BlendFunc blend;
  Size fillSize;
  std::vector<Vec2> clip;  // screen design units
  // The same placement as centre, scale and clockwise rotation, for renderers without matrices.
  Vec2 centre;
  float scaleX = 1, scaleY = 1, rotation = 0;
};

// A frame shaped like the heaviest screens: a full-screen background, 60 sprites of 40–300 px
// (50 untransformed, 10 turned or scaled), two 150-particle systems of small turned additive
// quads and a clipped scroll view of 10 items.
struct SyntheticFrame {
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  std::vector<Image> images;
  std::vector<DrawCommand> commands;

  static SyntheticFrame build(unsigned seed);
  // The same frame inside a layer squeezed horizontally about the screen centre.
  SyntheticFrame squeezed(float factor) const;
  // Only the entries of the given parts (a mask of DrawCommand::Part).
  SyntheticFrame only(int parts) const;
  // Pixels written per frame divided by the screen's pixels.
  double overdraw() const;
};

}  // namespace engine::bench
