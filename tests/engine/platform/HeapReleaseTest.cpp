#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/HeapRelease.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VELLAMOOR_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELLAMOOR_OWN_ALLOCATOR 1
#endif

using engine::HeapRelease;

#if defined(__GLIBC__) && !defined(VELLAMOOR_OWN_ALLOCATOR)
namespace {

long residentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

using Blocks = std::vector<std::unique_ptr<char[]>>;

// Heap blocks (each below the size malloc maps on its own), written so that they are resident.
Blocks touchedBlocks(std::size_t count, std::size_t bytes) {
  Blocks blocks;
  for (std::size_t i = 0; i < count; ++i) {
    blocks.emplace_back(new char[bytes]);
    std::memset(blocks.back().get(), static_cast<int>(i), bytes);
  }
  return blocks;
}

constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

}  // namespace
#endif

// A screen's pictures freed below the next screen's: the gap stays resident until handed back.
TEST(HeapReleaseTest, FreedGapBelowLiveBlocksStopsBeingResident) {
#if !defined(__GLIBC__) || defined(VELLAMOOR_OWN_ALLOCATOR)
  GTEST_SKIP() << "glibc's allocator only";
#else
  Blocks outgoing = touchedBlocks(512, kBlockBytes);  // 32 MiB
  const Blocks incoming = touchedBlocks(4, kBlockBytes);
  outgoing.clear();
  const long before = residentKib();
  HeapRelease::returnFreePages();
  const long after = residentKib();
  ASSERT_GT(before, 0);
  EXPECT_GT(before - after, 24 * 1024) << before << " KiB before, " << after << " KiB after";
  for (const auto& block : incoming) EXPECT_EQ(block[kBlockBytes - 1], block[0]);
#endif
}
