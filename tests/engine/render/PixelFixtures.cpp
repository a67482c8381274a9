/*
 * Formats a packed pixel as readable channel text for test messages and loads a PNG file as
 * straight RGBA values.
 */
#include "PixelFixtures.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace engine::test {

std::string describePixel(std::uint32_t p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "argb(%u, %u, %u, %u)", Image::alphaOf(p), Image::redOf(p),
                Image::greenOf(p), Image::blueOf(p));
  return buf;
}

bool readPngRgba(const std::string& path, int& width, int& height, std::vector<Rgba>& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format must be set before the size is taken: PNG_IMAGE_SIZE and the final read both follow
  // it, giving four bytes per pixel whatever layout the file stores.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  width = int(image.width);
  height = int(image.height);
  out.clear();
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    out.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  }
  return true;
}

}  // namespace engine::test
