// The player's JVM: started with the desktop host classes, or cleanly absent. Every test runs in
// its own process (a process holds one JVM).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EmbeddedHost.h"
#include "demoClass.h"

namespace desktop {
namespace {

TEST(EmbeddedHostTest, GameLibraryPathNamesTheLoadedLibrary) {
  const std::filesystem::path path = EmbeddedHost::gameLibraryPath();
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ(path.filename(), "libvellamoor.so");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(EmbeddedHostTest, JarPathFollowsTheEnvironment) {
  setenv("VELLAMOOR_HOST_JAR", "/somewhere/host.jar", 1);
  EXPECT_EQ(EmbeddedHost::jarPath(), "/somewhere/host.jar");
  unsetenv("VELLAMOOR_HOST_JAR");
  EXPECT_EQ(std::filesystem::path(EmbeddedHost::jarPath()).filename(), EmbeddedHost::kJarName);
}

TEST(EmbeddedHostTest, WithoutHostClassesTheGameSkipsEveryHostCall) {
  setenv("VELLAMOOR_HOST_JAR", "/nonexistent/vellamoor-host.jar", 1);
  EmbeddedHost host;
  std::string reason;
  EXPECT_FALSE(host.start(&reason));
  EXPECT_NE(reason.find("host classes not found"), std::string::npos) << reason;
  EXPECT_FALSE(host.running());
  demoClass::ExitGame();  // skipped: no VM
  EXPECT_FALSE(host.exitRequested());
  unsetenv("VELLAMOOR_HOST_JAR");
}

TEST(EmbeddedHostTest, StartsTheDesktopHostAndSeesItsExitRequest) {
  EmbeddedHost host;
  std::string reason;
  ASSERT_TRUE(host.start(&reason)) << reason;
  EXPECT_TRUE(host.running());
  EXPECT_FALSE(host.exitRequested());
  demoClass::ExitGame();  // the back key on the main screen
  EXPECT_TRUE(host.exitRequested());
}

}  // namespace
}  // namespace desktop
