#pragma once

#include <string>

namespace desktop {

// What a running game reports for the headless event log. Every hook defaults to nothing, so a
// player without a log can pass none.
class GameObserver {
 public:
  virtual ~GameObserver() = default;

  // The layer class of the scene that starts running (after a transition: once it is in place).
  virtual void sceneStarted(const std::string& layerClass) { (void)layerClass; }
  // Music channel: `play "FILE" loop`, `stop`, `pause`, `resume`, `volume V`.
  virtual void music(const std::string& detail) { (void)detail; }
  // Effects: `play ID "FILE"`, `stop ID`, `stopall`, `pauseall`, `resumeall`, `volume V`.
  virtual void effect(const std::string& detail) { (void)detail; }
  // A Java method the host received; `hasArgument` tells an empty argument from none.
  virtual void hostCall(const std::string& method, const std::string& argument, bool hasArgument) {
    (void)method;
    (void)argument;
    (void)hasArgument;
  }
  // An analytics method and its string argument.
  virtual void analytics(const std::string& method, const std::string& argument) {
    (void)method;
    (void)argument;
  }
  // A settings write, the value as the store prints it (true, 3, 0.92, "text").
  virtual void settingsWrite(const std::string& key, const std::string& valueText) {
    (void)key;
    (void)valueText;
  }
  // An asset that failed to load.
  virtual void missingAsset(const std::string& file) { (void)file; }
  // A log line with its tag ("" when untagged).
  virtual void logLine(const std::string& tag, const std::string& line) {
    (void)tag;
    (void)line;
  }
};

}  // namespace desktop
