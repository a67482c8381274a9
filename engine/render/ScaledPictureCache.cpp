#include "render/ScaledPictureCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Small pictures filter about as fast as they copy; many keys only slow the look-up.
constexpr int kLeastPixels = 4096;
constexpr std::size_t kMostEntries = 32;

bool samePlacement(const ScaledPictureCache::Key& a, const ScaledPictureCache::Key& b) {
  ScaledPictureCache::Key other = b;
  other.stamp = a.stamp;
  return a == other;
}

struct Span {
  int first, end;
};

// Surface pixels along one axis that read source texels in [s0, s1) (relative to the source
// rectangle of `length` texels): a pixel centre maps to s and reads texels floor(s − ½) and the
// next, edge texels repeated. One pixel more on each side covers the 16.16 rounding.
Span reachAlong(double scale, double offset, int length, int s0, int s1, int boxFirst, int boxEnd) {
  s0 = std::max(s0, 0);
  s1 = std::min(s1, length);
  if (s1 <= s0 || scale == 0) return {0, 0};
  const double e0 = (s0 - 0.5 - offset) / scale - 0.5;
  const double e1 = (s1 + 0.5 - offset) / scale - 0.5;
  int first = int(std::floor(std::clamp(std::min(e0, e1), -1e8, 1e8))) - 1;
  int end = int(std::ceil(std::clamp(std::max(e0, e1), -1e8, 1e8))) + 2;
  // Pixels past the picture's ends read its edge texels.
  const bool low = s0 == 0, high = s1 == length;
  if ((scale > 0 && low) || (scale < 0 && high)) first = boxFirst;
  if ((scale > 0 && high) || (scale < 0 && low)) end = boxEnd;
  return {std::max(first, boxFirst), std::min(end, boxEnd)};
}

}  // namespace

std::uint64_t ScaledPictureCache::stampOf(const Image& image) {
  // Stamps are unique in the process, so two canvases never give one to two pictures.
  static std::atomic<std::uint64_t> next{1};
  if (image.contentStamp == 0) image.contentStamp = next.fetch_add(1, std::memory_order_relaxed);
  return image.contentStamp;
}

ScaledPictureCache::Key ScaledPictureCache::keyFor(const Image& image, const PixelBox& source,
                                                   const PixelTransform& toSource,
                                                   std::uint32_t color, const PixelBox& box) {
  return {stampOf(image), source, toSource.a, toSource.d, toSource.tx, toSource.ty, color, box};
}

PixelBox ScaledPictureCache::reach(const Key& key, int x0, int y0, int x1, int y1) {
  const PixelBox& b = key.box;
  const Span x = reachAlong(key.scaleX, key.offsetX, key.source.width, x0 - key.source.x,
                            x1 - key.source.x, b.x, b.right());
  const Span y = reachAlong(key.scaleY, key.offsetY, key.source.height, y0 - key.source.y,
                            y1 - key.source.y, b.y, b.bottom());
  if (x.end <= x.first || y.end <= y.first) return {};
  return {x.first, y.first, x.end - x.first, y.end - y.first};
}

ScaledPictureCache::Hit ScaledPictureCache::use(const Key& key, const Image::Change& change) {
  if (std::int64_t(key.box.width) * key.box.height < kLeastPixels) return {};
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end() && change.from != 0) {
    it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.key.stamp == change.from && samePlacement(e.key, key);
    });
    if (it != entries_.end()) return changed(*it, key, change);
  }
  if (it == entries_.end()) {
    if (entries_.size() < kMostEntries) entries_.push_back({key, frame_, false, {}});
    return {};
  }
  const bool earlierFrame = it->lastFrame < frame_;
  it->lastFrame = frame_;
  if (it->built) return {&it->picture, false, {}};
  if (!earlierFrame) return {};
  return build(*it);
}

ScaledPictureCache::Hit ScaledPictureCache::build(Entry& entry) {
  entry.built = true;
  entry.picture.width = entry.key.box.width;
  entry.picture.height = entry.key.box.height;
  entry.picture.pixels.assign(std::size_t(entry.key.box.width) * entry.key.box.height, 0u);
  entry.picture.pixelsChanged();
  return {&entry.picture, true, {}};
}

// The entry's picture, changed within a rectangle, is drawn the same way again.
ScaledPictureCache::Hit ScaledPictureCache::changed(Entry& entry, const Key& key,
                                                    const Image::Change& change) {
  const bool earlierFrame = entry.lastFrame < frame_;
  entry.key = key;
  entry.lastFrame = frame_;
  if (!entry.built) return earlierFrame ? build(entry) : Hit{};
  return {&entry.picture, false, reach(key, change.x0, change.y0, change.x1, change.y1)};
}

void ScaledPictureCache::keep(const Key& key) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it != entries_.end()) it->lastFrame = frame_;
}

void ScaledPictureCache::nextFrame() {
  ++frame_;
  std::erase_if(entries_, [&](const Entry& e) { return e.lastFrame + 1 < frame_; });
}

}  // namespace engine
