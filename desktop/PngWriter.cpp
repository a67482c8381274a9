/*
 * Converts a premultiplied picture to straight alpha and has libpng write it to a temporary beside
 * the target. Only a fully written and closed temporary is renamed over the target; the failure
 * paths after its creation remove it, so an earlier file at the path survives a failed write.
 */
#include "PngWriter.h"

#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

std::vector<std::uint8_t> straightRgba(const engine::Image& image) {
  std::vector<std::uint8_t> rgba(image.pixels.size() * 4);
  std::size_t o = 0;
  for (std::uint32_t p : image.pixels) {
    const unsigned a = engine::Image::alphaOf(p);
    // Adding half the alpha rounds to nearest: c 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
    // colour above its alpha would pass 255 and is capped; alpha 0 is answered first to avoid
    // dividing by it.
    auto unpremultiply = [a](unsigned c) -> std::uint8_t {
      if (a == 0) return 0;
      const unsigned v = (c * 255 + a / 2) / a;
      return static_cast<std::uint8_t>(v > 255 ? 255 : v);
    };
    rgba[o++] = unpremultiply(engine::Image::redOf(p));
    rgba[o++] = unpremultiply(engine::Image::greenOf(p));
    rgba[o++] = unpremultiply(engine::Image::blueOf(p));
    rgba[o++] = static_cast<std::uint8_t>(a);
  }
  return rgba;
}

}  // namespace

bool PngWriter::write(const engine::Image& image, const std::string& path, std::string* reason) {
  auto fail = [reason](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (image.empty() ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    return fail("no picture to write");
  }
  const std::vector<std::uint8_t> rgba = straightRgba(image);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // A temporary of our own making (exclusive, so a link planted in the folder is never
  // followed), renamed over the target once complete.
  std::string temporary = path + ".tmp.XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // Saved first, since close and remove may change errno.
    const int error = errno;
    ::close(fd);
    std::remove(temporary.c_str());
    return fail(std::strerror(error));
  }
  const int ok = png_image_write_to_stdio(&png, file, 0, rgba.data(), 0, nullptr);
  // Buffered bytes may fail to reach the file only at the close, so its result counts as well.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) {
    std::string why = ok ? std::string(std::strerror(errno)) : std::string(png.message);
    png_image_free(&png);
    std::remove(temporary.c_str());
    return fail(why.empty() ? "cannot write" : why);
  }
  png_image_free(&png);
  ::chmod(temporary.c_str(), 0644);
  // mkstemp gave the file owner-only access, hence the mode change before it takes the target's
  // name.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    return fail(std::strerror(error));
  }
  return true;
}

}  // namespace desktop
