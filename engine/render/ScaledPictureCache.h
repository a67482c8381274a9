#pragma once

#include <cstdint>
#include <vector>

#include "core/Image.h"
#include "render/PixelTransform.h"
#include "render/PixmanImageCache.h"

namespace engine {

// What the scaled kernel made of a picture that is drawn the same way frame after frame (a
// squeezed layer's background): kept, so that those frames copy it instead of filtering again.
// A placement is kept from the second frame in a row that draws it; one not drawn in the last
// frame is dropped. Pictures are known by their content stamp, which any change of their pixels
// clears; a picture changed only within a rectangle since the kept stamp (a render texture being
// painted) keeps its placement, and only the pixels that rectangle reaches are filtered again.
class ScaledPictureCache {
 public:
  struct Key {
    std::uint64_t stamp = 0;
    PixelBox source;
    double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;  // surface → source map
    std::uint32_t color = 0;
    PixelBox box;
    bool operator==(const Key&) const = default;
  };

  // `picture` null: draw as usual. `fresh`: the caller fills `picture` (box-sized, transparent).
  // Otherwise the caller filters again the surface pixels `refresh` (within the box, empty for
  // none) over transparent ones.
  struct Hit {
    Image* picture = nullptr;
    bool fresh = false;
    PixelBox refresh;
  };

  // The picture's content stamp, named now if it has none.
  static std::uint64_t stampOf(const Image& image);
  static Key keyFor(const Image& image, const PixelBox& source, const PixelTransform& toSource,
                    std::uint32_t color, const PixelBox& box);
  // The surface pixels of the key's box whose filtered value may depend on the picture pixels in
  // the rectangle [x0, x1) × [y0, y1).
  static PixelBox reach(const Key& key, int x0, int y0, int x1, int y1);

  // `change`: how the picture differs from the one named `change.from` (the image's lastChange).
  Hit use(const Key& key, const Image::Change& change = {});
  // A placement not drawn this frame (none of its pixels needed) stays as if it were.
  void keep(const Key& key);
  // Called once a frame: drops what the last frame did not draw.
  void nextFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Key key;
    std::uint64_t lastFrame = 0;
    bool built = false;
    Image picture;
  };

  Hit build(Entry& entry);
  Hit changed(Entry& entry, const Key& key, const Image::Change& change);

  std::vector<Entry> entries_;
  std::uint64_t frame_ = 1;
};

}  // namespace engine
