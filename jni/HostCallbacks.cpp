#include "HostCallbacks.h"

#include "GameState.h"
#include "LeadingInteger.h"
#include "core/Log.h"
#include "demoClass.h"

void HostCallbacks::adColonyAdAvailable() {}

void HostCallbacks::adColonyVideoShown() {}

void HostCallbacks::saveShareDone() { engine::log("Sharing Done"); }

void HostCallbacks::scaleMyView(const std::string& percentage) {
  // Widen before adding one: a clamped INT_MAX must not overflow.
  ScalePixels = static_cast<float>(static_cast<long long>(leadingInteger(percentage)) + 1);
  demoClass::ScaleMyView_Global();
}
