#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The image a particle file may carry inline (`textureImageData`): base64 text of a gzip-
// compressed image file. zlib streams and uncompressed bytes are accepted as well.
class EmbeddedTexture {
 public:
  // The image file's bytes (PNG usually; the caller decodes by magic number), or nullopt with one
  // log line naming `fileName` when the text is not valid base64 or does not inflate.
  static std::optional<std::vector<std::uint8_t>> decode(std::string_view base64,
                                                         const std::string& fileName);

  // Largest inflated size accepted, against decompression bombs (bytes).
  static constexpr std::size_t kMaxBytes = 64u << 20;
};

}  // namespace engine
