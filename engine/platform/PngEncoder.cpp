/*
 * Writes a premultiplied Image as PNG bytes through libpng, appending to the caller's vector as
 * libpng produces output. encode checks the image, creates the libpng structs and destroys them
 * again on each path, while runEncode holds the setjmp that onError's longjmp returns to.
 * EncodeState carries the output pointer, the first error text and the row buffer across that
 * jump. Each row is turned to straight alpha by table lookup just before it is written, and a
 * failed run leaves the output empty with a reason set.
 */
#include "platform/PngEncoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>

namespace engine {

namespace {

// Lives outside the setjmp frame; see PngDecoder.cpp.
struct EncodeState {
  std::vector<std::uint8_t>* out = nullptr;
  std::string error;
  std::vector<std::uint8_t> row;
};

void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<EncodeState*>(png_get_error_ptr(png));
  if (state->error.empty()) state->error = message ? message : "encode error";
  // libpng does not allow an error handler to return, so control jumps back to the setjmp in
  // runEncode.
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* state = static_cast<EncodeState*>(png_get_io_ptr(png));
  state->out->insert(state->out->end(), data, data + count);
}

void flushNothing(png_structp) {}

std::uint8_t unpremultiply(std::uint8_t channel, std::uint8_t alpha) {
  if (alpha == 0) return 0;
  // Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
  // channel larger than its alpha would pass 255, so the result is clamped before narrowing.
  const unsigned value = (unsigned(channel) * 255 + alpha / 2) / alpha;
  return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

// unpremultiply for every alpha and channel: three divisions a pixel cost more than the
// compression of a whole screen.
using StraightTable = std::array<std::array<std::uint8_t, 256>, 256>;
const StraightTable& straightTable() {
  // Built once, on the first call; C++ makes that initialisation thread-safe. Alpha is the outer
  // index, so the three lookups of one pixel stay within one 256-byte row.
  static const StraightTable table = [] {
    StraightTable t{};
    for (unsigned a = 0; a < 256; ++a) {
      for (unsigned c = 0; c < 256; ++c) t[a][c] = unpremultiply(std::uint8_t(c), std::uint8_t(a));
    }
    return t;
  }();
  return table;
}

void straightRow(const Image& image, int y, std::vector<std::uint8_t>& row) {
  const StraightTable& table = straightTable();
  const std::uint32_t* pixel = &image.pixels[static_cast<std::size_t>(y) * image.width];
  std::uint8_t* p = row.data();
  for (int x = 0; x < image.width; ++x, p += 4) {
    const std::uint8_t a = Image::alphaOf(pixel[x]);
    const std::array<std::uint8_t, 256>& divide = table[a];
    p[0] = divide[Image::redOf(pixel[x])];
    p[1] = divide[Image::greenOf(pixel[x])];
    p[2] = divide[Image::blueOf(pixel[x])];
    p[3] = a;
  }
}

bool runEncode(png_structp png, png_infop info, const Image& image, EncodeState& state,
               const PngEncoder::Settings& settings) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state, writeBytes, flushNothing);
  png_set_compression_level(png, std::clamp(settings.compressionLevel, 0, 9));
  if (!settings.adaptiveFilters) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Sized once, since every row has the same four bytes per pixel. It belongs to state because a
  // longjmp out of this function would skip the destructor of a local vector.
  state.row.resize(static_cast<std::size_t>(image.width) * 4);
  for (int y = 0; y < image.height; ++y) {
    straightRow(image, y, state.row);
    png_write_row(png, state.row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool PngEncoder::encode(const Image& image, std::vector<std::uint8_t>& out, std::string& reason) {
  return encode(image, out, reason, Settings{});
}

bool PngEncoder::encode(const Image& image, std::vector<std::uint8_t>& out, std::string& reason,
                        const Settings& settings) {
  out.clear();
  // straightRow indexes pixels by y * width without a bounds check, so the count must match
  // exactly.
  if (image.empty() ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    reason = "empty or inconsistent image";
    return false;
  }
  EncodeState state;
  state.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(png ? &png : nullptr, nullptr);
    reason = "out of memory";
    return false;
  }
  const bool ok = runEncode(png, info, image, state, settings);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    out.clear();
    reason = state.error.empty() ? "encode error" : state.error;
    return false;
  }
  return true;
}

}  // namespace engine
