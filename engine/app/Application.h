#pragma once

#include <string>

namespace engine {

// Base of the game's application object: the three lifecycle operations the engine calls, the
// run entry and the device language the host reports.
class Application {
 public:
  static constexpr const char* kDefaultLanguageCode = "en";

  // The newest application becomes the current one; destroying it restores the previous.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The launch: builds the first scene. False when the game cannot start.
  virtual bool applicationDidFinishLaunching() = 0;
  // The host app left the foreground.
  virtual void applicationDidEnterBackground() = 0;
  // The host app is about to return to the foreground.
  virtual void applicationWillEnterForeground() = 0;

  // Starts the application: runs the launch once; 0 when it succeeded, 1 otherwise (also for a
  // second call, which does nothing).
  int run();
  // The current application object, null when there is none.
  static Application* getInstance();
  bool hasLaunched() const { return launched_; }

  // The device language as the host or player reports it: a lowercase two-letter code ("en"
  // until set).
  void setDeviceLanguageCode(const std::string& code) { languageCode_ = code; }
  const std::string& getCurrentLanguageCode() const { return languageCode_; }

 private:
  Application* previous_ = nullptr;
  std::string languageCode_ = kDefaultLanguageCode;
  bool launched_ = false;
  bool launchSucceeded_ = false;
};

}  // namespace engine
