#pragma once

#include <set>
#include <string>

#include "core/Geometry.h"
#include "core/Ref.h"
#include "input/Touch.h"
#include "scene/Sprite.h"

// A sticker the player drags with one finger and resizes and turns with two. It listens to all
// touches of the screen (all at once, priority 1, not swallowing) while it is in the running
// scene; the shared CanMoveSticker flag lets only one sticker move at a time. Touch points are
// taken in the parent's space, so a scaled scene or layer moves the sticker under the finger.
class ZorGestureSprite : public engine::Sprite, public engine::TouchDelegate {
 public:
  // Null when the image cannot be loaded.
  static engine::RefPtr<ZorGestureSprite> create(const std::string& imageFile);
  ~ZorGestureSprite() override;

  // Wanted or not; the sprite is registered only while it is also in the running scene.
  void setTouchEnabled(bool on);
  bool isTouchRegistered() const { return touchRegistered; }

  void setScaleOff(bool off) { scaleOff = off; }
  void setRotateOff(bool off) { rotateOff = off; }
  void setMoveOff(bool off) { moveOff = off; }

  bool isGrabbed() const { return grabbed == 1; }
  int getTouchCount() const { return touchCount; }
  bool isDragAllowed() const { return dragAllowed; }
  float getAccumulatedRotation() const { return accumulatedRotation; }
  // Limits of the two-finger scale (times the base scale: 0.5 and 1.3).
  float getLowerScale() const { return lowerScale; }
  float getUpperScale() const { return upperScale; }

  void onEnter() override;
  void onExit() override;

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;
  void touchesCancelled(const engine::TouchSet& touches) override;

  std::string className() const override { return "ZorGestureSprite"; }

  // Touch priority of every sticker.
  static constexpr int kTouchPriority = 1;
  // z-order of a sticker once it has been dragged.
  static constexpr int kDraggedZ = 50;

 private:
  ZorGestureSprite();
  void refreshRegistration();
  void letGo();
  engine::Vec2 inParent(engine::Vec2 glPoint) const;
  void pinch(const engine::Touch& first, const engine::Touch& second);
  // Fingers of `touches` this sprite saw go down, forgotten as they leave.
  int forget(const engine::TouchSet& touches);

  int touchCount = 0;
  bool dragAllowed = true;
  int grabbed = 0;
  engine::Vec2 touchPoint;
  engine::Vec2 dragOffset;
  engine::Vec2 newPosition;
  float accumulatedRotation = 0.0f;
  float upperScale = 1.3f;
  float lowerScale = 0.5f;
  bool scaleOff = false;
  bool rotateOff = false;
  bool moveOff = false;
  bool touchWanted = true;
  bool touchRegistered = false;
  // A finger that went down before this sprite listened never counts when it lifts.
  std::set<int> fingersDown;
};
