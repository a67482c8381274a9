#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// A small region of a picture copied inside a transparent frame, as the renderer keeps it for
// drawing the region turned (particles): `frame` clear pixels on every side.
struct FramedRegion {
  int x = 0, y = 0, width = 0, height = 0, frame = 0;
  std::vector<std::uint32_t> pixels = {};
  // Bounds of x + y and x − y over the region's pixels that are not clear (region pixels; low
  // above high when all are clear): the renderer leaves out the corners they cut off.
  int sumLow = 0, sumHigh = -1, differenceLow = 0, differenceHigh = -1;
};

// Decoded picture in memory: premultiplied ARGB, one native-endian 32-bit word per pixel
// (pixman's a8r8g8b8), rows from the top of the picture down, no row padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // What the renderer works out once from the pixels: whether every pixel is opaque (1 yes, 0 no,
  // -1 not yet) and framed copies of the regions it drew turned lately (a skeleton's page holds
  // many).
  mutable std::int8_t opaqueCache = -1;
  mutable std::vector<FramedRegion> framedCache = {};
  // Names these pixels for the renderer's caches (0: not named yet); a change drops the name.
  mutable std::uint64_t contentStamp = 0;
  // The pixels named `from` (0: not known) differ from these only in the rectangle
  // [x0, x1) × [y0, y1): a cache of what was made from them redoes only that part.
  struct Change {
    std::uint64_t from = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  mutable Change lastChange = {};
  // The largest rectangle [x0, x1) × [y0, y1) of fully opaque pixels, worked out once for the
  // scene's opaque covers (x1 < 0: not yet).
  struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  };
  mutable Box opaqueBoxCache = {};

  // Drops what the renderer keeps from the pixels: whoever changes `pixels` in place calls it.
  void pixelsChanged() {
    lastChange = {};
    dropCaches();
  }
  // The same for a change within the rectangle (x, y, width, height) only.
  void pixelsChangedWithin(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (contentStamp != 0) {
      lastChange = {contentStamp, x, y, x + w, y + h};
    } else if (lastChange.from != 0) {
      Change& c = lastChange;
      c = {c.from, std::min(c.x0, x), std::min(c.y0, y), std::max(c.x1, x + w),
           std::max(c.y1, y + h)};
    }
    dropCaches();
  }

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

  static constexpr std::uint32_t argb(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
  }
  static constexpr std::uint8_t alphaOf(std::uint32_t p) { return p >> 24; }
  static constexpr std::uint8_t redOf(std::uint32_t p) { return (p >> 16) & 0xff; }
  static constexpr std::uint8_t greenOf(std::uint32_t p) { return (p >> 8) & 0xff; }
  static constexpr std::uint8_t blueOf(std::uint32_t p) { return p & 0xff; }

 private:
  void dropCaches() const {
    opaqueCache = -1;
    opaqueBoxCache = {};
    contentStamp = 0;
    framedCache.clear();
  }
};

// Largest picture a loader accepts (guards against decompression bombs): 4096 × 4096.
constexpr int kMaxImageSide = 4096;

}  // namespace engine
