/*
 * Checks the play script parser from both sides: the commands and values it must produce, and the
 * scripts it must refuse with the right line number. The README and the help text are held against
 * the parser's own command list, and the examples printed in them are parsed too, so a command
 * can't be added or changed in one place alone. Script::parse also tracks which fingers are down,
 * which is why several cases need earlier lines to be valid or to fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Options.h"
#include "Script.h"

namespace desktop {
namespace {

using Kind = ScriptCommand::Kind;

// For scripts that should hold exactly one command. A parse failure is recorded and a default
// command returned, so the caller's comparison can go on without touching an empty result.
ScriptCommand only(const std::string& text) {
  ScriptError error;
  const auto script = Script::parse(text, &error);
  EXPECT_TRUE(script) << text << ": " << error.message;
  if (!script || script->commands().size() != 1) return {};
  return script->commands().front();
}

TEST(Script, ReadsEveryCommand) {
  struct Case {
    std::string text;
    Kind kind;
  };
  const Case cases[] = {
      {"wait 1.5", Kind::Wait},
      {"tap 10 20", Kind::Tap},
      {"down 2 1 2", Kind::Down},
      {"drag 1 2 3 4 0.5", Kind::Drag},
      {"back", Kind::Back},
      {"background", Kind::Background},
      {"foreground", Kind::Foreground},
      {"host saveShareCallback", Kind::Host},
      {"screenshot main", Kind::Screenshot},
  };
  for (const Case& c : cases) EXPECT_EQ(only(c.text).kind, c.kind) << c.text;
}

TEST(Script, KeepsArgumentsAndLineNumbers) {
  const auto script = Script::parse(
      "# opening\n\nwait 0.25\n  tap 512.5 -3 # comment\ndown 1 5 6\nmove 1 7 8\nup 1 9 10\n"
      "down 3 0 0\ncancel 3\ndrag 1 2 3 4 2\nhost ScaleMyView 90\nscreenshot shot-1.a\n");
  ASSERT_TRUE(script);
  const auto& c = script->commands();
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_DOUBLE_EQ(c[0].seconds, 0.25);
  EXPECT_EQ(c[1].line, 4);
  EXPECT_FLOAT_EQ(c[1].point.x, 512.5f);
  EXPECT_FLOAT_EQ(c[1].point.y, -3.0f);
  EXPECT_EQ(c[2].finger, 1);
  EXPECT_FLOAT_EQ(c[4].point.y, 10.0f);
  EXPECT_EQ(c[6].kind, Kind::Cancel);
  EXPECT_EQ(c[6].finger, 3);
  // A drag keeps its start in point and its destination in to; the last number is its duration.
  EXPECT_FLOAT_EQ(c[7].to.x, 3.0f);
  EXPECT_FLOAT_EQ(c[7].to.y, 4.0f);
  EXPECT_DOUBLE_EQ(c[7].seconds, 2.0);
  EXPECT_EQ(c[8].name, "ScaleMyView");
  EXPECT_EQ(c[8].argument, "90");
  EXPECT_TRUE(c[8].hasArgument);
  // Dots and dashes are fine inside a screenshot name, though a leading dot is refused in
  // ErrorsNameTheirLine.
  EXPECT_EQ(c[9].name, "shot-1.a");
}

TEST(Script, EmptyAndCommentOnlyScriptsAreFine) {
  for (const char* text : {"", "\n\n", "# nothing\n   # at all", "\r\n\t\r\n"}) {
    const auto script = Script::parse(text);
    ASSERT_TRUE(script) << text;
    EXPECT_TRUE(script->commands().empty());
  }
}

TEST(Script, WindowsLineEndsAreTolerated) {
  const auto script = Script::parse("wait 1\r\ntap 1 2\r\n");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->commands().size(), 2u);
}

TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
  const auto script = Script::parse("\xEF\xBB\xBFwait 1\ntap 1 2\n");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->commands().size(), 2u);
}

TEST(Script, AHugeWordIsCutInTheError) {
  // The first two lines carry words of about 4 MiB, one as an unknown command and one as a bad
  // number. The message must stay under 200 bytes and show the ellipsis; the 100 letters of the
  // last line are already enough to be cut.
  for (const std::string& line :
       {std::string(4 << 20, 'x'), "tap " + std::string(4 << 20, '1') + "a 2",
        "wait " + std::string(100, 'y')}) {
    ScriptError error;
    EXPECT_FALSE(Script::parse(line, &error));
    EXPECT_LT(error.message.size(), 200u) << error.message.substr(0, 200);
    EXPECT_NE(error.message.find("…"), std::string::npos) << error.message;
  }
}

TEST(Script, ErrorsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
  };
  // The line expected is that of the offending command, not of the command that set up the
  // conflict. A finger can't go down twice, or move, lift or be cancelled while it is up; tap and
  // drag are refused while finger 0 is down; and pinch needs two different fingers that are both
  // down. Host callbacks are checked by name and by whether they take an argument.
  const Case cases[] = {
      {"jump 1", 1},
      {"wait\n", 1},
      {"wait 1\nwait x", 2},
      {"wait -1", 1},
      {"wait 1e9", 1},
      {"wait nan", 1},
      {"wait inf", 1},
      {"wait 1 2", 1},
      {"tap 1", 1},
      {"tap 1 2 3", 1},
      {"tap 1 2x", 1},
      {"down -1 1 2", 1},
      {"down 1.5 1 2", 1},
      {"down 1 1 2\ndown 1 3 4", 2},
      {"move 0 1 2", 1},
      {"wait 1\nup 4 1 2", 2},
      {"cancel 0", 1},
      {"down 0 1 2\ntap 3 4", 2},
      {"down 0 1 2\ndrag 1 2 3 4 1", 2},
      {"drag 1 2 3 4", 1},
      {"back now", 1},
      {"host", 1},
      {"host showMore", 1},
      {"host ScaleMyView", 1},
      {"host saveShareCallback 1", 1},
      {"screenshot", 1},
      {"screenshot ../escape", 1},
      {"screenshot .hidden", 1},
      {"screenshot a/b", 1},
      {"down 0 1 2\npinch 0 1 2 1 3 4 1", 2},
      {"down 0 1 2\ndown 1 1 2\npinch 0 1 2 0 3 4 1", 3},
      {"down 0 1 2\ndown 1 1 2\npinch 0 1 2 1 3 4", 3},
  };
  for (const Case& c : cases) {
    ScriptError error;
    EXPECT_FALSE(Script::parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_FALSE(error.message.empty()) << c.text;
  }
}

TEST(Script, PinchMovesTwoFingersThatAreDown) {
  // The numbers read as finger, x, y, finger, x, y, seconds. The first finger's target lands in
  // point and the second's in to, the same field a drag uses for its destination.
  const auto script = Script::parse("down 0 1 2\ndown 1 3 4\npinch 0 5 6 1 7 8 0.5");
  ASSERT_TRUE(script);
  const ScriptCommand& c = script->commands().back();
  EXPECT_EQ(c.kind, Kind::Pinch);
  EXPECT_EQ(c.finger, 0);
  EXPECT_EQ(c.secondFinger, 1);
  EXPECT_FLOAT_EQ(c.point.x, 5.0f);
  EXPECT_FLOAT_EQ(c.to.y, 8.0f);
  EXPECT_DOUBLE_EQ(c.seconds, 0.5);
}

TEST(Script, FingersMayBeReusedAfterLifting) {
  // Both up and cancel free a finger for a new down, and the tap is allowed because finger 0 is up
  // at that moment. The script ends with finger 0 still down, which is no error.
  EXPECT_TRUE(Script::parse("down 0 1 2\nup 0 1 2\ntap 1 2\ndown 0 1 1\ncancel 0\ndown 0 1 1"));
}

TEST(Script, AcceptsNumberSpellings) {
  for (const char* n : {"1", "+1", "1.", ".5", "1e2", "-0", "0.016666"}) {
    EXPECT_TRUE(Script::parse(std::string("tap ") + n + " " + n)) << n;
  }
}

// The README's script section: the commands of its table (first cells, backticks removed), its
// text, and the example block after the table.
struct ReadmeScripts {
  std::vector<std::string> usages;
  std::string text;
  std::string example;
};

// The path comes in as a macro from the build. If the file can't be read or lacks the heading, the
// result stays empty and the checks on the example and the usages fail.
ReadmeScripts readmeScripts() {
  std::ifstream in(VELLAMOOR_DESKTOP_README);
  std::stringstream all;
  all << in.rdbuf();
  const std::string readme = all.str();
  ReadmeScripts found;
  const std::size_t start = readme.find("### Play scripts");
  if (start == std::string::npos) return found;
  // Takes the text from the heading up to the next heading of the same level. Without one, find
  // gives npos and substr stops at the end of the file.
  found.text = readme.substr(start, readme.find("\n### ", start + 1) - start);
  std::istringstream lines(found.text);
  bool inExample = false;
  for (std::string line; std::getline(lines, line);) {
    // A fence line only flips the state and is not copied, so the example holds just the lines
    // between the fences.
    if (line.rfind("```", 0) == 0) {
      inExample = !inExample;
    } else if (inExample) {
      found.example += line + "\n";
    } else if (line.rfind("| `", 0) == 0) {
      // The row starts with a pipe, a space and a backtick, so the usage begins at index 3 and
      // runs to the closing backtick: a first cell of wait S has that at index 9, giving 9 - 3 = 6
      // characters.
      found.usages.push_back(line.substr(3, line.find('`', 3) - 3));
    }
  }
  return found;
}

// A line written as `usage` says, with sample values for its placeholders.
std::string sampleOf(std::string_view usage) {
  const std::map<std::string, std::string> samples = {
      {"X", "10"},     {"Y", "20"},  {"X1", "1"},
      {"Y1", "2"},     {"X2", "3"},  {"Y2", "4"},
      {"S", "0.5"},    {"ID", "7"},  {"NAME", "ScaleMyView"},
      {"[ARG]", "90"}, {"ID1", "7"}, {"ID2", "8"},
  };
  std::istringstream words{std::string(usage)};
  std::string line, word;
  words >> line;
  // NAME stands for a host callback in one usage and a picture name in the other, so the sample
  // for screenshot is picked apart from the table.
  const bool screenshot = line == "screenshot";
  while (words >> word) {
    // Words without a sample are kept as they are.
    const auto sample = samples.find(word);
    line += " " + (screenshot ? "shot" : sample == samples.end() ? word : sample->second);
  }
  // A finger moves, lifts or is cancelled only after going down.
  if (line.find(" 7") != std::string::npos && line.rfind("down", 0) != 0) {
    line = "down 7 0 0\n" + line;
  }
  if (line.find(" 8 ") != std::string::npos) line = "down 8 0 0\n" + line;
  return line;
}

TEST(Script, TheReadmeDocumentsEveryCommandAsTheParserReadsIt) {
  const ReadmeScripts readme = readmeScripts();
  std::vector<std::string> usages;
  for (const ScriptCommandHelp& help : Script::commandHelp()) {
    usages.emplace_back(help.usage);
    ScriptError error;
    EXPECT_TRUE(Script::parse(sampleOf(help.usage), &error))
        << sampleOf(help.usage) << ": " << error.message;
  }
  // Compares whole lists, so the README table must also keep the parser's order and spelling.
  EXPECT_EQ(readme.usages, usages);
  for (const std::string& callback : Script::hostCallbackUsages()) {
    EXPECT_NE(readme.text.find("`" + callback + "`"), std::string::npos) << callback;
  }
  ScriptError error;
  ASSERT_FALSE(readme.example.empty());
  EXPECT_TRUE(Script::parse(readme.example, &error)) << error.line << ": " << error.message;
}

TEST(Script, HelpListsEveryCommandAndAnExampleThatParses) {
  const std::string help = Options::helpText();
  for (const ScriptCommandHelp& command : Script::commandHelp()) {
    // The spaces around the usage tie the match to an indented entry followed by its description,
    // so a usage mentioned at the end of a line doesn't count.
    EXPECT_NE(help.find("  " + std::string(command.usage) + " "), std::string::npos)
        << command.usage;
  }
  for (const std::string& callback : Script::hostCallbackUsages()) {
    EXPECT_NE(help.find(callback), std::string::npos) << callback;
  }
  const std::size_t example = help.find("Example:\n");
  ASSERT_NE(example, std::string::npos);
  // The heading and its line break are 9 characters; the example starts after them and ends at the
  // first blank line.
  const std::string text = help.substr(example + 9, help.find("\n\n", example) - example - 9);
  ScriptError error;
  EXPECT_TRUE(Script::parse(text, &error)) << error.line << ": " << error.message;
  EXPECT_GE(Script::parse(text)->commands().size(), 3u);
}

}  // namespace
}  // namespace desktop
