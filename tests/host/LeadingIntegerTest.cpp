/*
 * Checks leadingInteger against a table of texts: one optional sign, then digits up to the first
 * other character. Without a digit right after the sign the result is 0, so "+-3" gives 0, and
 * values outside int stop at INT_MIN or INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "LeadingInteger.h"

namespace {

// The text is a std::string because one row holds a nul with a digit behind it.
struct Case {
  std::string text;
  int expected;
};

TEST(LeadingIntegerTest, ReadsSignAndDigitsUpToTheFirstOtherCharacter) {
  const Case cases[] = {
      {"90", 90},
      {"98", 98},
      {"+7", 7},
      {"-5", -5},
      {"12abc", 12},
      {"007", 7},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-3", 0},
      {" 42", 0},  // no whitespace skipping: the first character is not a digit
      {"4 2", 4},
      {std::string("5\0"
                   "9",
                   3),
       5},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(leadingInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
