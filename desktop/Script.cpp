/*
 * Parses a play script into a list of commands, stopping at the first error. Script::parse cuts
 * the text into lines and words, looks the first word up in kSyntax and lets a LineParser read the
 * arguments by following that entry's letters. Once all lines have parsed, checkFingers walks the
 * list in order, tracking which fingers are down. kSyntax and kHostCallbacks feed both the parsing
 * and the usage texts, so a changed entry shows in both.
 */
#include "Script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>

namespace desktop {

namespace {

// A word echoed in an error, in quotes; a long one is cut so that a huge line stays readable.
std::string quotedWord(std::string_view word) {
  // Counted in bytes. If byte 40 continues a character that began at byte 39, the cut moves back
  // to 39 and that character is left out whole.
  constexpr std::size_t kMaxEcho = 40;
  std::size_t cut = std::min(word.size(), kMaxEcho);
  // Never in the middle of a UTF-8 sequence.
  while (cut < word.size() && cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  std::string text = "\"";
  text += word.substr(0, cut);
  text += cut < word.size() ? "\"…" : "\"";
  return text;
}

using Kind = ScriptCommand::Kind;

// Argument letters: s seconds, p point (x y), t target point, f finger id, g second finger id,
// n screenshot name, h host callback with its argument rule.
struct Syntax {
  std::string_view word;
  Kind kind;
  std::string_view arguments;
  ScriptCommandHelp help;
};

// The letters are read left to right and must match the order in the usage text: fpgts of pinch
// fills finger, point, secondFinger, to and seconds. commandHelp lists the entries in this order.
constexpr std::array kSyntax = {
    Syntax{"wait", Kind::Wait, "s", {"wait S", "S seconds of play pass (whole frames of 1/60 s)"}},
    Syntax{"tap", Kind::Tap, "p", {"tap X Y", "finger 0 down at (X, Y), one frame, up there"}},
    Syntax{"down", Kind::Down, "fp", {"down ID X Y", "finger ID down at (X, Y)"}},
    Syntax{"move", Kind::Move, "fp", {"move ID X Y", "finger ID moves to (X, Y)"}},
    Syntax{"up", Kind::Up, "fp", {"up ID X Y", "finger ID lifts at (X, Y)"}},
    Syntax{"cancel", Kind::Cancel, "f", {"cancel ID", "finger ID's touch is cancelled"}},
    Syntax{"drag",
           Kind::Drag,
           "pts",
           {"drag X1 Y1 X2 Y2 S",
            "finger 0 down at (X1, Y1), moved straight to (X2, Y2) over S s, up"}},
    Syntax{"back", Kind::Back, "", {"back", "the back key"}},
    Syntax{"background", Kind::Background, "", {"background", "the app goes to the background"}},
    Syntax{
        "foreground", Kind::Foreground, "", {"foreground", "the app comes back to the foreground"}},
    Syntax{"host",
           Kind::Host,
           "h",
           {"host NAME [ARG]", "the host calls the game's callback NAME (ARG: its string)"}},
    Syntax{"screenshot",
           Kind::Screenshot,
           "n",
           {"screenshot NAME", "writes the frame to DIR/NAME.png"}},
    Syntax{"pinch",
           Kind::Pinch,
           "fpgts",
           {"pinch ID1 X1 Y1 ID2 X2 Y2 S",
            "fingers ID1 and ID2 (both down) move straight to (X1, Y1) and (X2, Y2) over S s"}},
};

struct HostCallback {
  std::string_view name;
  // True makes one word after the name mandatory; false makes such a word an error.
  bool takesArgument;
};

constexpr std::array kHostCallbacks = {
    HostCallback{"isAdColonyAdAvailable", false},
    HostCallback{"AdColonyVideoShown", false},
    HostCallback{"saveShareCallback", false},
    HostCallback{"ScaleMyView", true},
};

// Longest wait or drag: a day of virtual time keeps frame counts far from overflow.
constexpr double kMaxSeconds = 86400.0;
constexpr int kMaxFingerId = 1000;

// The words are views into the line, valid only as long as the script text. Treating a carriage
// return as a blank lets files with Windows line ends parse alike.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<double> parseNumber(std::string_view word) {
  double value = 0.0;
  const char* end = word.data() + word.size();
  const char* first = word.data();
  // from_chars accepts a minus sign but no plus, so a plus is skipped by hand.
  if (first != end && *first == '+') ++first;
  const auto result = std::from_chars(first, end, value);
  // The whole word must be consumed, which rejects 1.5x; the finite check rejects inf and nan,
  // which from_chars reads as numbers.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> parseFinger(std::string_view word) {
  int value = 0;
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  // An overflowing number fails through ec, 3a through the end pointer, -1 and 1001 through the
  // range.
  if (result.ec != std::errc() || result.ptr != end || value < 0 || value > kMaxFingerId) {
    return std::nullopt;
  }
  return value;
}

const HostCallback* findHostCallback(std::string_view name) {
  for (const HostCallback& callback : kHostCallbacks) {
    if (callback.name == name) return &callback;
  }
  return nullptr;
}

// Reads the arguments of one line, the take functions consuming words through next_ and filling
// command_. The first failure ends the parse with its reason in *message, which must not be null.
// An object serves a single parse, as next_ is not rewound.
class LineParser {
 public:
  LineParser(const Syntax& syntax, std::vector<std::string_view> words, int line)
      : syntax_(syntax), words_(std::move(words)) {
    command_.kind = syntax.kind;
    command_.line = line;
  }

  std::optional<ScriptCommand> parse(std::string* message) {
    for (char argument : syntax_.arguments) {
      if (!take(argument, message)) return std::nullopt;
    }
    // The letters are all satisfied, so a word left over, such as the 5 in "back 5", is an error.
    if (next_ < words_.size()) {
      *message =
          "unexpected " + quotedWord(words_[next_]) + "; usage: " + std::string(syntax_.help.usage);
      return std::nullopt;
    }
    return command_;
  }

 private:
  std::optional<std::string_view> word(std::string* message) {
    if (next_ >= words_.size()) {
      *message = "missing argument; usage: " + std::string(syntax_.help.usage);
      return std::nullopt;
    }
    return words_[next_++];
  }

  std::optional<double> number(std::string* message) {
    const auto w = word(message);
    if (!w) return std::nullopt;
    const auto value = parseNumber(*w);
    if (!value) *message = "not a number: " + quotedWord(*w);
    return value;
  }

  bool takePoint(engine::Vec2& point, std::string* message) {
    const auto x = number(message);
    if (!x) return false;
    const auto y = number(message);
    if (!y) return false;
    point = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
  }

  bool takeSeconds(std::string* message) {
    const auto s = number(message);
    if (!s) return false;
    // parseNumber has already ruled out NaN, which would slip through both comparisons. The upper
    // limit comes to 86400 * 60 = 5184000 frames, well within a 32-bit int.
    if (*s < 0.0 || *s > kMaxSeconds) {
      *message = "seconds out of range (0 to 86400)";
      return false;
    }
    command_.seconds = *s;
    return true;
  }

  bool takeFinger(int& finger, std::string* message) {
    const auto w = word(message);
    if (!w) return false;
    const auto id = parseFinger(*w);
    if (!id) {
      *message = "not a finger id (0 to 1000): " + quotedWord(*w);
      return false;
    }
    finger = *id;
    return true;
  }

  bool takeName(std::string* message) {
    const auto w = word(message);
    if (!w) return false;
    if (!Script::isSafeName(*w)) {
      *message =
          "screenshot name may hold only letters, digits, _ - and . (not first): " + quotedWord(*w);
      return false;
    }
    // Copied, since the word is a view into the script text and the command may outlive it.
    command_.name = std::string(*w);
    return true;
  }

  bool takeHost(std::string* message) {
    const auto w = word(message);
    if (!w) return false;
    const HostCallback* callback = findHostCallback(*w);
    if (!callback) {
      *message = "unknown host callback " + quotedWord(*w);
      return false;
    }
    command_.name = std::string(*w);
    if (!callback->takesArgument) return true;
    // On failure the general message from word is replaced by one that names the callback.
    const auto argument = word(message);
    if (!argument) {
      *message = command_.name + " needs an argument";
      return false;
    }
    command_.argument = std::string(*argument);
    command_.hasArgument = true;
    return true;
  }

  // Maps a syntax letter to the field it fills. A letter used in kSyntax needs a case here, since
  // falling out of the switch fails the line without a message.
  bool take(char argument, std::string* message) {
    switch (argument) {
      case 's':
        return takeSeconds(message);
      case 'p':
        return takePoint(command_.point, message);
      case 't':
        return takePoint(command_.to, message);
      case 'f':
        return takeFinger(command_.finger, message);
      case 'g':
        return takeFinger(command_.secondFinger, message);
      case 'n':
        return takeName(message);
      case 'h':
        return takeHost(message);
    }
    return false;
  }

  const Syntax& syntax_;
  std::vector<std::string_view> words_;
  // Index of the next unread word; word 0 is the command itself.
  std::size_t next_ = 1;
  ScriptCommand command_;
};

// Finger bookkeeping a script must keep: a finger goes down once before it moves or lifts.
bool checkFingers(const std::vector<ScriptCommand>& commands, ScriptError* error) {
  // Fingers down at this point of the script. Tap and drag press finger 0 and lift it again, so
  // they need it up and leave the set as it is; pinch changes nothing either. Fingers still down
  // at the end are accepted.
  std::set<int> down;
  for (const ScriptCommand& c : commands) {
    std::string message;
    switch (c.kind) {
      case Kind::Down:
        if (!down.insert(c.finger).second) message = "is already down";
        break;
      case Kind::Move:
        if (!down.count(c.finger)) message = "is not down";
        break;
      case Kind::Up:
      case Kind::Cancel:
        if (down.erase(c.finger) == 0) message = "is not down";
        break;
      case Kind::Tap:
      case Kind::Drag:
        if (down.count(0)) message = "is already down";
        break;
      case Kind::Pinch:
        if (!down.count(c.finger)) {
          message = "is not down";
        } else if (c.secondFinger == c.finger || !down.count(c.secondFinger)) {
          // Also reached when both ids are the same, as one finger cannot pinch. The error names
          // the first finger.
          message = "has no other finger down to pinch with";
        }
        break;
      default:
        break;
    }
    if (!message.empty()) {
      const int finger = (c.kind == Kind::Tap || c.kind == Kind::Drag) ? 0 : c.finger;
      if (error) *error = {c.line, "finger " + std::to_string(finger) + " " + message};
      return false;
    }
  }
  return true;
}

}  // namespace

bool Script::isHostCallback(std::string_view name) { return findHostCallback(name) != nullptr; }

std::vector<ScriptCommandHelp> Script::commandHelp() {
  std::vector<ScriptCommandHelp> help;
  for (const Syntax& syntax : kSyntax) help.push_back(syntax.help);
  return help;
}

std::vector<std::string> Script::hostCallbackUsages() {
  std::vector<std::string> usages;
  for (const HostCallback& callback : kHostCallbacks) {
    usages.push_back(std::string(callback.name) + (callback.takesArgument ? " ARG" : ""));
  }
  return usages;
}

bool Script::isSafeName(std::string_view name) {
  // Barring a leading dot rules out "." and ".." as well as hidden files; with no slash allowed
  // below, the name stays a single path component.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<Script> Script::parse(std::string_view text, ScriptError* error) {
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  Script script;
  int lineNumber = 0;
  std::size_t start = 0;
  // With <= the text after the last newline gets its turn even when empty; end is then the text
  // size, which puts start past it and ends the loop. Empty text thus gives a script without
  // commands.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // This applies inside a word too, so no argument can contain the character.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    auto words = splitWords(line);
    // Blank and comment-only lines are skipped but counted, so error lines match the file.
    if (words.empty()) continue;
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax) {
      if (s.word == words.front()) syntax = &s;
    }
    if (!syntax) {
      if (error) *error = {lineNumber, "unknown command " + quotedWord(words.front())};
      return std::nullopt;
    }
    std::string message;
    auto command = LineParser(*syntax, std::move(words), lineNumber).parse(&message);
    if (!command) {
      if (error) *error = {lineNumber, message};
      return std::nullopt;
    }
    script.commands_.push_back(std::move(*command));
  }
  if (!checkFingers(script.commands_, error)) return std::nullopt;
  return script;
}

}  // namespace desktop
