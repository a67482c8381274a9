/*
 * Maps picture names to decoded textures: a lookup that misses resolves the path, reads the file,
 * decodes the PNG and stores the result through the two-argument addImage. Preloading runs the
 * same steps on several threads, but the map itself is touched by the calling thread alone. Each
 * store or hit through the add methods stamps the entry from one rising counter, and trimming uses
 * those stamps to pick what goes first among textures whose sole reference is the cache's own.
 */
#include "platform/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"

namespace engine {

TextureCache::TextureCache(const FileUtils& files) : files_(files) {}

namespace {

// Counts four bytes per pixel, so 1,048,576 pixels make 4 MiB.
std::size_t bytesOf(const Texture2D& texture) {
  return texture.image().pixels.size() * sizeof(std::uint32_t);
}

// Cores this process may run on (an affinity mask counts, unlike hardware_concurrency).
unsigned availableCores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // May return 0 when the count is unknown; decodeThreads() raises that to 1.
  return std::thread::hardware_concurrency();
}

struct PreloadJob {
  std::string name;
  std::string path;
  std::optional<Image> image;  // set only when the file reads and decodes
};

// Worker body: takes jobs by index until none are left; touches only its own job's slot.
void decodeJobs(std::vector<PreloadJob>& jobs, std::atomic<std::size_t>& next) {
  // The atomic increment hands each index to one thread, so the slots need no lock. Each thread
  // stops on its first index past the end.
  for (std::size_t i = next++; i < jobs.size(); i = next++) {
    const auto bytes = FileUtils::readFile(jobs[i].path);
    if (!bytes) continue;
    Image image;
    std::string reason;
    if (PngDecoder::decode(*bytes, image, reason)) jobs[i].image = std::move(image);
  }
}

}  // namespace

unsigned TextureCache::decodeThreads() const {
  const unsigned wanted = decodeThreads_ != 0 ? decodeThreads_ : availableCores();
  // With the default setting, 16 cores give 4 threads.
  return std::clamp(wanted, 1u, kMaxDecodeThreads);
}

void TextureCache::preload(std::span<const std::string> names) {
  const unsigned threads = decodeThreads();
  if (threads < 2) return;
  std::vector<PreloadJob> jobs;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    // A repeated name would be decoded twice, and its second texture would replace the first.
    if (name.empty() || textures_.count(name) != 0 || !seen.insert(name).second) continue;
    // Missing files are left for addImage, which reports them.
    std::string path = files_.fullPathForFilename(name);
    if (!path.empty()) jobs.push_back({name, std::move(path), std::nullopt});
  }
  if (jobs.size() < 2) return;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  // The calling thread decodes too: 4 threads and 3 jobs start 2 workers.
  const std::size_t extra = std::min<std::size_t>(threads, jobs.size()) - 1;
  for (std::size_t i = 0; i < extra; ++i) {
    workers.emplace_back(decodeJobs, std::ref(jobs), std::ref(next));
  }
  decodeJobs(jobs, next);
  // The workers hold references to jobs and next, so they must finish before the images are read
  // and these locals go away.
  for (std::thread& worker : workers) worker.join();
  for (PreloadJob& job : jobs) {
    if (job.image) addImage(job.name, std::move(*job.image));
  }
}

Texture2D* TextureCache::touch(Entry& entry) {
  // Stamps start at 1 and never repeat, so a larger one means a later use.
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
  // Creates the entry if the key is new; otherwise the assignment below releases the cache's
  // reference to the old texture.
  Entry& entry = textures_[key];
  entry.texture = makeRef<Texture2D>(key, std::move(image));
  return touch(entry);
}

// Does not stamp the entry, so looking a texture up here does not delay its trimming.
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
  // Keys are copied because erasing while walking the map would invalidate the loop's iterator.
  std::vector<std::pair<std::uint64_t, std::string>> oldestFirst;
  for (const auto& [key, entry] : textures_) {
    if (entry.texture->referenceCount() == 1) oldestFirst.emplace_back(entry.lastUse, key);
  }
  std::sort(oldestFirst.begin(), oldestFirst.end());
  for (const auto& [lastUse, key] : oldestFirst) {
    // With 30, 30 and 20 MiB unused, oldest first, and a 64 MiB budget, dropping the first leaves
    // 50 and the loop stops.
    if (unused <= budgetBytes) break;
    // The size must be taken before the erase, which frees the texture.
    unused -= bytesOf(*textures_[key].texture);
    textures_.erase(key);
  }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
