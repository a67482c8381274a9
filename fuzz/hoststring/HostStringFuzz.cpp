// Strings from the host: the view-scale percentage parser and the UTF-8/UTF-16 conversions.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "LeadingInteger.h"
#include "jni/Utf16.h"

namespace {

// Slow reference: sign, digits, saturating at the int range.
int referenceLeadingInteger(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1LL << 32) value = 1LL << 32;
  }
  if (negative) value = -value;
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (leadingInteger(text) != referenceLeadingInteger(text)) std::abort();

  // Any bytes convert; the result is valid, so a second round trip changes nothing.
  const std::u16string utf16 = engine::utf8ToUtf16(text);
  const std::string utf8 = engine::utf16ToUtf8(utf16);
  if (engine::utf8ToUtf16(utf8) != utf16) std::abort();

  // Any UTF-16 (pairs of bytes) converts to UTF-8 that converts back without loss of the valid
  // parts: a second pass is stable.
  std::u16string units(size / 2, u'\0');
  for (std::size_t k = 0; k < units.size(); ++k) {
    units[k] = static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
  }
  const std::string once = engine::utf16ToUtf8(units);
  if (engine::utf16ToUtf8(engine::utf8ToUtf16(once)) != once) std::abort();
  return 0;
}
