/*
 * Checks the message that DesktopPaths::assetProblem gives for a missing, an empty and a filled
 * asset directory. The two problem cases must name the directory, its state and the build command
 * on a single line, while the filled one must give an empty string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DesktopPaths.h"
#include "TemporaryDirectory.h"

namespace desktop {
namespace {

TEST(DesktopPathsTest, SaysInOneLineWhenTheAssetsAreMissingAndHowToMakeThem) {
  TemporaryDirectory root("vellamoor-assets");
  const std::string empty = root.path() + "/empty";
  const std::string full = root.path() + "/full";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(full);
  // The content is no real picture: one file in the directory is enough for the check to report
  // nothing.
  std::ofstream(full + "/mainscreen_play.png") << "x";
  struct Case {
    std::string directory;
    const char* state;  // null: no problem
  };
  const Case cases[] = {
      {root.path() + "/missing", "is missing"},
      {empty, "is empty"},
      {full, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    const std::string problem = DesktopPaths::assetProblem(c.directory);
    if (!c.state) {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_NE(problem.find(c.directory + " " + c.state), std::string::npos) << problem;
    EXPECT_NE(problem.find("cmake --build build --target assets"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace desktop
