#pragma once

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

// Transparent layer that shows where to touch next: a pulsing circle that appears at a point
// after a short delay and goes away as soon as the player acts.
class HintAnimation : public engine::Layer {
 public:
  static engine::RefPtr<HintAnimation> create();

  // Shows the pulsing circle at `position` (layer space) after `delay` seconds; replaces a hint
  // already shown or pending.
  void RoundHint(engine::Vec2 position, float delay);
  // Hides the circle at once; harmless when no hint is shown.
  void HideRoundHint();

  engine::Sprite* getCircle() const { return circle; }
  engine::Vec2 getTouchPoint() const { return touchPoint; }

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  std::string className() const override { return "HintAnimation"; }

 private:
  HintAnimation() = default;
  bool init();
  void recordTouch(const engine::TouchSet& touches);

  engine::Sprite* circle = nullptr;  // child of the layer
  engine::Vec2 touchPoint;
};
