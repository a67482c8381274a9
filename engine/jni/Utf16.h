#pragma once

#include <string>
#include <string_view>

namespace engine {

// Conversions between the game's UTF-8 strings and Java's UTF-16 strings. Both accept any input:
// malformed sequences (bad UTF-8 bytes, unpaired surrogates) become U+FFFD, embedded NULs stay.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
