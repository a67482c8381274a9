#pragma once

#include <map>
#include <ostream>
#include <string>

#include "EventLog.h"
#include "GameDriver.h"
#include "Script.h"
#include "SurfaceMapping.h"
#include "TouchFilter.h"

namespace desktop {

// Plays a script against the game on a virtual clock at 60 frames per second: no window, no
// sound device. Events go to `events` as they happen; screenshots to the output directory.
class HeadlessRunner {
 public:
  static constexpr int kFramesPerSecond = 60;

  struct Config {
    std::string outputDirectory;  // screenshots land here as NAME.png
    int surfaceWidth = 1024;      // the pixel size reported to the game's init
    int surfaceHeight = 768;
  };

  HeadlessRunner(GameDriver& driver, Config config, std::ostream& events);

  // Starts the game and runs every command. True when the script ran to its end; otherwise
  // error() says why (the game failed, a screenshot or the log could not be written).
  bool run(const Script& script);
  const std::string& error() const { return error_; }

  // Virtual time in seconds: frames drawn / 60.
  double time() const { return static_cast<double>(frames_) / kFramesPerSecond; }
  long long frames() const { return frames_; }

  // round(seconds × 60).
  static long long framesFor(double seconds);

 private:
  bool execute(const ScriptCommand& command);
  bool step();
  bool advance(long long frames);
  bool drag(const ScriptCommand& command);
  bool screenshot(const std::string& name);
  bool host(const ScriptCommand& command);
  bool checkGame();
  // Two fingers that are down move together in straight lines, one move event a frame.
  bool pinch(const ScriptCommand& command);

  Finger finger(int id, engine::Vec2 point) const { return mapping_.fromDesign(id, point); }
  void down(const Finger& f);
  void move(const Finger& f);
  void up(const Finger& f);
  void cancel(int id);

  GameDriver& driver_;
  Config config_;
  SurfaceMapping mapping_;
  TouchFilter touches_;
  EventLog log_;
  std::map<int, Finger> fingers_;  // fingers down, at their last point
  long long frames_ = 0;
  std::string error_;
};

}  // namespace desktop
