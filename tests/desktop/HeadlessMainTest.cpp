/*
 * Checks runHeadless from the options to the exit code, using a fake game and a temporary
 * directory. The fixture writes a script, runs it and reads back events.log, while error text is
 * collected in a string stream. The expected codes are 0 for a full run, 1 when the game or the
 * output directory fails, and 2 when the script cannot be read or parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeGameDriver.h"
#include "HeadlessMain.h"
#include "TemporaryDirectory.h"

namespace desktop {
namespace {

class HeadlessMainTest : public ::testing::Test {
 protected:
  // Sets the options as well as running, so a test that needs other paths fills in options and
  // calls runHeadless itself.
  int run(const std::string& script) {
    std::ofstream(dir.path() + "/play.txt") << script;
    options.headless = true;
    options.scriptFile = dir.path() + "/play.txt";
    // Neither out nor nested exists yet in most tests, so the run has to create both levels.
    options.outputDirectory = dir.path() + "/out/nested";
    return runHeadless(options, driver, errors);
  }
  // Uses the directory set by run, so call it afterwards. A log that cannot be opened reads as an
  // empty string.
  std::string eventsLog() const {
    std::ifstream in(options.outputDirectory + "/events.log");
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

  TemporaryDirectory dir{"vellamoor-headless-test"};
  FakeGameDriver driver;
  Options options;
  std::ostringstream errors;
};

TEST_F(HeadlessMainTest, ARunToTheEndExitsZeroAndWritesTheLog) {
  EXPECT_EQ(run("wait 0.1\nscreenshot end\n"), 0);
  EXPECT_EQ(eventsLog(), "0.000 scene FakeLayer\n");
  EXPECT_TRUE(std::filesystem::exists(options.outputDirectory + "/end.png"));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(HeadlessMainTest, AMalformedScriptExitsTwoNamingTheLineAndRunsNothing) {
  EXPECT_EQ(run("wait 1\n\ntap 1\n"), 2);
  EXPECT_NE(errors.str().find("play.txt:3:"), std::string::npos) << errors.str();
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(HeadlessMainTest, AMissingScriptExitsTwo) {
  options.headless = true;
  options.scriptFile = dir.path() + "/none.txt";
  options.outputDirectory = dir.path() + "/out";
  EXPECT_EQ(runHeadless(options, driver, errors), 2);
}

TEST_F(HeadlessMainTest, AScriptThatCannotBeReadIsNamedWithTheSystemsReason) {
  options.headless = true;
  options.outputDirectory = dir.path() + "/out";
  options.scriptFile = dir.path() + "/none.txt";
  EXPECT_EQ(runHeadless(options, driver, errors), 2);
  EXPECT_NE(errors.str().find("No such file or directory"), std::string::npos) << errors.str();
  // A directory exists but is no script, so it needs a reason of its own.
  options.scriptFile = dir.path();
  EXPECT_EQ(runHeadless(options, driver, errors), 2);
  EXPECT_NE(errors.str().find("not a regular file"), std::string::npos) << errors.str();
}

TEST_F(HeadlessMainTest, LinksPlantedInTheOutputFolderAreReplacedNotFollowed) {
  const std::string outside = dir.path() + "/outside.txt";
  std::ofstream(outside) << "keep me";
  std::filesystem::create_directories(dir.path() + "/out/nested");
  // Both output names already exist as links to a file elsewhere. The run must put regular files
  // in their place and leave the linked file's text as it was.
  std::filesystem::create_symlink(outside, dir.path() + "/out/nested/events.log");
  std::filesystem::create_symlink(outside, dir.path() + "/out/nested/end.png");
  EXPECT_EQ(run("wait 0.1\nscreenshot end\n"), 0);
  std::ifstream in(outside);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(options.outputDirectory + "/events.log"));
  EXPECT_FALSE(std::filesystem::is_symlink(options.outputDirectory + "/end.png"));
  EXPECT_EQ(eventsLog(), "0.000 scene FakeLayer\n");
}

TEST_F(HeadlessMainTest, AFailingGameExitsOneAndKeepsTheEventsSoFar) {
  // The wait asks for 60 frames but the third one fails. Its log line at 3/60 = 0.050 s must still
  // be in the file.
  driver.failAtFrame = 3;
  driver.logEveryFrame = true;
  EXPECT_EQ(run("wait 1\n"), 1);
  EXPECT_EQ(eventsLog(),
            "0.000 scene FakeLayer\n0.017 log frame 1\n0.033 log frame 2\n0.050 log frame 3\n");
  EXPECT_NE(errors.str().find("line 1"), std::string::npos) << errors.str();
}

TEST_F(HeadlessMainTest, AnOutputDirectoryThatCannotBeMadeExitsOne) {
  // A regular file stands where a parent directory is needed, so out cannot be created below it.
  std::ofstream(dir.path() + "/file") << "x";
  std::ofstream(dir.path() + "/play.txt") << "wait 1\n";
  options.scriptFile = dir.path() + "/play.txt";
  options.outputDirectory = dir.path() + "/file/out";
  EXPECT_EQ(runHeadless(options, driver, errors), 1);
}

}  // namespace
}  // namespace desktop
