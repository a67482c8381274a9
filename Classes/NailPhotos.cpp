#include "NailPhotos.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "platform/PngEncoder.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"

namespace {

constexpr const char* kPattern = "ImagePhoto%d.png";

bool validFinger(int finger) { return finger >= 1 && finger <= NailPhotos::kFingers; }

// Whether a saved file is whole: a PNG file ends with its IEND chunk. A part decode stops early
// and would not notice a file cut short.
bool endsWithIend(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kIend[12] = {0,   0,   0,    0,    'I',  'E',
                                             'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  return bytes.size() >= sizeof kIend &&
         std::equal(std::begin(kIend), std::end(kIend), bytes.end() - sizeof kIend);
}

// The height in the header of a PNG file (0 when it has none); the decoder checks the rest.
int pictureHeight(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return 0;
  return int(std::min<std::uint32_t>(std::uint32_t(bytes[20]) << 24 |
                                         std::uint32_t(bytes[21]) << 16 |
                                         std::uint32_t(bytes[22]) << 8 | bytes[23],
                                     1u << 30));
}

// Decodes the rectangle (pixels, y up from the bottom-left) of a saved file; the reason it
// cannot, or "".
std::string decodePart(const std::string& file, int left, int bottom, int width, int height,
                       engine::Image& image) {
  const auto bytes = engine::FileUtils::readFile(file);
  if (!bytes) return "file cannot be read";
  if (!endsWithIend(*bytes)) return "truncated data";
  // Rows count from the top of the picture in the file.
  const int top = pictureHeight(*bytes) - bottom - height;
  std::string reason;
  if (engine::PngDecoder::decodeRegion(*bytes, left, top, width, height, image, reason)) return {};
  return reason.empty() ? "decode error" : reason;
}

// A regular file of at most kMaxFileBytes; logs the one that is too large.
bool usableFile(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size > NailPhotos::kMaxFileBytes) {
    engine::log("NailPhotos: \"%s\" is too large to be a saved picture", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string NailPhotos::fileName(int finger) {
  char name[32];
  std::snprintf(name, sizeof name, kPattern, finger);
  return name;
}

std::string NailPhotos::path(int finger) {
  engine::EngineContext* context = engine::EngineContext::current();
  return context ? context->files().writableDirectory() + fileName(finger) : std::string();
}

bool NailPhotos::exists(int finger) {
  if (!validFinger(finger)) return false;
  struct stat info {};
  return ::stat(path(finger).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

engine::Texture2D* NailPhotos::load(int finger) {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!context || !validFinger(finger)) return nullptr;
  const std::string file = path(finger);
  engine::TextureCache& textures = context->textureCache();
  if (!usableFile(file)) {
    textures.removeTextureForKey(file);
    return nullptr;
  }
  if (engine::Texture2D* saved = textures.textureForKey(file)) return saved;
  // Logs one line naming the file when it cannot be read or decoded.
  return textures.addImage(file);
}

NailPhotos::Part NailPhotos::loadPart(int finger, const engine::Rect& box) {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!context || !validFinger(finger)) return {};
  const std::string file = path(finger);
  engine::TextureCache& textures = context->textureCache();
  if (!usableFile(file)) {
    textures.removeTextureForKey(file);
    return {};
  }
  if (engine::Texture2D* whole = textures.textureForKey(file)) return {whole, {0, 0}};
  const int left = int(std::floor(box.minX())), bottom = int(std::floor(box.minY()));
  const int width = int(std::ceil(box.maxX())) - left, height = int(std::ceil(box.maxY())) - bottom;
  char key[64];
  std::snprintf(key, sizeof key, "@%d,%d,%dx%d", left, bottom, width, height);
  const std::string partKey = file + key;
  const engine::Vec2 origin{float(left), float(bottom)};
  if (engine::Texture2D* part = textures.textureForKey(partKey)) return {part, origin};
  engine::Image image;
  const std::string reason = decodePart(file, left, bottom, width, height, image);
  if (!reason.empty()) {
    engine::log("NailPhotos: cannot load \"%s\": %s", file.c_str(), reason.c_str());
    return {};
  }
  return {textures.addImage(partKey, std::move(image)), origin};
}

bool NailPhotos::save(const engine::Image& picture, std::span<const int> fingers) {
  engine::EngineContext* context = engine::EngineContext::current();
  if (!context) return false;
  std::vector<std::uint8_t> bytes;
  std::string reason;
  const engine::PngEncoder::Settings settings{kCompressionLevel, kAdaptiveFilters};
  if (!engine::PngEncoder::encode(picture, bytes, reason, settings)) {
    engine::log("NailPhotos: cannot encode the picture: %s", reason.c_str());
    return false;
  }
  bool all = true;
  for (int finger : fingers) {
    if (!validFinger(finger)) {
      all = false;
      continue;
    }
    const std::string file = path(finger);
    // Logs its own line on failure and leaves the earlier file as it was.
    if (engine::FileUtils::writeFileAtomically(file, bytes)) {
      context->textureCache().addImage(file, picture);
    } else {
      all = false;
    }
  }
  return all;
}
