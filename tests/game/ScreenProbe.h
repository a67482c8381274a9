#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ScreenKit.h"
#include "core/Geometry.h"
#include "core/Image.h"
#include "render/Screenshot.h"
#include "scene/Node.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

// Small readers of what a screen shows, for the screens' tests.
namespace screenprobe {

// The file of the picture a sprite shows ("" for none).
inline std::string pictureOf(const engine::Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

// Where a node's centre is on the screen (design units), through every parent and squeeze.
inline engine::Vec2 onScreen(const engine::Node* node) {
  const engine::Rect box = node->boundingBox();
  return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

inline int countOf(const std::vector<std::string>& played, const std::string& file) {
  return int(std::count(played.begin(), played.end(), file));
}

// Scrolls the panel so that the item (in a menu of its content) sits mid-view, as far as the
// list goes.
inline void scrollTo(engine::ScrollView* panel, const engine::Node* item) {
  const float y = item->getParent()->getPositionY();
  const float mid = panel->getViewSize().height / 2.0f;
  panel->setContentOffset({0.0f, std::clamp(mid - y, panel->minOffsetY(), 0.0f)});
}

// The item bursts ("ToolCompleteParticle.plist") among the layer's children.
inline int burstsOn(const engine::Node* layer) {
  int count = 0;
  for (const auto& child : layer->getChildren())
    count += ScreenKit::particleFile(child.get()) == "ToolCompleteParticle.plist";
  return count;
}

// A device screen and the squeeze its size gets at launch.
struct SqueezeCase {
  const char* name;
  engine::Size pixels;
  float ratio;
};
inline void PrintTo(const SqueezeCase& c, std::ostream* os) { *os << c.name; }
inline constexpr SqueezeCase kDevices[] = {{"1280x720", {1280, 720}, 0.8f},
                                           {"1280x800", {1280, 800}, 0.85f}};

// Share of sampled pixels of `squeezed` that match `plain` read at the column a horizontal
// squeeze by `ratio` about the centre column maps them to.
inline double squeezedShare(const engine::Image& squeezed, const engine::Image& plain,
                            float ratio) {
  const int w = squeezed.width, h = squeezed.height;
  const float centre = float(w) / 2.0f;
  int matches = 0, samples = 0;
  for (int y = 8; y < h - 8; y += 23) {
    for (int x = 8; x < w - 8; x += 17) {
      const int source = int(std::lround(centre + (float(x) + 0.5f - centre) / ratio - 0.5f));
      if (source < 0 || source >= w) continue;
      ++samples;
      const std::uint32_t a = squeezed.at(x, y), b = plain.at(source, y);
      int diff = 0;
      for (int shift = 0; shift < 32; shift += 8)
        diff = std::max(diff, std::abs(int((a >> shift) & 255u) - int((b >> shift) & 255u)));
      matches += diff <= 40;
    }
  }
  return samples ? double(matches) / samples : 0.0;
}

// Writes the picture as NAME.png into VELLAMOOR_SHOT_DIR when that names a folder.
inline void saveShot(const engine::Image& frame, const std::string& name) {
  const char* dir = std::getenv("VELLAMOOR_SHOT_DIR");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  engine::Screenshot::save(frame, std::string(dir) + "/" + name + ".png");
}

}  // namespace screenprobe
