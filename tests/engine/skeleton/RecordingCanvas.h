/*
 * A canvas that draws nothing and keeps the arguments of image draws, in call order, for a test to
 * inspect afterwards.
 */
#pragma once

#include <vector>

#include "core/Canvas.h"

// Remembers every image draw; the other operations are ignored.
class RecordingCanvas : public engine::Canvas {
 public:
  struct Draw {
    engine::Rect source;
    engine::AffineTransform transform;
    engine::Color4B color;
    engine::BlendFunc blend;
  };

  engine::Size size() const override { return {1024, 768}; }
  // The image itself is not kept, so draws can be told apart only by source, transform, colour and
  // blend.
  void drawImage(const engine::Image&, const engine::Rect& source,
                 const engine::AffineTransform& transform, engine::Color4B color,
                 engine::BlendFunc blend) override {
    draws.push_back({source, transform, color, blend});
  }
  void fillRect(const engine::Size&, const engine::AffineTransform&, engine::Color4B,
                engine::BlendFunc) override {}
  void pushClip(const std::vector<engine::Vec2>&) override {}
  void popClip() override {}
  void setAlphaOnly(bool) override {}

  std::vector<Draw> draws;
};
