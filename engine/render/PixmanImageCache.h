#pragma once

#include <pixman.h>

#include <cstdint>
#include <unordered_map>

#include "core/Image.h"

namespace engine {

// Whole-pixel rectangle, y down from the top-left of a picture or surface.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool operator==(const PixelBox&) const = default;
  PixelBox intersected(const PixelBox& o) const;
};

// pixman image wrappers over pixels that already exist (no copy), kept between draws so that a
// quad costs no allocation. A wrapper is looked up by the pixel memory and geometry it wraps, so a
// picture freed and replaced by another at the same address with the same size is still wrapped
// correctly.
class PixmanImageCache {
 public:
  PixmanImageCache() = default;
  ~PixmanImageCache();
  PixmanImageCache(const PixmanImageCache&) = delete;
  PixmanImageCache& operator=(const PixmanImageCache&) = delete;

  // Wrapper over the rectangle `box` of `image` for untransformed use (no transform is ever set).
  pixman_image_t* plain(const Image& image, const PixelBox& box);
  // Wrapper over the same pixels for transformed use; the caller sets transform, filter and
  // repeat before each composite.
  pixman_image_t* transformed(const Image& image, const PixelBox& box);
  // Solid source of a premultiplied ARGB colour.
  pixman_image_t* solid(std::uint32_t premultiplied);

 private:
  struct Key {
    const std::uint32_t* pixels;
    int imageWidth;
    PixelBox box;
    bool transformed;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  pixman_image_t* wrapper(const Image& image, const PixelBox& box, bool transformed);

  // Bounded so that wrappers of long-gone pictures do not pile up.
  static constexpr std::size_t kMaxWrappers = 2048;
  static constexpr std::size_t kMaxSolids = 64;
  std::unordered_map<Key, pixman_image_t*, KeyHash> wrappers_;
  std::unordered_map<std::uint32_t, pixman_image_t*> solids_;
};

}  // namespace engine
