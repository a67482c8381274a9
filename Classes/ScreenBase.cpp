/*
 * Carries out the touch lock, back key, touch logging and settings overlay that screens share.
 * Locking goes through ScreenKit, which turns touches off and schedules unlockTouches; cancelling
 * and the pending query look up that same callback, so they must all name the same method.
 */
#include "ScreenBase.h"

#include "Navigation.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "core/Log.h"

namespace {

constexpr const char* kTouchRule = "============================================";

}  // namespace

void ScreenBase::lockTouches(float seconds) {
  ScreenKit::lockTouches(this, seconds, &ScreenBase::unlockTouches);
}

void ScreenBase::relockTouches(float seconds) {
  // With 0.5 s left on a pending unlock, relockTouches(3) brings touches back after 3 s, not after
  // 0.5.
  cancelTouchUnlock();
  lockTouches(seconds);
}

void ScreenBase::cancelTouchUnlock() { unschedule(&ScreenBase::unlockTouches); }

bool ScreenBase::isTouchUnlockPending() const { return isScheduled(&ScreenBase::unlockTouches); }

void ScreenBase::unlockTouches() { setTouchEnabled(true); }

void ScreenBase::keyBackClicked() {
  audio().stopAllEffects();
  Navigation::toActivitySelection();
}

bool ScreenBase::recordTouch(const engine::TouchSet& touches) {
  if (touches.empty() || !touches.front()) return false;
  touchPoint = convertTouchToNodeSpace(touches.front());
  return true;
}

void ScreenBase::logTouchEnd(const engine::TouchSet& touches) {
  if (touches.empty() || !touches.front()) return;
  const engine::Vec2 at = touches.front()->getLocation();
  engine::log("%s", kTouchRule);
  engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", at.x, at.y);
  engine::log("%s", kTouchRule);
}

SettingPanel* ScreenBase::addSettingPanel(int z, bool hidden) {
  engine::RefPtr<SettingPanel> panel = SettingPanel::create();
  if (!panel) {
    engine::log("%s: the settings panel could not be built", className().c_str());
    return nullptr;
  }
  addChild(panel, z);
  // A bare pointer: the child list keeps the panel alive once the local reference ends.
  settingPanel = panel.get();
  if (hidden) settingPanel->SettingPenalHide();
  return settingPanel;
}
