#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "GameObserver.h"

namespace desktop {

// The headless runner's event log: one event per line, `T KIND DETAIL`, T in virtual seconds
// with three decimals, written in the order the events happen.
class EventLog : public GameObserver {
 public:
  using Clock = std::function<double()>;

  EventLog(std::ostream& out, Clock clock);

  void add(std::string_view kind, std::string_view detail);
  void flush() { out_.flush(); }
  // False once a write has failed.
  bool good() const { return out_.good(); }

  // One line without its newline; line breaks inside the detail are written as \n and \r.
  static std::string formatLine(double time, std::string_view kind, std::string_view detail);
  // Text in double quotes, with " and \ escaped.
  static std::string quoted(std::string_view text);

  void sceneStarted(const std::string& layerClass) override;
  void music(const std::string& detail) override;
  void effect(const std::string& detail) override;
  void hostCall(const std::string& method, const std::string& argument, bool hasArgument) override;
  void analytics(const std::string& method, const std::string& argument) override;
  void settingsWrite(const std::string& key, const std::string& valueText) override;
  void missingAsset(const std::string& file) override;
  void logLine(const std::string& tag, const std::string& line) override;

 private:
  std::ostream& out_;
  Clock clock_;
};

}  // namespace desktop
