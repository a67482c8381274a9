#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "core/Ref.h"
#include "core/Texture2D.h"

namespace engine {

class FileUtils;

// Decoded pictures by name. Returned pointers stay valid while the texture is cached or a
// holder (a sprite) keeps a RefPtr to it.
class TextureCache {
 public:
  explicit TextureCache(const FileUtils& files);

  // The cached texture for name, loaded from the asset directory on first use. Null after one
  // log line naming the file and the reason when it is missing or cannot be decoded.
  Texture2D* addImage(const std::string& name);
  // Decodes PNG bytes (pictures embedded in particle files) and caches them under key.
  Texture2D* addImageFromMemory(const std::string& key, std::span<const std::uint8_t> bytes);
  // Caches an already decoded picture under key (replacing an earlier one).
  Texture2D* addImage(const std::string& key, Image image);

  Texture2D* textureForKey(const std::string& key) const;
  void removeTextureForKey(const std::string& key);
  void removeAllTextures();
  std::size_t size() const { return textures_.size(); }

 private:
  const FileUtils& files_;
  std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
