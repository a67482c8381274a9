/*
 * Looks up pixman images for picture rectangles and solid colours, and creates one only on a miss.
 * A full map is emptied whole before the new image goes in. The maps own the images, so a returned
 * pointer is borrowed and may be released by a later miss.
 */
#include "render/PixmanImageCache.h"

#include <algorithm>
#include <functional>

namespace engine {

// Boxes that are apart or merely touch give zero width and height, so empty() holds; {0, 0, 10,
// 10} with {6, 4, 10, 10} gives {6, 4, 4, 6}.
PixelBox PixelBox::intersected(const PixelBox& o) const {
  const int x0 = std::max(x, o.x);
  const int y0 = std::max(y, o.y);
  const int x1 = std::min(right(), o.right());
  const int y1 = std::min(bottom(), o.bottom());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::size_t PixmanImageCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.pixels);
  for (int v : {k.imageWidth, k.box.x, k.box.y, k.box.width, k.box.height, int(k.transformed)}) {
    h = h * 1000003u ^ std::hash<int>()(v);
  }
  return h;
}

PixmanImageCache::~PixmanImageCache() {
  for (auto& [key, image] : wrappers_) pixman_image_unref(image);
  for (auto& [key, image] : solids_) pixman_image_unref(image);
}

pixman_image_t* PixmanImageCache::plain(const Image& image, const PixelBox& box) {
  return wrapper(image, box, false);
}

pixman_image_t* PixmanImageCache::transformed(const Image& image, const PixelBox& box) {
  return wrapper(image, box, true);
}

// The flag is part of the key, so a transform set on one wrapper cannot reach the plain one over
// the same pixels.
pixman_image_t* PixmanImageCache::wrapper(const Image& image, const PixelBox& box,
                                          bool transformed) {
  const Key key{image.pixels.data(), image.width, box, transformed};
  if (auto it = wrappers_.find(key); it != wrappers_.end()) return it->second;
  if (wrappers_.size() >= kMaxWrappers) {
    for (auto& [k, img] : wrappers_) pixman_image_unref(img);
    wrappers_.clear();
  }
  // Sources are only read; pixman takes a non-const pointer for destinations too.
  auto* first = const_cast<std::uint32_t*>(image.pixels.data()) +
                static_cast<std::size_t>(box.y) * image.width + box.x;
  // The stride is the whole picture's, in bytes: a box at (10, 3) in a picture 100 wide starts at
  // pixel 310 and steps 400 bytes a row.
  pixman_image_t* img = pixman_image_create_bits_no_clear(
      PIXMAN_a8r8g8b8, box.width, box.height, first, image.width * int(sizeof(std::uint32_t)));
  if (img) wrappers_.emplace(key, img);
  return img;
}

pixman_image_t* PixmanImageCache::solid(std::uint32_t premultiplied) {
  if (auto it = solids_.find(premultiplied); it != solids_.end()) return it->second;
  if (solids_.size() >= kMaxSolids) {
    for (auto& [k, img] : solids_) pixman_image_unref(img);
    solids_.clear();
  }
  // Times 257 repeats the byte in both halves of 16 bits: 128 becomes 0x8080 and 255 becomes
  // 65535.
  const pixman_color_t color{std::uint16_t(Image::redOf(premultiplied) * 257),
                             std::uint16_t(Image::greenOf(premultiplied) * 257),
                             std::uint16_t(Image::blueOf(premultiplied) * 257),
                             std::uint16_t(Image::alphaOf(premultiplied) * 257)};
  pixman_image_t* img = pixman_image_create_solid_fill(&color);
  if (img) solids_.emplace(premultiplied, img);
  return img;
}

}  // namespace engine
