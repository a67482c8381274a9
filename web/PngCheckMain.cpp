// Runs in node beside the browser tests (web/tests/run.mjs): every picture of the asset folder
// given, decoded by the fast path as compiled for wasm (its plain unfilter loops, libdeflate's
// portable inflater), must come out as libpng decodes it, pixel for pixel; and the fast path
// must take the game's pictures, not hand them all to libpng.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Image.h"
#include "platform/PngDecoder.h"
#include "platform/PngFastDecoder.h"

namespace {

using engine::Image;
using engine::PngFastDecoder;

std::vector<std::uint8_t> readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Counts {
  int fast = 0, left = 0, differ = 0;
};

void check(const std::filesystem::path& file, Counts& counts) {
  const std::vector<std::uint8_t> bytes = readAll(file);
  Image fast, general;
  std::string fastReason, generalReason;
  const PngFastDecoder::Verdict verdict = PngFastDecoder::decode(bytes, fast, fastReason);
  const bool decoded = engine::PngDecoder::decodeLibpng(bytes, general, generalReason);
  if (verdict == PngFastDecoder::Verdict::Unusual) {
    ++counts.left;
    return;
  }
  const bool same = verdict == PngFastDecoder::Verdict::Decoded
                        ? decoded && fast.width == general.width && fast.height == general.height &&
                              fast.pixels == general.pixels
                        : !decoded;
  if (same) {
    ++counts.fast;
    return;
  }
  ++counts.differ;
  std::printf("png check: %s decodes differently (fast: %s, libpng: %s)\n",
              file.filename().string().c_str(), fastReason.c_str(), generalReason.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: vellamoor-png-check ASSET_DIR\n");
    return 2;
  }
  Counts counts;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") check(entry.path(), counts);
  }
  if (error) std::printf("png check: cannot list %s: %s\n", argv[1], error.message().c_str());
  std::printf("png check: %d pictures as libpng decodes them, %d left to libpng, %d differ\n",
              counts.fast, counts.left, counts.differ);
  return !error && counts.differ == 0 && counts.fast > 0 ? 0 : 1;
}
