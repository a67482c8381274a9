/*
 * Shows and hides a single circle sprite that stays on the layer, by changing its position and
 * opacity and running actions on it. RoundHint() starts two actions side by side: one waits and
 * then fades the circle in, the other pulses its scale without end. HideRoundHint() ends both and
 * parks the sprite far outside the canvas for the next call.
 */
#include "HintAnimation.h"

#include "ScreenKit.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"

namespace {

constexpr const char* kCircleImage = "Indication2.png";
const engine::Vec2 kCircleStart{1000000.0f, 1000000.0f};
const engine::Vec2 kCircleHidden{10000.0f, 100000.0f};
constexpr int kCircleTopZ = 100000;
constexpr float kLarge = 0.8f;  // pulse extremes, times the base scale
constexpr float kSmall = 0.3f;
constexpr float kHalfPulse = 0.5f;   // s
constexpr float kPulseRest = 0.01f;  // s
constexpr float kFadeIn = 0.01f;     // s

}  // namespace

engine::RefPtr<HintAnimation> HintAnimation::create() {
  engine::RefPtr<HintAnimation> layer(new HintAnimation());
  if (!layer->init()) return nullptr;
  return layer;
}

bool HintAnimation::init() {
  setTouchEnabled(true);
  auto sprite = engine::Sprite::create(kCircleImage);
  ScreenKit::setBaseScale(sprite.get());
  sprite->setPosition(kCircleStart);
  sprite->setOpacity(0);
  circle = sprite.get();
  addChild(sprite, 0);
  return true;
}

void HintAnimation::RoundHint(engine::Vec2 position, float delay) {
  const float base = ScreenKit::baseScale();
  circle->setScale(0.0f);
  // Ends the fade and pulse of an earlier hint, which would otherwise run on beside the new ones
  // and fight over the scale.
  circle->stopAllActions();
  reorderChild(circle, kCircleTopZ);
  // Stays at opacity 0 until the delay has passed, then shows at the large end of the pulse.
  circle->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::FadeTo::create(kFadeIn, 255),
                                             engine::ScaleTo::create(0.0f, kLarge * base)));
  circle->setRotation(0.0f);
  circle->setVisible(true);
  circle->setPosition(position);
  // Runs from the start, during the delay as well. One round takes 0.5 + 0.01 + 0.5 + 0.01 = 1.02
  // s and, at a base scale of 1, swings between 0.3 and 0.8.
  circle->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kHalfPulse, kSmall * base), engine::DelayTime::create(kPulseRest),
      engine::ScaleTo::create(kHalfPulse, kLarge * base), engine::DelayTime::create(kPulseRest))));
}

void HintAnimation::HideRoundHint() {
  // Has to stop a pending fade-in too, or the circle's opacity would go back to 255 later.
  circle->stopAllActions();
  circle->setPosition(kCircleHidden);
  circle->setOpacity(0);
}

void HintAnimation::recordTouch(const engine::TouchSet& touches) {
  // Only the first touch of a set counts; an empty set leaves the last point as it was.
  if (!touches.empty()) touchPoint = convertTouchToNodeSpace(touches.front());
}

void HintAnimation::touchesBegan(const engine::TouchSet& touches) { recordTouch(touches); }
void HintAnimation::touchesMoved(const engine::TouchSet& touches) { recordTouch(touches); }
void HintAnimation::touchesEnded(const engine::TouchSet& touches) { recordTouch(touches); }
