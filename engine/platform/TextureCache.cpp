#include "platform/TextureCache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"

namespace engine {

TextureCache::TextureCache(const FileUtils& files) : files_(files) {}

namespace {

std::size_t bytesOf(const Texture2D& texture) {
  return texture.image().pixels.size() * sizeof(std::uint32_t);
}

}  // namespace

Texture2D* TextureCache::touch(Entry& entry) {
  entry.lastUse = ++uses_;
  return entry.texture.get();
}

Texture2D* TextureCache::addImage(const std::string& name) {
  if (const auto found = textures_.find(name); found != textures_.end()) {
    return touch(found->second);
  }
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
  if (const auto found = textures_.find(key); found != textures_.end()) {
    return touch(found->second);
  }
  Image image;
  std::string reason;
  if (!PngDecoder::decode(bytes, image, reason)) {
    log("TextureCache: cannot decode \"%s\": %s", key.c_str(), reason.c_str());
    return nullptr;
  }
  return addImage(key, std::move(image));
}

Texture2D* TextureCache::addImage(const std::string& key, Image image) {
  Entry& entry = textures_[key];
  entry.texture = makeRef<Texture2D>(key, std::move(image));
  return touch(entry);
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
  const auto found = textures_.find(key);
  return found == textures_.end() ? nullptr : found->second.texture.get();
}

std::size_t TextureCache::unusedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, entry] : textures_) {
    if (entry.texture->referenceCount() == 1) bytes += bytesOf(*entry.texture);
  }
  return bytes;
}

void TextureCache::trimUnused(std::size_t budgetBytes) {
  std::size_t unused = unusedBytes();
  if (unused <= budgetBytes) return;
  std::vector<std::pair<std::uint64_t, std::string>> oldestFirst;
  for (const auto& [key, entry] : textures_) {
    if (entry.texture->referenceCount() == 1) oldestFirst.emplace_back(entry.lastUse, key);
  }
  std::sort(oldestFirst.begin(), oldestFirst.end());
  for (const auto& [lastUse, key] : oldestFirst) {
    if (unused <= budgetBytes) break;
    unused -= bytesOf(*textures_[key].texture);
    textures_.erase(key);
  }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
