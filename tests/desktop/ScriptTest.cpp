#include <gtest/gtest.h>

#include "Script.h"

namespace desktop {
namespace {

using Kind = ScriptCommand::Kind;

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
  EXPECT_FLOAT_EQ(c[7].to.x, 3.0f);
  EXPECT_FLOAT_EQ(c[7].to.y, 4.0f);
  EXPECT_DOUBLE_EQ(c[7].seconds, 2.0);
  EXPECT_EQ(c[8].name, "ScaleMyView");
  EXPECT_EQ(c[8].argument, "90");
  EXPECT_TRUE(c[8].hasArgument);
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

TEST(Script, ErrorsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
  };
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
  };
  for (const Case& c : cases) {
    ScriptError error;
    EXPECT_FALSE(Script::parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_FALSE(error.message.empty()) << c.text;
  }
}

TEST(Script, FingersMayBeReusedAfterLifting) {
  EXPECT_TRUE(Script::parse("down 0 1 2\nup 0 1 2\ntap 1 2\ndown 0 1 1\ncancel 0\ndown 0 1 1"));
}

TEST(Script, AcceptsNumberSpellings) {
  for (const char* n : {"1", "+1", "1.", ".5", "1e2", "-0", "0.016666"}) {
    EXPECT_TRUE(Script::parse(std::string("tap ") + n + " " + n)) << n;
  }
}

}  // namespace
}  // namespace desktop
