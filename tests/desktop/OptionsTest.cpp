/*
 * Exercises the path from a command line to an Options value: the defaults, the value each option
 * sets, the lines that must be refused, the help text and the language derived from a locale name.
 * The option tests go through the local parse helper, where an empty optional means rejection and
 * the error string carries the reason.
 */
#include <gtest/gtest.h>

#include "Options.h"

namespace desktop {
namespace {

// A caller that doesn't care about the reason may leave error null; Options::parse then still gets
// a real string to write to.
std::optional<Options> parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string ignored;
  return Options::parse(args, error ? error : &ignored);
}

TEST(Options, DefaultsToA1024By768Window) {
  const auto o = parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->width, 1024);
  EXPECT_EQ(o->height, 768);
  EXPECT_FALSE(o->headless);
  EXPECT_FALSE(o->seed);
}

TEST(Options, ReadsEveryOption) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, so reading it through a signed or
  // floating type would break this test. DE is expected back in lower case.
  const auto o = parse({"--size", "1280x800", "--lang", "DE", "--data-dir", "/tmp/d", "--seed",
                        "18446744073709551615", "--headless", "--script", "s.txt", "--out", "o"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->width, 1280);
  EXPECT_EQ(o->height, 800);
  EXPECT_EQ(o->language, "de");
  EXPECT_EQ(o->dataDirectory, "/tmp/d");
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scriptFile, "s.txt");
  EXPECT_EQ(o->outputDirectory, "o");
}

TEST(Options, TheLargestSizeIsWhatADeviceReports) {
  const auto o = parse({"--size", "8192x8192"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->width, 8192);
}

// Each side is capped at 8192, so 8193x768 fails on its width alone. The last three lines show
// that --headless, --script and --out belong together: leaving one out is an error.
TEST(Options, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string>> cases = {
      {"--size"},
      {"--size", "1280"},
      {"--size", "0x768"},
      {"--size", "1x99999"},
      {"--size", "16384x16384"},  // 2 GB for one screenshot: no device is that large
      {"--size", "8193x768"},
      {"--size", "12a0x800"},
      {"--lang", "english"},
      {"--lang", "../x"},
      {"--lang", "e"},
      {"--seed", "-1"},
      {"--seed", "x"},
      {"--data-dir", ""},
      {"--frobnicate"},
      {"--headless"},
      {"--headless", "--script", "s"},
      {"--script", "s", "--out", "o"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(parse(args, &error)) << args.front();
    EXPECT_FALSE(error.empty());
  }
}

TEST(Options, HelpWinsAndDocumentsTheGestures) {
  // --headless alone is refused above, so this passes only if --help takes precedence over that
  // check.
  const auto o = parse({"--headless", "--help"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->help);
  const std::string help = Options::helpText();
  for (const char* word : {"--size", "--lang", "--data-dir", "--seed", "--headless", "Ctrl", "Esc",
                           "Backspace", "mirror"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(Options, LanguageFromTheLocale) {
  EXPECT_EQ(Options::languageFromLocale("de_DE.UTF-8"), "de");
  EXPECT_EQ(Options::languageFromLocale("fr"), "fr");
  EXPECT_EQ(Options::languageFromLocale("C.UTF-8"), "en");
  EXPECT_EQ(Options::languageFromLocale(nullptr), "en");
  // Text that is not a language code falls back to en instead of being passed on, as null and the
  // C locale do.
  EXPECT_EQ(Options::languageFromLocale("../../x"), "en");
}

}  // namespace
}  // namespace desktop
