// Any bytes go into the PNG decoder: it must refuse or decode, never crash or leak. The fast
// path and libpng must give the same pixels whenever both accept the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/PngDecoder.h"
#include "platform/PngFastDecoder.h"

namespace {

void checkDecoded(const engine::Image& image) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Image image;
  std::string reason;
  if (engine::PngDecoder::decode({data, size}, image, reason)) {
    checkDecoded(image);
  } else if (reason.empty() || !image.empty()) {
    __builtin_trap();
  }
  engine::Image fast, general;
  std::string fastReason, generalReason;
  using Verdict = engine::PngFastDecoder::Verdict;
  const Verdict verdict = engine::PngFastDecoder::decode({data, size}, fast, fastReason);
  if (verdict == Verdict::Refused && (fastReason.empty() || !fast.empty())) __builtin_trap();
  if (verdict == Verdict::Decoded &&
      engine::PngDecoder::decodeLibpng({data, size}, general, generalReason)) {
    if (fast.width != general.width || fast.height != general.height ||
        fast.pixels != general.pixels) {
      __builtin_trap();
    }
  }
  return 0;
}
