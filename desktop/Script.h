#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

namespace desktop {

// One command of a play script. Points are design points in GL space (origin bottom-left).
struct ScriptCommand {
  enum class Kind {
    Wait,    // seconds
    Tap,     // point
    Down,    // finger, point
    Move,    // finger, point
    Up,      // finger, point
    Cancel,  // finger
    Drag,    // point → to, seconds
    Back,
    Background,
    Foreground,
    Host,        // name, argument
    Screenshot,  // name
    Pinch,       // finger, point, secondFinger, to, seconds
  };

  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0.0;
  int finger = 0;
  int secondFinger = 0;
  engine::Vec2 point;
  engine::Vec2 to;
  std::string name;
  std::string argument;
  bool hasArgument = false;
};

// How one command is written and what it does, for --help and the README.
struct ScriptCommandHelp {
  std::string_view usage;  // "tap X Y"
  std::string_view what;
};

struct ScriptError {
  int line = 0;  // 0 when the error belongs to no line
  std::string message;
};

// A play script for the headless runner: one command per line, `#` starts a comment.
class Script {
 public:
  // The commands of `text`, or nullopt with the first error in *error.
  static std::optional<Script> parse(std::string_view text, ScriptError* error = nullptr);

  const std::vector<ScriptCommand>& commands() const { return commands_; }

  // Every command, in the parser's order.
  static std::vector<ScriptCommandHelp> commandHelp();
  // Host callbacks a script may call.
  static bool isHostCallback(std::string_view name);
  // "NAME" or "NAME ARG" for each host callback.
  static std::vector<std::string> hostCallbackUsages();
  // Screenshot names become file names: letters, digits, `_`, `-` and `.`, not starting with `.`.
  static bool isSafeName(std::string_view name);

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace desktop
