#pragma once

#include <string>

#include "audio/AudioEngine.h"
#include "core/Geometry.h"
#include "input/Touch.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"

class SettingPanel;

// What every screen layer shares: engine and audio access, the click sound, the touch point,
// the settings-panel overlay, the back key and the touch lock. Screens derive from Screen<T>
// (Screen.h), which adds create() and scene().
//
// The touch lock: lockTouches(t) turns the layer's touches off now and schedules
// unlockTouches() t seconds later. While an unlock is pending, a new lock keeps the pending
// time: touches come back at the earlier moment. relockTouches(t) is the one exception, for a
// lock that must outlast the pending one: it cancels the pending unlock first.
class ScreenBase : public engine::Layer {
 public:
  static constexpr const char* kClickSound = "other buttonNW.mp3";

  void lockTouches(float seconds);
  void relockTouches(float seconds);
  // Cancels a pending unlock; touches stay as they are.
  void cancelTouchUnlock();
  bool isTouchUnlockPending() const;
  // The scheduled end of a lock: touches on.
  void unlockTouches();

  // Default back key of an activity: all sound effects stop and the activity selection screen
  // replaces this one at once.
  void keyBackClicked() override;

  SettingPanel* getSettingPanel() const { return settingPanel; }
  engine::Vec2 getTouchPoint() const { return touchPoint; }

 protected:
  ScreenBase() = default;

  static engine::EngineContext& context() { return *engine::EngineContext::current(); }
  static engine::AudioEngine& audio() { return context().audio(); }
  static unsigned playEffect(const std::string& file) { return audio().playEffect(file, false); }
  // "other buttonNW.mp3" once.
  static unsigned playClick() { return playEffect(kClickSound); }

  // Keeps the first touch of the set, in the layer's space, in touchPoint; false when the set
  // holds none.
  bool recordTouch(const engine::TouchSet& touches);
  // The touch-end lines: 44 "=", the touch's raw screen location as
  // "ccp(POSX*%2.0f,POSY*%2.0f)", 44 "=" again.
  static void logTouchEnd(const engine::TouchSet& touches);

  // Creates the settings panel on this layer at z and keeps it in settingPanel (hidden when
  // asked). Null when it cannot be built.
  SettingPanel* addSettingPanel(int z, bool hidden = false);

  engine::Vec2 touchPoint;
  SettingPanel* settingPanel = nullptr;
};
