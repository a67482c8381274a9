/*
 * Checks the key-value settings store and the settings.json file behind it. Values set in memory
 * reach the disk through flush(), and a second store built on the same directory reads them back,
 * which is how most of these tests see what was really written. The rest put a damaged, oversized,
 * unreadable or odd file in place before building the store, and expect an empty store, the old
 * file kept under a .corrupt name and one log line. LogCapture is created just before the step
 * under test, so that only that step's lines are counted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "platform/SettingsStore.h"

using engine::SettingsStore;
using engine::testing::FileSizeLimit;
using engine::testing::LogCapture;
using engine::testing::TempDir;

TEST(SettingsStore, AbsentKeysGiveTheCallersDefault) {
  SettingsStore store;
  EXPECT_FALSE(store.getBoolForKey("IsLocalAppLanguage", false));
  EXPECT_TRUE(store.getBoolForKey("IsLocalAppLanguage", true));
  EXPECT_EQ(store.getIntegerForKey("MyMultiLanguageID", 0), 0);
  EXPECT_EQ(store.getFloatForKey("Scale_Ratio", 0.0f), 0.0f);
  EXPECT_EQ(store.getStringForKey("name", "none"), "none");
}

TEST(SettingsStore, WrongTypeGivesTheDefault) {
  SettingsStore store;
  store.setIntegerForKey("MyMultiLanguageID", 3);
  store.setBoolForKey("Ad_Gravity_Bottom", true);
  // Types are not converted on reading: the integer 3 is not served as 3.0 or as true, and the
  // stored true is not served as 1 or as text.
  EXPECT_EQ(store.getFloatForKey("MyMultiLanguageID", -1.0f), -1.0f);
  EXPECT_FALSE(store.getBoolForKey("MyMultiLanguageID", false));
  EXPECT_EQ(store.getIntegerForKey("Ad_Gravity_Bottom", 7), 7);
  EXPECT_EQ(store.getStringForKey("Ad_Gravity_Bottom", "x"), "x");
}

TEST(SettingsStore, FlushAndReloadKeepEveryType) {
  TempDir dir;
  {
    SettingsStore store(dir.path());
    store.setBoolForKey("IsLocalAppLanguage", true);
    store.setIntegerForKey("MyMultiLanguageID", 5);
    store.setFloatForKey("Scale_Ratio", 1.0f);
    // 0.1 has no exact binary form, so the text in the file needs enough digits to give back the
    // very same float.
    store.setFloatForKey("third", 0.1f);
    store.setStringForKey("text", "a \"quoted\" line");
    ASSERT_TRUE(store.flush());
  }
  SettingsStore reloaded(dir.path());
  EXPECT_TRUE(reloaded.getBoolForKey("IsLocalAppLanguage", false));
  EXPECT_EQ(reloaded.getIntegerForKey("MyMultiLanguageID", 0), 5);
  // 1.0 stays a float, not an integer, across the file.
  EXPECT_EQ(reloaded.getFloatForKey("Scale_Ratio", 0.0f), 1.0f);
  // An integer read of the same key falls back to -1, which proves that the reloaded value is
  // still a float.
  EXPECT_EQ(reloaded.getIntegerForKey("Scale_Ratio", -1), -1);
  EXPECT_EQ(reloaded.getFloatForKey("third", 0.0f), 0.1f);
  EXPECT_EQ(reloaded.getStringForKey("text"), "a \"quoted\" line");
}

TEST(SettingsStore, WriteObserverSeesFormattedValues) {
  SettingsStore store;
  std::vector<std::string> writes;
  store.setWriteObserver([&](const std::string& key, const std::string& value) {
    writes.push_back(key + " = " + value);
  });
  store.setBoolForKey("Ad_Gravity_Bottom", true);
  store.setIntegerForKey("MyMultiLanguageID", 4);
  store.setFloatForKey("Scale_Ratio", 0.85f);
  store.setFloatForKey("one", 1.0f);
  store.setStringForKey("s", "hi");
  // The observer's text is for display: the float 1.0 appears as 1, just as an integer would,
  // while strings come in quotes.
  EXPECT_EQ(writes, (std::vector<std::string>{"Ad_Gravity_Bottom = true", "MyMultiLanguageID = 4",
                                              "Scale_Ratio = 0.85", "one = 1", "s = \"hi\""}));
}

TEST(SettingsStore, StaleTemporaryFilesOfInterruptedFlushesAreRemovedAtLoad) {
  TempDir dir;
  {
    SettingsStore store(dir.path());
    store.setIntegerForKey("MyMultiLanguageID", 2);
    ASSERT_TRUE(store.flush());
  }
  // A kill between writing the temporary file and the rename leaves half a file behind.
  dir.write(".settings.json.tmp.AbC123", "{\"MyMultiLanguageID\": 9");
  // An empty leftover counts as stale too, so two files are to be removed.
  dir.write(".settings.json.tmp.XyZ789", "");
  // This name does not begin with the store's own prefix, so the clean-up has to leave it alone.
  dir.write(".other.tmp.AbC123", "not the store's");
  LogCapture logs;
  SettingsStore store(dir.path());
  EXPECT_EQ(store.getIntegerForKey("MyMultiLanguageID", 0), 2);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{".other.tmp.AbC123", "settings.json"}));
  // Both removals share one line that gives their number.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("removed 2"), std::string::npos);
  // The clean-up must not disturb later flushes, which use temporary files of the same kind.
  store.setIntegerForKey("MyMultiLanguageID", 3);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(SettingsStore(dir.path()).getIntegerForKey("MyMultiLanguageID", 0), 3);
}

TEST(SettingsStore, AFifoInPlaceOfTheFileIsSetAsideWithoutBlocking) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("settings.json").c_str(), 0600), 0);
  LogCapture logs;
  SettingsStore store(dir.path());  // would wait for a writer forever with a blocking open
  EXPECT_TRUE(store.values().empty());
  EXPECT_FALSE(dir.exists("settings.json"));
  EXPECT_TRUE(dir.exists("settings.json.corrupt"));
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("not a regular file"), std::string::npos);
  // With the FIFO renamed, the name is free again and a normal file can be flushed there.
  store.setIntegerForKey("MyMultiLanguageID", 4);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(SettingsStore(dir.path()).getIntegerForKey("MyMultiLanguageID", 0), 4);
}

TEST(SettingsStore, AFileLargerThanAStoreIsSetAsideUnread) {
  // The first size is one byte past the limit, to pin the boundary. The second is 3 GiB, or
  // 3221225472 bytes, which would not fit a signed 32-bit size.
  for (const std::uintmax_t size :
       {std::uintmax_t{SettingsStore::kMaxFileBytes + 1}, std::uintmax_t{3} << 30}) {
    TempDir dir;
    dir.write("settings.json", "{\"MyMultiLanguageID\": 3}");
    std::filesystem::resize_file(dir.file("settings.json"), size);  // sparse: costs no disk
    LogCapture logs;
    SettingsStore store(dir.path());
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(dir.exists("settings.json"));
    // An unchanged size shows that the file was moved as it stood, neither cut nor rewritten.
    EXPECT_EQ(std::filesystem::file_size(dir.file("settings.json.corrupt")), size);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("larger than"), std::string::npos);
  }
}

TEST(SettingsStore, AnUnreadableFileIsKeptAsideNotOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  TempDir dir;
  dir.write("settings.json", "{\"MyMultiLanguageID\": 3}");
  // Without permissions the file cannot be opened, but renaming it needs rights on the directory
  // only, so it can still be set aside.
  std::filesystem::permissions(dir.file("settings.json"), std::filesystem::perms::none);
  LogCapture logs;
  SettingsStore store(dir.path());
  EXPECT_TRUE(store.values().empty());
  store.setBoolForKey("Ad_Gravity_Bottom", true);
  EXPECT_TRUE(store.flush());
  // The test itself needs the read permission back before it can compare the contents.
  std::filesystem::permissions(dir.file("settings.json.corrupt"),
                               std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.read("settings.json.corrupt"), "{\"MyMultiLanguageID\": 3}");
}

TEST(SettingsStore, FailedFlushLeavesTheEarlierFileIntact) {
  TempDir dir;
  SettingsStore store(dir.path());
  store.setIntegerForKey("MyMultiLanguageID", 2);
  ASSERT_TRUE(store.flush());
  const std::string before = dir.read("settings.json");
  // 4096 characters cannot fit under the limit of 100 set below, so the second flush has to fail
  // while writing.
  store.setStringForKey("long", std::string(4096, 'x'));
  LogCapture logs;
  {
    // The limit holds only in this scope; it must be gone before the checks below read files and
    // build another store.
    FileSizeLimit limit(100);
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(dir.read("settings.json"), before);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"settings.json"});  // no temporary left
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("settings.json"), std::string::npos);
  // The reload gives 2, the value of the last flush that succeeded.
  EXPECT_EQ(SettingsStore(dir.path()).getIntegerForKey("MyMultiLanguageID", 0), 2);
}

TEST(SettingsStore, FlushIntoAMissingDirectoryFails) {
  TempDir dir;
  // A path that runs through a plain file can never become a directory, whoever runs the test, so
  // this does not depend on permissions.
  dir.write("blocker", "a plain file where the directory should be");
  SettingsStore store(dir.file("blocker/inner"));
  store.setBoolForKey("k", true);
  LogCapture logs;
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(logs.lines().size(), 1u);
}

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits. The contents are a C string and end at the first zero byte.
struct BadFile {
  const char* label;
  const char* contents;
};

class SettingsStoreBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(SettingsStoreBadFile, ReadsAsEmptyIsKeptAsideAndLogged) {
  TempDir dir;
  dir.write("settings.json", GetParam().contents);
  LogCapture logs;
  SettingsStore store(dir.path());
  EXPECT_TRUE(store.values().empty());
  EXPECT_FALSE(dir.exists("settings.json"));
  EXPECT_EQ(dir.read("settings.json.corrupt"), GetParam().contents);
  ASSERT_EQ(logs.lines().size(), 1u);
  // The line has to give the full path, so that a reader of the log can find the file.
  EXPECT_NE(logs.lines()[0].find(dir.file("settings.json")), std::string::npos);
}

// The array and the number are valid JSON, but the top level has to be an object, so they are
// treated like broken text. An empty file is also bad, not an empty store.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreBadFile,
                         testing::Values(BadFile{"truncated", "{\"IsLocalAppLanguage\": tr"},
                                         BadFile{"garbage", "\x89PNG\r\n\x1a\n\xff\xfe"},
                                         BadFile{"empty", ""}, BadFile{"array", "[1, 2, 3]"},
                                         BadFile{"number", "42"}),
                         [](const testing::TestParamInfo<BadFile>& info) {
                           return info.param.label;
                         });

TEST(SettingsStore, SecondCorruptFileGetsACounter) {
  TempDir dir;
  // A file set aside earlier must survive; the new one takes the next free name, ending in .1.
  dir.write("settings.json.corrupt", "older");
  dir.write("settings.json", "{{{");
  LogCapture logs;
  SettingsStore store(dir.path());
  EXPECT_EQ(dir.read("settings.json.corrupt"), "older");
  EXPECT_EQ(dir.read("settings.json.corrupt.1"), "{{{");
}

TEST(SettingsStore, EntriesOfUnsupportedTypesAreDroppedOthersKept) {
  TempDir dir;
  dir.write("settings.json",
            R"({"a": true, "b": null, "c": [1], "d": {"x": 1}, "e": 99999999999, "f": 2})");
  LogCapture logs;
  SettingsStore store(dir.path());
  // Of six entries only a and f stay. Null, the array and the object have no matching type, and
  // 99999999999 is above 2147483647, the largest 32-bit integer.
  EXPECT_EQ(store.values().size(), 2u);
  EXPECT_TRUE(store.getBoolForKey("a"));
  EXPECT_EQ(store.getIntegerForKey("f"), 2);
  // Four dropped entries give one line, not four.
  EXPECT_EQ(logs.lines().size(), 1u);
  // The file as a whole was readable, so it is not set aside.
  EXPECT_TRUE(dir.exists("settings.json"));
}

TEST(SettingsStore, ParseReportsAReason) {
  std::string reason;
  EXPECT_FALSE(SettingsStore::parse("{\"a\":", &reason));
  // On failure the result is empty and the reason is filled in; the call below shows that the
  // reason pointer may be left out.
  EXPECT_FALSE(reason.empty());
  const auto values = SettingsStore::parse(R"({"a": 1.5, "b": "x", "c": false, "d": -3})");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->at("a"), SettingsStore::Value(1.5f));
  EXPECT_EQ(values->at("b"), SettingsStore::Value(std::string("x")));
  EXPECT_EQ(values->at("c"), SettingsStore::Value(false));
  EXPECT_EQ(values->at("d"), SettingsStore::Value(-3));
}
