// Any bytes go into the settings reader; whatever it accepts must survive a write and re-read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto values = engine::SettingsStore::parse(bytes);
  if (!values) return 0;
  const auto again = engine::SettingsStore::parse(engine::SettingsStore::serialize(*values));
  if (!again || *again != *values) __builtin_trap();
  return 0;
}
