#pragma once

#include <string_view>

// Reads the leading decimal integer of a host string: an optional sign, then digits up to the
// first other character. No digits gives 0; values past the int range are clamped to it.
int leadingInteger(std::string_view text);
