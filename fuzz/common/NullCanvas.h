#pragma once

#include "core/Canvas.h"

// Counts draws and checks nothing; the fuzzers only need the code paths to run.
class NullCanvas : public engine::Canvas {
 public:
  engine::Size size() const override { return {1024, 768}; }
  void drawImage(const engine::Image&, const engine::Rect&, const engine::AffineTransform&,
                 engine::Color4B, engine::BlendFunc) override {
    ++draws;
  }
  void fillRect(const engine::Size&, const engine::AffineTransform&, engine::Color4B,
                engine::BlendFunc) override {}
  void pushClip(const std::vector<engine::Vec2>&) override {}
  void popClip() override {}
  void setAlphaOnly(bool) override {}

  int draws = 0;
};
