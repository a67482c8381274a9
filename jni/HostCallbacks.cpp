/*
 * Carries out the host's callbacks on the current engine context, if there is one: ad news becomes
 * a message box and a stored flag, and the touch switch goes to the dispatcher. The view scale
 * bypasses the context and goes through a global.
 */
#include "HostCallbacks.h"

#include "GameState.h"
#include "LeadingInteger.h"
#include "SettingsKeys.h"
#include "core/Log.h"
#include "demoClass.h"
#include "input/TouchDispatcher.h"
#include "platform/SettingsStore.h"
#include "scene/EngineContext.h"

namespace {

// Without a context both the message and the flag are dropped. The flush follows the set so that
// the new value is included.
void announceRewardedVideo(const char* message, bool available) {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!context) return;
  context->messageBox(message, message);
  context->settings().setBoolForKey(SettingsKeys::kIsAdColonyAdAvailable, available);
  context->settings().flush();
}

}  // namespace

void HostCallbacks::adColonyAdAvailable() { announceRewardedVideo("AdColony ad Available", true); }

void HostCallbacks::adColonyVideoShown() {
  announceRewardedVideo("AdColony Video Compelte", false);
}

void HostCallbacks::setMultiTouchEnabled(bool enabled) {
  if (engine::EngineContext* context = engine::EngineContext::current()) {
    context->touchDispatcher().setMultipleTouchEnabled(enabled);
  }
}

void HostCallbacks::saveShareDone() { engine::log("Sharing Done"); }

// "50%" gives 50 and so ScalePixels 51. The global is set before the call that follows.
void HostCallbacks::scaleMyView(const std::string& percentage) {
  // Widen before adding one: a clamped INT_MAX must not overflow.
  ScalePixels = static_cast<float>(static_cast<long long>(leadingInteger(percentage)) + 1);
  demoClass::ScaleMyView_Global();
}
