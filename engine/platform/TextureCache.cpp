#include "platform/TextureCache.h"

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"

namespace engine {

TextureCache::TextureCache(const FileUtils& files) : files_(files) {}

Texture2D* TextureCache::addImage(const std::string& name) {
  if (Texture2D* cached = textureForKey(name)) return cached;
  const std::string path = files_.fullPathForFilename(name);
  if (path.empty()) {
    log("TextureCache: cannot load \"%s\": file not found", name.c_str());
    files_.reportMissing(name);
    return nullptr;
  }
  const auto bytes = FileUtils::readFile(path);
  if (!bytes) {
    log("TextureCache: cannot load \"%s\": file cannot be read", name.c_str());
    return nullptr;
  }
  Image image;
  std::string reason;
  if (!PngDecoder::decode(*bytes, image, reason)) {
    log("TextureCache: cannot load \"%s\": %s", name.c_str(), reason.c_str());
    return nullptr;
  }
  return addImage(name, std::move(image));
}

Texture2D* TextureCache::addImageFromMemory(const std::string& key,
                                            std::span<const std::uint8_t> bytes) {
  if (Texture2D* cached = textureForKey(key)) return cached;
  Image image;
  std::string reason;
  if (!PngDecoder::decode(bytes, image, reason)) {
    log("TextureCache: cannot decode \"%s\": %s", key.c_str(), reason.c_str());
    return nullptr;
  }
  return addImage(key, std::move(image));
}

Texture2D* TextureCache::addImage(const std::string& key, Image image) {
  RefPtr<Texture2D>& slot = textures_[key];
  slot = makeRef<Texture2D>(key, std::move(image));
  return slot.get();
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
  const auto found = textures_.find(key);
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
