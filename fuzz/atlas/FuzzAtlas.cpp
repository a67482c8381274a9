// Atlas text from bytes: parse and compute every region's texture coordinates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto atlas = engine::Atlas::parse(text, "fuzz.atlas");
  // Text that does not parse is an ordinary outcome here, so the run just ends.
  if (!atlas) return 0;
  for (const engine::AtlasRegion& region : atlas->regions()) {
    // A page width or height of zero or less is passed as 1; the corners are computed only to run
    // the code.
    const engine::AtlasPage& page = atlas->pages()[std::size_t(region.page)];
    region.cornerUVs(float(page.width > 0 ? page.width : 1),
                     float(page.height > 0 ? page.height : 1));
  }
  return 0;
}
