/*
 * Turns a premultiplied picture into PNG bytes in memory, then writes them under a temporary name
 * and renames that over the target. Encoding finishes before a file is opened, so an encoder
 * failure leaves the disk untouched. A failing step returns false, which write() passes on with a
 * reason.
 */
#include "render/PngFile.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Divides each colour by alpha with rounding: alpha 128 and red 64 give (64 · 255 + 64) / 128 =
// 128. Alpha 0 gives black without dividing, and the cap at 255 covers a colour greater than its
// alpha.
std::vector<std::uint8_t> straightRgba(const Image& image) {
  std::vector<std::uint8_t> rgba(std::size_t(image.width) * image.height * 4);
  std::uint8_t* out = rgba.data();
  for (std::uint32_t p : image.pixels) {
    const unsigned a = Image::alphaOf(p);
    auto unpremultiply = [a](unsigned c) {
      return std::uint8_t(a == 0 ? 0 : std::min(255u, (c * 255u + a / 2) / a));
    };
    *out++ = unpremultiply(Image::redOf(p));
    *out++ = unpremultiply(Image::greenOf(p));
    *out++ = unpremultiply(Image::blueOf(p));
    *out++ = std::uint8_t(a);
  }
  return rgba;
}

bool encode(const Image& image, std::vector<std::uint8_t>& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> rgba = straightRgba(image);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = rgba.data() + std::size_t(y) * image.width * 4;
  bool ok = false;
  // libpng reports an error by jumping back here with a non-zero value, which skips the block and
  // leaves ok false. The vectors above are built before this point, so the jump does not bypass
  // their destructors.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

bool writeAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string& reason) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The data must reach the disk before the rename, or a crash could leave the target name on an
  // incomplete file. The close below runs even after a failure here, so the handle is released.
  const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    reason = "write failed";
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Taken before the remove, which may overwrite errno.
    reason = std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool PngFile::write(const Image& image, const std::string& path, std::string& reason) {
  if (image.empty() || image.pixels.size() < std::size_t(image.width) * image.height) {
    reason = "empty picture";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!encode(image, bytes)) {
    reason = "PNG encoding failed";
    return false;
  }
  return writeAtomically(path, bytes, reason);
}

}  // namespace engine
