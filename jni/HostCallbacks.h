#pragma once

#include <string>

// What the game does when the host calls back (the JNI natives of the host bridge class forward
// here). Everything runs on the rendering thread and nothing throws.
class HostCallbacks {
 public:
  // A rewarded video became available: message box, "isAdColonyAdAvailable" = true.
  static void adColonyAdAvailable();
  // The rewarded video was shown: message box, "isAdColonyAdAvailable" = false.
  static void adColonyVideoShown();
  // The drawing view's multi-touch switch (desktop host): all fingers, or the first only.
  static void setMultiTouchEnabled(bool enabled);
  // The host finished sharing.
  static void saveShareDone();
  // The host's view-scale request: ScalePixels = leading integer + 1, then the vertical scale step.
  static void scaleMyView(const std::string& percentage);
};
