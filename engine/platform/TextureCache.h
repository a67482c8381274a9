#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "core/Ref.h"
#include "core/Texture2D.h"

namespace engine {

class FileUtils;

// Decoded pictures by name. Returned pointers stay valid while the texture is cached or a
// holder (a sprite) keeps a RefPtr to it. Pictures nothing else holds stay cached for the next
// visit of a screen, up to kUnusedBudgetBytes: trimUnused() drops the least recently used beyond.
class TextureCache {
 public:
  // Decoded bytes of pictures kept for later although nothing shows them now.
  static constexpr std::size_t kUnusedBudgetBytes = std::size_t{64} << 20;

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

  // Drops the least recently used pictures that only the cache holds until those left take at
  // most budgetBytes (the director calls it once a scene change is complete).
  void trimUnused(std::size_t budgetBytes = kUnusedBudgetBytes);
  // Decoded bytes of the cached pictures only the cache holds.
  std::size_t unusedBytes() const;

 private:
  struct Entry {
    RefPtr<Texture2D> texture;
    std::uint64_t lastUse = 0;
  };
  Texture2D* touch(Entry& entry);

  const FileUtils& files_;
  std::map<std::string, Entry> textures_;
  std::uint64_t uses_ = 0;
};

}  // namespace engine
