#include "NailPhotos.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngEncoder.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"

namespace {

constexpr const char* kPattern = "ImagePhoto%d.png";

bool validFinger(int finger) { return finger >= 1 && finger <= NailPhotos::kFingers; }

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
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    textures.removeTextureForKey(file);
    return nullptr;
  }
  if (engine::Texture2D* saved = textures.textureForKey(file)) return saved;
  if (info.st_size > kMaxFileBytes) {
    engine::log("NailPhotos: \"%s\" is too large to be a saved picture", file.c_str());
    return nullptr;
  }
  // Logs one line naming the file when it cannot be read or decoded.
  return textures.addImage(file);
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
