/*
 * Checks the UTF-8 and UTF-16 conversions in both directions, first with valid text and then with
 * malformed input. Bad input never fails: it turns into U+FFFD and the valid characters around it
 * are kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "jni/Utf16.h"

namespace {

using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

TEST(Utf16Test, ValidTextRoundTrips) {
  for (const std::string& text : std::initializer_list<std::string>{
           "", "Vellamoor_MainScreen", "héllo", "✓", "😀 party", std::string("a\0b", 3)}) {
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
  }
  // A round trip alone would also pass if both directions erred alike. U+1F600 less 0x10000 is
  // 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
  EXPECT_EQ(utf8ToUtf16("😀"), (std::u16string{0xD83D, 0xDE00}));
}

// In these rows each rejected byte yields its own U+FFFD, so the three bytes of an encoded
// surrogate give three.
TEST(Utf16Test, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\x80z", u"a\uFFFDz"},
      {"\xC3", u"\uFFFD"},                                // truncated
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected);
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00, u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(utf16ToUtf8(std::u16string{u'x', 0xD83D}), "x\xEF\xBF\xBD");
}

}  // namespace
