/*
 * Turns the command line into an Options value, derives a language code from a locale name, and
 * builds the help text. Parsing walks the arguments once, checks each value as it comes, and tests
 * which options belong together only after the walk. The small parsers at the top accept a value
 * only if the whole text fits, and the first error ends the parse with a message. The help joins
 * fixed text with command lists taken from Script, so those follow the script parser.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>

#include "Script.h"

namespace desktop {

namespace {

// No device reports more per side; larger sizes only cost gigabytes of screenshot.
constexpr int kMaxSide = 8192;

// The number must fill the whole text: "10px" stops early and fails, as do an empty text, a
// leading plus sign or space, and a value too big for int. Negative numbers pass here; parseSize
// turns them away.
bool parseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

// Splits at the first x of either case: "1280x720" gives 1280 and 720, while "1x2x3" fails because
// "2x3" is no number. Width and height may already be overwritten when this returns false, so the
// caller must drop them.
bool parseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  return parseInt(all.substr(0, x), width) && parseInt(all.substr(x + 1), height) && width > 0 &&
         height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// The target is unsigned, so from_chars rejects a minus sign, and a number beyond 64 bits fails as
// out of range.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, seed);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// Two or three ASCII letters, lower-cased: the device language is a plain code, never a path.
std::optional<std::string> parseLanguage(const std::string& text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  std::string code;
  for (char c : text) {
    // Plain ASCII arithmetic, independent of the process locale: "DE" becomes "de". Digits,
    // hyphens, slashes and bytes of accented letters fail the next test.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return std::nullopt;
    code += c;
  }
  return code;
}

}  // namespace

// Options may come in any order, and a repeated one overrides the earlier value. Asking for help
// does not stop the walk, so an unknown option after --help is still an error.
std::optional<Options> Options::parse(const std::vector<std::string>& arguments,
                                      std::string* error) {
  Options options;
  // The error pointer may be null; the caller then learns only that parsing failed.
  auto fail = [error](std::string message) -> std::optional<Options> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Taking a value moves the loop index on, so the value is not read as an option next. Whatever
    // follows is taken, even if it starts with dashes: "--script --out" makes "--out" the script
    // file.
    auto value = [&]() -> const std::string* {
      return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
    };
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--size" || a == "--lang" || a == "--data-dir" || a == "--seed" ||
               a == "--script" || a == "--out") {
      const std::string* v = value();
      if (!v) return fail(a + " needs a value");
      if (a == "--size") {
        if (!parseSize(*v, options.width, options.height)) {
          return fail("--size wants WxH, each 1 to " + std::to_string(kMaxSide) + ": \"" + *v +
                      "\"");
        }
      } else if (a == "--lang") {
        const auto code = parseLanguage(*v);
        if (!code) return fail("--lang wants a two-letter language code: \"" + *v + "\"");
        options.language = *code;
      } else if (a == "--seed") {
        std::uint64_t seed = 0;
        if (!parseSeed(*v, seed))
          return fail("--seed wants a non-negative integer: \"" + *v + "\"");
        // Kept as an optional so that an explicit seed of 0 differs from no seed given.
        options.seed = seed;
      } else if (v->empty()) {
        // Only the path options get here with an empty value; the size, language and seed parsers
        // refuse one themselves. The checks after the loop rely on this, since they read an empty
        // path as an option not given.
        return fail(a + " needs a value");
      } else if (a == "--data-dir") {
        options.dataDirectory = *v;
      } else if (a == "--script") {
        options.scriptFile = *v;
      } else {
        options.outputDirectory = *v;
      }
    } else {
      return fail("unknown option \"" + a + "\" (see --help)");
    }
  }
  // Returned before the combination checks, so "--headless --help" works without a script or an
  // output directory.
  if (options.help) return options;
  if (options.headless && (options.scriptFile.empty() || options.outputDirectory.empty())) {
    return fail("--headless needs --script FILE and --out DIR");
  }
  if (!options.headless && (!options.scriptFile.empty() || !options.outputDirectory.empty())) {
    return fail("--script and --out belong to --headless");
  }
  return options;
}

std::string Options::languageFromLocale(const char* locale) {
  if (!locale) return "en";
  const std::string text(locale);
  // Cuts off territory, encoding and modifier: "de_DE.UTF-8" gives "de" and "sr@latin" gives "sr".
  // With none of these marks the whole text is kept.
  const std::string code = text.substr(0, text.find_first_of("_.@"));
  // "C.UTF-8" has been cut to "C" by now, so it counts as no language too. An empty or overlong
  // code falls back to "en" below.
  if (code == "C" || code == "POSIX") return "en";
  return parseLanguage(code).value_or("en");
}

namespace {

// The script commands, from the parser's own table.
std::string scriptHelp() {
  std::string text =
      "Script (--script FILE): one command per line, # starts a comment. X Y are design\n"
      "points (the 1024 x 768 canvas, origin bottom-left, y up), S seconds of play, ID a\n"
      "finger 0 to 1000 (tap and drag use finger 0). Commands:\n";
  for (const ScriptCommandHelp& command : Script::commandHelp()) {
    std::string line = "  " + std::string(command.usage);
    // Pads to column 22 so the descriptions line up; a longer usage gets a single space instead. A
    // line of 10 characters grows to 22, one of 25 to 26.
    line.resize(std::max<std::size_t>(line.size() + 1, 22), ' ');
    text += line + std::string(command.what) + "\n";
  }
  text += "Host callbacks:";
  for (const std::string& usage : Script::hostCallbackUsages()) text += "  " + usage;
  text +=
      "\nExample:\n"
      "  wait 4.5            # the splash, then the main screen's buttons arrive\n"
      "  tap 529 390         # the play button\n"
      "  wait 2\n"
      "  screenshot level    # DIR/level.png\n";
  return text;
}

}  // namespace

std::string Options::helpText() {
  // Raw text printed exactly as laid out here, line breaks and indentation included, with the
  // script help joined in between. The default size and the frame rate are written out by hand, so
  // they must be changed together with the Options defaults and HeadlessRunner::kFramesPerSecond.
  return R"(Usage: vellamoor [OPTIONS]
       vellamoor --headless --script FILE --out DIR [OPTIONS]

Plays Vellamoor in a window (1024 x 768 to start; resize freely, the picture stretches).

Options:
  --size WxH        screen size in pixels reported to the game's launch (default 1024x768);
                    it picks the banner scale ratio, the window keeps its own size
  --lang CODE       device language as a two-letter code (default: from $LANG, else en)
  --data-dir DIR    writable directory for settings and saved pictures (default:
                    $XDG_DATA_HOME/vellamoor or ~/.local/share/vellamoor; headless: a fresh
                    temporary directory, removed at the end)
  --seed N          seed of the game's random source (default: 1 headless, random in the window)
  --headless        no window, no sound: run FILE on a virtual clock at 60 frames per second
  --script FILE     the play script (headless)
  --out DIR         where events.log and the screenshots NAME.png go (headless; created)
  --help            this text

)" + scriptHelp() +
         R"(
Controls in the window:
  mouse             one finger (left button down = finger down)
  Ctrl + drag       two fingers, for scaling and turning stickers: the mouse is one finger, the
                    other moves as its mirror image through the window centre; move away from or
                    towards the centre to scale, around it to turn (needs multi-touch, which the
                    game switches on where stickers are)
  touch screen      every finger is a finger
  Esc, Backspace    the back key
  leaving the window (focus lost, minimised) sends the game to the background; coming back
  brings it to the foreground. Closing the window quits.

Environment:
  VELLAMOOR_ASSET_DIR  where the game's assets are (default: next to the program)
  VELLAMOOR_EVENT_LOG  a file the window player writes the headless runner's event log to
                       (times in seconds of play)
  VELLAMOOR_STATS=1    frame count and frames per second on stderr every second

Exit status: 0 the script ran to its end or the window was closed; 2 a bad command line or a
malformed script (the line is named); 3 no display for the window (run it under xvfb-run -a,
or headless); 1 any other failure.
)";
}

}  // namespace desktop
