#pragma once

#include <string>

namespace engine::testing {

// `text` with its first `from` replaced by `to`: one field of a fixture file changed.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

}  // namespace engine::testing
