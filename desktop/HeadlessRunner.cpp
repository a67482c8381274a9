/*
 * Carries out a parsed script one command at a time against a GameDriver. Time passes only in
 * step(), which counts a frame and draws it, so waits, taps, drags and pinches take play time
 * while the other commands act at the current instant. Touch commands go through the map of
 * fingers that are down and on to the touch filter. A helper that fails leaves its message in
 * error_ and returns false, which ends the run.
 */
#include "HeadlessRunner.h"

#include <cmath>

#include "PngWriter.h"

namespace desktop {

namespace {
constexpr double kFrameSeconds = 1.0 / HeadlessRunner::kFramesPerSecond;
}

// The mapping takes its size from config_, not from the parameter, which has been moved from by
// then. This relies on config_ being declared before mapping_.
HeadlessRunner::HeadlessRunner(GameDriver& driver, Config config, std::ostream& events)
    : driver_(driver),
      config_(std::move(config)),
      mapping_(config_.surfaceWidth, config_.surfaceHeight),
      touches_(driver),
      log_(events, [this] { return time(); }) {}

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 (from 0.6), and 0.008 s gives 0
// (from 0.48), so a very short wait draws nothing.
long long HeadlessRunner::framesFor(double seconds) {
  return static_cast<long long>(std::llround(seconds * kFramesPerSecond));
}

// The log is attached before init so that events during the start are recorded, and detached on
// every path because it belongs to this runner. If init fails, the loop stops before its first
// command and the error carries no script line.
bool HeadlessRunner::run(const Script& script) {
  driver_.setObserver(&log_);
  bool ok = driver_.init(config_.surfaceWidth, config_.surfaceHeight);
  if (!ok) error_ = "the game did not start";
  ok = ok && checkGame();
  for (const ScriptCommand& command : script.commands()) {
    if (!ok) break;
    ok = execute(command);
    // Commands that draw no frame can still make the game fail, so the state is checked after each
    // one and the failure gets that command's line number.
    if (ok) ok = checkGame();
    if (!ok) error_ = "line " + std::to_string(command.line) + ": " + error_;
  }
  driver_.setObserver(nullptr);
  if (ok && !log_.good()) {
    error_ = "cannot write the event log";
    ok = false;
  }
  return ok;
}

// A game failure is reported ahead of a log failure when both hold.
bool HeadlessRunner::checkGame() {
  if (driver_.failed()) {
    error_ = "the game failed: " + driver_.failureReason();
    return false;
  }
  if (!log_.good()) {
    error_ = "cannot write the event log";
    return false;
  }
  return true;
}

bool HeadlessRunner::execute(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Wait:
      return advance(framesFor(c.seconds));
    case Kind::Tap: {
      const Finger f = finger(0, c.point);
      down(f);
      // One frame passes between down and up, so the game draws once with the finger down. No
      // frame follows the lift; the next command that steps draws it.
      if (!step()) return false;
      up(f);
      return true;
    }
    case Kind::Down:
      down(finger(c.finger, c.point));
      return true;
    case Kind::Move:
      move(finger(c.finger, c.point));
      return true;
    case Kind::Up:
      up(finger(c.finger, c.point));
      return true;
    case Kind::Cancel:
      cancel(c.finger);
      return true;
    case Kind::Drag:
      return drag(c);
    case Kind::Back:
      driver_.backKey();
      return true;
    case Kind::Background:
      driver_.pause();
      return true;
    case Kind::Foreground:
      driver_.resume();
      return true;
    case Kind::Host:
      return host(c);
    case Kind::Screenshot:
      return screenshot(c.name);
    case Kind::Pinch:
      return pinch(c);
  }
  // Every case above returns, so this is reached only by a kind that has no case.
  return true;
}

bool HeadlessRunner::step() {
  // Counted before drawing, so events logged during the first frame carry the time 1/60 s, not 0.
  ++frames_;
  driver_.drawFrame(kFrameSeconds);
  return checkGame();
}

bool HeadlessRunner::advance(long long frames) {
  for (long long i = 0; i < frames; ++i) {
    if (!step()) return false;
  }
  return true;
}

bool HeadlessRunner::drag(const ScriptCommand& c) {
  // At least one frame between going down and lifting, as a finger needs.
  const long long frames = std::max(1LL, framesFor(c.seconds));
  down(finger(0, c.point));
  // Each round draws first and moves after. A drag of 0.05 s has 3 frames, with moves at 1/3, 2/3
  // and the full way, so the finger is already at its target when it lifts.
  for (long long i = 1; i <= frames; ++i) {
    if (!step()) return false;
    const float t = static_cast<float>(static_cast<double>(i) / static_cast<double>(frames));
    move(finger(0, c.point + (c.to - c.point) * t));
  }
  up(finger(0, c.to));
  return true;
}

bool HeadlessRunner::pinch(const ScriptCommand& c) {
  const auto first = fingers_.find(c.finger);
  const auto second = fingers_.find(c.secondFinger);
  if (first == fingers_.end() || second == fingers_.end()) {
    error_ = "pinch needs two fingers that are down";
    return false;
  }
  // The starting points are copied because the loop overwrites the map entries; each position is
  // worked out from the start, so rounding does not add up. Both fingers stay down afterwards.
  const Finger from[2] = {first->second, second->second};
  const Finger to[2] = {finger(c.finger, c.point), finger(c.secondFinger, c.to)};
  const long long frames = std::max(1LL, framesFor(c.seconds));
  for (long long i = 1; i <= frames; ++i) {
    if (!step()) return false;
    const float t = static_cast<float>(static_cast<double>(i) / static_cast<double>(frames));
    for (int k = 0; k < 2; ++k) {
      fingers_[from[k].id] = {from[k].id, from[k].x + (to[k].x - from[k].x) * t,
                              from[k].y + (to[k].y - from[k].y) * t};
    }
    // Both fingers are updated before the single move goes out; others that are down are sent
    // along at their old place.
    std::vector<Finger> all;
    for (const auto& [id, f] : fingers_) all.push_back(f);
    touches_.move(all);
  }
  return true;
}

bool HeadlessRunner::host(const ScriptCommand& c) {
  if (c.name == "isAdColonyAdAvailable") {
    driver_.isAdColonyAdAvailable();
  } else if (c.name == "AdColonyVideoShown") {
    driver_.adColonyVideoShown();
  } else if (c.name == "saveShareCallback") {
    driver_.saveShareCallback();
  } else if (c.name == "ScaleMyView") {
    driver_.scaleMyView(c.argument);
  } else {
    error_ = "unknown host callback " + c.name;
    return false;
  }
  return true;
}

bool HeadlessRunner::screenshot(const std::string& name) {
  // The name becomes part of a path, so it is checked before the path is built. No frame is drawn
  // here: the picture is the driver's current one.
  if (!Script::isSafeName(name)) {
    error_ = "bad screenshot name \"" + name + "\"";
    return false;
  }
  const std::string path = config_.outputDirectory + "/" + name + ".png";
  std::string reason;
  if (!PngWriter::write(driver_.frame(), path, &reason)) {
    error_ = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

void HeadlessRunner::down(const Finger& f) {
  fingers_[f.id] = f;
  touches_.begin(f);
}

void HeadlessRunner::move(const Finger& f) {
  fingers_[f.id] = f;
  // A move carries every finger that is down, as the device's view reports them.
  std::vector<Finger> all;
  for (const auto& [id, finger] : fingers_) all.push_back(finger);
  touches_.move(all);
}

void HeadlessRunner::up(const Finger& f) {
  // Erased first, so later moves no longer carry this finger. The end is passed on even if the
  // finger was not in the map, unlike cancel, which ignores such a finger.
  fingers_.erase(f.id);
  touches_.end(f);
}

void HeadlessRunner::cancel(int id) {
  const auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  // Copied out because erasing invalidates the iterator.
  const Finger f = it->second;
  fingers_.erase(it);
  touches_.cancel({f});
}

}  // namespace desktop
