#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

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
  // Reads and decodes the named pictures not cached yet on a few worker threads and caches those
  // that decode, in the order given, on the calling thread. The others are left alone, so that
  // addImage reports them (log line, missing-file observer) when a node asks for them, as without
  // the preload. Does nothing when one decode thread is all there is.
  void preload(std::span<const std::string> names);
  // Threads preload decodes on; 0 (the default) means one per available core, at most
  // kMaxDecodeThreads. 1 keeps every load on the calling thread.
  void setDecodeThreads(unsigned count) { decodeThreads_ = count; }
  static constexpr unsigned kMaxDecodeThreads = 4;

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
  unsigned decodeThreads() const;

  const FileUtils& files_;
  std::map<std::string, Entry> textures_;
  std::uint64_t uses_ = 0;
  unsigned decodeThreads_ = 0;
};

}  // namespace engine
