/*
 * Turns the calls a GameObserver receives into lines of text and keeps them in one list, so that a
 * test can look for an exact event or for a kind of event. The callbacks build their line and hand
 * it to one private function, which appends it, so the list preserves the order of the calls.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "GameObserver.h"

namespace desktop {

// Every event as "kind detail", in order.
class RecordingObserver : public GameObserver {
 public:
  void sceneStarted(const std::string& layer) override { add("scene " + layer); }
  void music(const std::string& d) override { add("music " + d); }
  void effect(const std::string& d) override { add("effect " + d); }
  // The flag tells a call without an argument from one with an empty argument: the latter keeps a
  // trailing space after the method name.
  void hostCall(const std::string& method, const std::string& argument, bool has) override {
    add("host " + method + (has ? " " + argument : ""));
  }
  void analytics(const std::string& method, const std::string& argument) override {
    add("analytics " + method + " " + argument);
  }
  void settingsWrite(const std::string& key, const std::string& value) override {
    add("store " + key + " = " + value);
  }
  void missingAsset(const std::string& file) override { add("missing " + file); }
  void logLine(const std::string& tag, const std::string& line) override {
    add("log " + (tag.empty() ? line : "[" + tag + "] " + line));
  }

  bool has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  // The added space makes the kind match as a whole word: host finds "host showMore" but not a
  // line starting with "hosting".
  bool hasKind(const std::string& kind) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.rfind(kind + " ", 0) == 0; });
  }

  std::vector<std::string> events;

 private:
  void add(std::string event) { events.push_back(std::move(event)); }
};

}  // namespace desktop
