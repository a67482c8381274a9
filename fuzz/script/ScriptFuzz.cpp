// The headless runner's script parser: any bytes give a script or an error naming a line, never
// a crash, and an accepted script never lifts a finger that is not down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  desktop::ScriptError error;
  const auto script = desktop::Script::parse(text, &error);
  if (!script) {
    if (error.line < 1 || error.message.empty() || error.message.size() > 400) std::abort();
    return 0;
  }
  std::set<int> down;
  for (const auto& command : script->commands()) {
    using Kind = desktop::ScriptCommand::Kind;
    if (command.kind == Kind::Down && !down.insert(command.finger).second) std::abort();
    if ((command.kind == Kind::Up || command.kind == Kind::Cancel) && !down.erase(command.finger)) {
      std::abort();
    }
  }
  return 0;
}
