#pragma once

#include <functional>
#include <string>

// The game's calls into the host application, each one static Java method reached through JNI.
// A method the host lacks (or no JVM at all) skips the call silently; results are discarded.
class demoClass {
 public:
  // Host class paths (JNI form, with slashes).
  static constexpr const char* kHostActivityClass = "org/vellamoor/host/VellamoorActivity";
  static constexpr const char* kHostBridgeClass = "org/vellamoor/host/HostBridge";
  static constexpr const char* kEngineActivityClass = "org/vellamoor/engine/EngineActivity";
  static constexpr const char* kEngineViewClass = "org/vellamoor/engine/EngineGLSurfaceView";

  // Called after every call that reached Java, with the Java method name and its string argument
  // ("" when it takes none). The headless runner logs these.
  using Observer = std::function<void(const std::string& method, const std::string& argument)>;
  static void setObserver(Observer observer);

  // More-games button: "showMore" / "hideMore".
  static void ZorPromotion_ShowMoreButton();
  static void ZorPromotion_HideMoreButton();
  // Home-screen promotion popup: "mainScreenTrue" when show, else "mainScreenFalse".
  static void ZorPromotion_ShowHomeScreenPopup(bool show);
  // Tells the host the language id: "call_multilang" with the id in decimal.
  static void My_LanguageCodeIs(int id);
  // Interstitial advertisement: "showInterstitialAd" on the engine activity.
  static void ShowFullScreenAd();
  // "ClearCache" on the host bridge.
  static void ClearCache();
  // Multi-touch of the drawing view: "multitouchon" when on, else "multitouchoff".
  static void setMultiTouchOn(bool on);
  // Back key on the main screen with no popup open: "getInstance" on the host activity; the host
  // decides what leaving the game means (the desktop host closes the player).
  static void ExitGame();

  // Shrinks the running scene vertically by the host's percentage in ScalePixels, towards the
  // edge away from the advertising banner (0.5 s), and stores the applied scale.
  static void ScaleMyView_Global();
};
