#include "render/ScaledPictureCache.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

// Small pictures filter about as fast as they copy; many keys only slow the look-up.
constexpr int kLeastPixels = 4096;
constexpr std::size_t kMostEntries = 32;

std::uint64_t stampOf(const Image& image) {
  // Stamps are unique in the process, so two canvases never give one to two pictures.
  static std::atomic<std::uint64_t> next{1};
  if (image.contentStamp == 0) image.contentStamp = next.fetch_add(1, std::memory_order_relaxed);
  return image.contentStamp;
}

}  // namespace

ScaledPictureCache::Key ScaledPictureCache::keyFor(const Image& image, const PixelBox& source,
                                                   const PixelTransform& toSource,
                                                   std::uint32_t color, const PixelBox& box) {
  return {stampOf(image), source, toSource.a, toSource.d, toSource.tx, toSource.ty, color, box};
}

ScaledPictureCache::Hit ScaledPictureCache::use(const Key& key) {
  if (std::int64_t(key.box.width) * key.box.height < kLeastPixels) return {};
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) {
    if (entries_.size() < kMostEntries) entries_.push_back({key, frame_, false, {}});
    return {};
  }
  const bool earlierFrame = it->lastFrame < frame_;
  it->lastFrame = frame_;
  if (it->built) return {&it->picture, false};
  if (!earlierFrame) return {};
  it->built = true;
  it->picture.width = key.box.width;
  it->picture.height = key.box.height;
  it->picture.pixels.assign(std::size_t(key.box.width) * key.box.height, 0u);
  it->picture.pixelsChanged();
  return {&it->picture, true};
}

void ScaledPictureCache::nextFrame() {
  ++frame_;
  std::erase_if(entries_, [&](const Entry& e) { return e.lastFrame + 1 < frame_; });
}

}  // namespace engine
