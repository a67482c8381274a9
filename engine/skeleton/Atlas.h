#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

namespace engine {

// One image of a texture atlas.
struct AtlasPage {
  std::string name;  // image file, relative to the atlas file's folder
  int width = 0;     // pixels the packer used; 0 when the file does not say
  int height = 0;
  bool premultiplied = false;  // `pma: true`: the image's colours are already premultiplied
};

// A packed picture inside a page. Sizes are pixels in the picture's unrotated orientation.
struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;           // top-left of the stored rectangle, y down from the page top
  int width = 0, height = 0;  // packed size (after trimming)
  int originalWidth = 0, originalHeight = 0;
  int offsetX = 0, offsetY = 0;  // trimmed margin at the left and at the bottom
  bool rotated = false;          // stored turned 90° counter-clockwise
  int index = -1;

  // The rectangle the region occupies in its page image (pixels, top-left origin).
  Rect pageRect() const;
  // Texture coordinates of the drawn quad's corners BL, TL, TR, BR (v grows downward).
  std::array<Vec2, 4> cornerUVs(float pageWidth, float pageHeight) const;
};

// A texture atlas in the text form used with skeletons (old and 4.x property styles).
class Atlas {
 public:
  // Parses the text of an atlas file; nullptr and one log line naming `fileName` when it is
  // malformed (no bounds, negative sizes, rectangles outside the page, bad numbers).
  static std::shared_ptr<const Atlas> parse(std::string_view text, const std::string& fileName);

  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }
  // Index of the first region with this name, or -1.
  int findRegion(std::string_view name) const;

  static constexpr std::size_t kMaxPages = 256;
  static constexpr std::size_t kMaxRegions = 65536;

 private:
  friend class AtlasParser;
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
};

}  // namespace engine
