/*
 * Gives a test its own uniquely named directory on disk, deleted with all its contents by the
 * destructor, plus helpers that write files into it and make PNG bytes for them.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Image.h"
#include "platform/PngEncoder.h"

// A temporary asset directory that tests fill with small files; removed afterwards.
class AssetFolder {
 public:
  AssetFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vellamoor-assets-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer; on failure path_ stays
    // empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~AssetFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  const std::string& path() const { return path_; }

  void write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read as soon as
    // write returns.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // A PNG of one colour (premultiplied ARGB).
  static std::string png(int width, int height, std::uint32_t argb = 0xffffffff) {
    engine::Image image{width, height,
                        std::vector<std::uint32_t>(std::size_t(width) * height, argb)};
    std::vector<std::uint8_t> bytes;
    std::string reason;
    engine::PngEncoder::encode(image, bytes, reason);
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  std::string path_;
};
