/*
 * Lets a sprite be dragged with one finger and scaled and turned with two. It listens to the touch
 * dispatcher only while touch is wanted and the node is running, which refreshRegistration()
 * re-evaluates after each change. The touch callbacks keep the ids of the fingers that are down; a
 * first finger on the sprite grabs it and sets CanMoveSticker, which blocks further grabs until
 * the holder clears it.
 */
#include "ZorGestureSprite.h"

#include <algorithm>
#include <cmath>

#include "GameState.h"
#include "input/TouchDispatcher.h"
#include "scene/EngineContext.h"

namespace {

constexpr float kUpperFactor = 1.3f;
constexpr float kLowerFactor = 0.5f;
constexpr float kDegreesPerRadian = 57.29578f;

float angleOf(engine::Vec2 v) { return std::atan2(v.y, v.x); }

}  // namespace

engine::RefPtr<ZorGestureSprite> ZorGestureSprite::create(const std::string& imageFile) {
  engine::RefPtr<ZorGestureSprite> sprite(new ZorGestureSprite());
  if (!sprite->initWithFile(imageFile)) return nullptr;
  return sprite;
}

// The pinch limits are fixed here from the base scale: a base of 2 allows 1.0 to 2.6.
ZorGestureSprite::ZorGestureSprite()
    : upperScale(kUpperFactor * BaseScale()), lowerScale(kLowerFactor * BaseScale()) {}

ZorGestureSprite::~ZorGestureSprite() {
  // Normally done on exit; a sprite destroyed while registered must not be called again.
  if (engine::EngineContext* context = engine::EngineContext::current()) {
    context->touchDispatcher().removeDelegate(this);
  }
}

void ZorGestureSprite::setTouchEnabled(bool on) {
  touchWanted = on;
  refreshRegistration();
}

void ZorGestureSprite::refreshRegistration() {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!context) return;
  const bool listen = touchWanted && isRunning();
  // Acting only on a change keeps each add paired with one remove.
  if (listen == touchRegistered) return;
  if (listen) {
    context->touchDispatcher().addStandardDelegate(this, kTouchPriority);
  } else {
    context->touchDispatcher().removeDelegate(this);
    letGo();
  }
  touchRegistered = listen;
}

// Forgets the fingers it will no longer hear about; a grabbed sticker lets go of the flag.
void ZorGestureSprite::letGo() {
  // Only the holder clears the flag, since another sprite may have set it.
  if (grabbed == 1) CanMoveSticker = false;
  grabbed = 0;
  touchCount = 0;
  dragAllowed = true;
  fingersDown.clear();
}

void ZorGestureSprite::onEnter() {
  Sprite::onEnter();
  grabbed = 0;
  refreshRegistration();
}

void ZorGestureSprite::onExit() {
  // The base call comes first because the registration test reads isRunning().
  Sprite::onExit();
  refreshRegistration();
}

engine::Vec2 ZorGestureSprite::inParent(engine::Vec2 glPoint) const {
  const engine::Node* parent = getParent();
  return parent ? parent->convertToNodeSpace(glPoint) : glPoint;
}

void ZorGestureSprite::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  touchPoint = inParent(touches.front()->getLocation());
  for (const engine::Touch* touch : touches) fingersDown.insert(touch->getID());
  touchCount = int(fingersDown.size());
  // Fingers count whether or not they touch the sprite, so a second one anywhere stops the drag.
  if (touchCount > 1) dragAllowed = false;
  if (boundingBox().containsPoint(touchPoint) && grabbed == 0 && touchCount == 1 &&
      !CanMoveSticker) {
    grabbed = 1;
    CanMoveSticker = true;
    // Keeps the sprite from jumping to the finger: at (100, 100) touched at (90, 95) the offset is
    // (10, 5), added back on each move.
    dragOffset = getPosition() - touchPoint;
  }
}

void ZorGestureSprite::touchesMoved(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  touchPoint = inParent(touches.front()->getLocation());
  // A pinch needs both fingers in the same event and the first one on the sprite, but no grab.
  if (boundingBox().containsPoint(touchPoint) && touches.size() == 2) {
    pinch(*touches[0], *touches[1]);
    return;
  }
  if (touchCount == 1 && dragAllowed && grabbed == 1) {
    newPosition = touchPoint + dragOffset;
    if (moveOff) return;
    setPosition(newPosition);
    setZOrder(kDraggedZ);
  }
}

void ZorGestureSprite::pinch(const engine::Touch& first, const engine::Touch& second) {
  const engine::Vec2 p1 = touchPoint;
  const engine::Vec2 p2 = inParent(second.getLocation());
  const engine::Vec2 q1 = inParent(first.getPreviousLocation());
  const engine::Vec2 q2 = inParent(second.getPreviousLocation());
  const float now = p1.distance(p2);
  const float before = q1.distance(q2);
  // A zero distance counts as no change, which avoids a division by zero; otherwise 120 now
  // against 100 before gives 1.2.
  const float ratio = (now <= 0.0f || before <= 0.0f) ? 1.0f : now / before;
  const float scale = std::clamp(getScaleX() * ratio, lowerScale, upperScale);
  if (!scaleOff) setScale(scale);
  // The turn follows the first finger alone, around the sprite's position: going from 0 to 0.1 rad
  // lowers the rotation by about 5.73 degrees.
  const float a = angleOf(p1 - getPosition());
  const float b = angleOf(q1 - getPosition());
  accumulatedRotation -= (a - b) * kDegreesPerRadian;
  if (!rotateOff) setRotation(accumulatedRotation);
}

int ZorGestureSprite::forget(const engine::TouchSet& touches) {
  for (const engine::Touch* touch : touches) fingersDown.erase(touch->getID());
  touchCount = int(fingersDown.size());
  return touchCount;
}

void ZorGestureSprite::touchesEnded(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  touchPoint = inParent(touches.front()->getLocation());
  const int before = touchCount;
  // The earlier count must be positive, so the end of a finger that was not counted releases
  // nothing.
  if (forget(touches) == 0 && before > 0) {
    dragAllowed = true;
    if (grabbed == 1) CanMoveSticker = false;
    grabbed = 0;
  }
}

// Only the count changes: a grabbed sticker stays grabbed until a later touch ends.
void ZorGestureSprite::touchesCancelled(const engine::TouchSet& touches) { forget(touches); }
