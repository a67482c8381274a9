/*
 * Checks file lookup, reading and atomic writing against real directories on disk. The fixture
 * makes one temporary directory for assets and one for writable data, then builds the object under
 * test on both. Tests add files, call it, and compare the returned paths, the bytes on disk and
 * the captured log lines. The test of the default writable directory works without the fixture and
 * changes the process environment instead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "LogCapture.h"
#include "TempDir.h"
#include "platform/FileUtils.h"

using engine::FileUtils;
using engine::testing::LogCapture;
using engine::testing::TempDir;

namespace {

// The three asset names cover spaces, parentheses and a subfolder. The subfolder also serves the
// tests that ask for a directory where a file is expected.
class FileUtilsTest : public testing::Test {
 protected:
  FileUtilsTest() : files(assets.path(), writable.path()) {
    assets.write("mainscreen_I Pad Size.png", "a");
    assets.write("Chinese(Simplified).png", "b");
    assets.write("particles/star.plist", "c");
  }
  TempDir assets;
  TempDir writable;
  // Declared last because members are built in declaration order and this one takes the paths of
  // the two directories above.
  FileUtils files;
};

}  // namespace

TEST_F(FileUtilsTest, FindsNamesWithSpacesParenthesesAndFolders) {
  for (const char* name :
       {"mainscreen_I Pad Size.png", "Chinese(Simplified).png", "particles/star.plist"}) {
    EXPECT_EQ(files.fullPathForFilename(name), assets.file(name)) << name;
    EXPECT_TRUE(files.isFileExist(name)) << name;
  }
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyPathWithoutALogLine) {
  // Capturing starts before the lookups, so a line logged by one of them would be seen.
  LogCapture logs;
  EXPECT_EQ(files.fullPathForFilename("nothing.png"), "");
  EXPECT_FALSE(files.isFileExist("nothing.png"));
  EXPECT_FALSE(files.isFileExist(""));
  EXPECT_FALSE(files.isFileExist("particles"));  // a directory is not a file
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(FileUtilsTest, NamesLeavingTheAssetDirectoryAreRefusedWithALogLine) {
  writable.write("secret.txt", "s");
  // Climbs out of the assets and down into the writable directory. For a path such as "/tmp/x/",
  // parent_path() is "/tmp/x" and filename() is "x", giving "../x/secret.txt". That file exists,
  // so the empty result cannot be put down to a missing file.
  const std::string escape =
      "../" + std::filesystem::path(writable.path()).parent_path().filename().string() +
      "/secret.txt";
  for (const std::string& name : {escape, std::string("particles/../../x.png"),
                                  std::string("/etc/passwd"), assets.path() + "../" + "x.png"}) {
    LogCapture logs;
    EXPECT_EQ(files.fullPathForFilename(name), "") << name;
    // An ASSERT, because the next line indexes the first entry and needs it to be there.
    ASSERT_EQ(logs.lines().size(), 1u) << name;
    EXPECT_NE(logs.lines()[0].find(name), std::string::npos);
  }
}

TEST_F(FileUtilsTest, AbsolutePathsInsideTheWritableDirectoryAreAccepted) {
  writable.write("ImagePhoto1.png", "p");
  const std::string path = files.writableDirectory() + "ImagePhoto1.png";
  EXPECT_EQ(files.fullPathForFilename(path), path);
  EXPECT_TRUE(files.isFileExist(path));
  EXPECT_FALSE(files.isFileExist(files.writableDirectory() + "ImagePhoto2.png"));
}

TEST_F(FileUtilsTest, ReadFileReturnsTheBytesOrNothing) {
  const auto bytes = FileUtils::readFile(assets.file("Chinese(Simplified).png"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, std::vector<std::uint8_t>{'b'});
  EXPECT_FALSE(FileUtils::readFile(assets.file("nothing")));
  EXPECT_FALSE(FileUtils::readFile(assets.file("particles")));  // a directory
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedOnDemand) {
  // Two levels are missing here, so creating just the last one would not be enough. The expected
  // path gains a trailing slash that the argument lacks.
  FileUtils nested(assets.path(), writable.file("a/b"));
  EXPECT_EQ(nested.writableDirectory(), writable.file("a/b/"));
  EXPECT_TRUE(std::filesystem::is_directory(writable.file("a/b")));
}

TEST(FileUtils, DefaultWritableDirectoryFollowsXdgThenHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv and unsetenv may invalidate the pointer getenv returned.
  // Afterwards the pointer is tested for null but not read through.
  const std::string keep = savedXdg ? savedXdg : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(FileUtils::defaultWritableDirectory(), "/tmp/xdg/vellamoor/");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileUtils::defaultWritableDirectory(),
            std::string(std::getenv("HOME")) + "/.local/share/vellamoor/");
  // If the variable was unset at the start, the unsetenv above has already put things back.
  if (savedXdg) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  const std::string path = writable.file("out.bin");
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, std::string_view("first")));
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, std::string_view("second")));
  EXPECT_EQ(writable.read("out.bin"), "second");
  // The full listing shows that no temporary file stays beside the result.
  EXPECT_EQ(writable.entries(), std::vector<std::string>{"out.bin"});
}

TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldFileAndLogs) {
  const std::string path = writable.file("out.bin");
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, std::string_view("kept")));
  // A directory in the way of the rename makes the last step fail.
  std::filesystem::create_directory(writable.file("dir"));
  writable.write("dir/x", "x");
  LogCapture logs;
  EXPECT_FALSE(FileUtils::writeFileAtomically(writable.file("dir"), std::string_view("new")));
  // Fails for a different reason: the folder "none" does not exist. Each of the two failures logs
  // one line, hence the count of two.
  EXPECT_FALSE(
      FileUtils::writeFileAtomically(writable.file("none/out.bin"), std::string_view("n")));
  EXPECT_EQ(logs.lines().size(), 2u);
  EXPECT_EQ(writable.read("out.bin"), "kept");
  EXPECT_EQ(writable.entries(), (std::vector<std::string>{"dir", "out.bin"}));
}

TEST_F(FileUtilsTest, MissingObserverSeesReportedNames) {
  std::vector<std::string> missing;
  // Reporting with no observer set must be harmless, and the name is not kept for an observer that
  // comes later.
  files.reportMissing("before observer.png");
  // The lambda refers to a local vector while the files object belongs to the fixture and lives
  // longer, so nothing may be reported after the test body ends.
  files.setMissingFileObserver([&](const std::string& name) { missing.push_back(name); });
  files.reportMissing("gone.png");
  EXPECT_EQ(missing, std::vector<std::string>{"gone.png"});
}
