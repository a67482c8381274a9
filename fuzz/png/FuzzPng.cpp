// Any bytes go into the PNG decoder: it must refuse or decode, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Image image;
  std::string reason;
  if (engine::PngDecoder::decode({data, size}, image, reason)) {
    if (image.width <= 0 || image.height <= 0 || image.width > engine::kMaxImageSide ||
        image.height > engine::kMaxImageSide ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
      __builtin_trap();
    }
    // Premultiplied: no colour channel may exceed alpha.
    for (std::uint32_t p : image.pixels) {
      const auto a = engine::Image::alphaOf(p);
      if (engine::Image::redOf(p) > a || engine::Image::greenOf(p) > a ||
          engine::Image::blueOf(p) > a) {
        __builtin_trap();
      }
    }
  } else if (reason.empty() || !image.empty()) {
    __builtin_trap();
  }
  return 0;
}
