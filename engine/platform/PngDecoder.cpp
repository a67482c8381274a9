#include "platform/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "core/Assert.h"
#include "platform/PngRowConverter.h"
#if VELLAMOOR_FAST_PNG
#include "platform/PngFastDecoder.h"
#endif

namespace engine {

namespace {

// Everything the decode touches lives here, outside the frame that calls setjmp, so nothing
// with a destructor is skipped or left indeterminate by libpng's longjmp.
struct DecodeState {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
  std::string error;
  Image image;  // libpng writes straight RGBA bytes into the pixel words, converted in place
  std::vector<png_bytep> rows;
  std::vector<png_byte> row;  // one row of a region decode
  bool regionDone = false;    // image holds the region, premultiplied already
};

void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  if (state->error.empty()) state->error = message ? message : "decode error";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
  if (count > state->bytes.size() - state->offset) {
    state->error = "truncated data";
    png_longjmp(png, 1);
  }
  std::memcpy(out, state->bytes.data() + state->offset, count);
  state->offset += count;
}

// Converts whatever the file holds to 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
  const png_byte colorType = png_get_color_type(png, info);
  const png_byte bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// The rectangle a region decode keeps; empty for a whole decode.
struct Region {
  int x = 0, y = 0, width = 0, height = 0;
  bool whole() const { return width <= 0 || height <= 0; }
};

// Reads rows from the top down to the region's last one, keeping the region's part of each
// (straight RGBA, converted later); the rest of the file is never read.
void readRegion(png_structp png, DecodeState& state, const Region& region, png_uint_32 width,
                png_uint_32 height) {
  state.image.width = region.width;
  state.image.height = region.height;
  state.image.pixels.assign(static_cast<std::size_t>(region.width) * region.height, 0u);
  std::vector<png_byte>& row = state.row;
  row.resize(static_cast<std::size_t>(width) * 4);
  const int last = std::min<int>(region.y + region.height, static_cast<int>(height));
  const int from = std::max(region.x, 0);
  const int to = std::min<int>(region.x + region.width, static_cast<int>(width));
  for (int y = 0; y < last; ++y) {
    png_read_row(png, row.data(), nullptr);
    if (y < region.y || to <= from) continue;
    std::uint32_t* out = state.image.pixels.data() +
                         static_cast<std::size_t>(y - region.y) * region.width + (from - region.x);
    PngRowConverter::premultiply(row.data() + static_cast<std::size_t>(from) * 4, out,
                                 static_cast<std::size_t>(to - from));
  }
}

// Runs libpng; returns false with state.error set. Only trivial locals live in this frame.
bool runDecode(png_structp png, png_infop info, DecodeState& state, const Region& region) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state, readBytes);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Mutated files would almost never get past the checksums otherwise.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
  // Every chunk's CRC already guards the compressed data; the stream's own Adler-32 would cost a
  // fifth of the decode again.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    state.error = "image too large (" + std::to_string(width) + " x " + std::to_string(height) +
                  ", limit " + std::to_string(kMaxImageSide) + ")";
    return false;
  }
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  requestRgba8(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    state.error = "unsupported pixel layout";
    return false;
  }
  // Interlaced pictures hold every row in each pass: they are decoded whole and cut.
  if (!region.whole() && !interlaced) {
    readRegion(png, state, region, width, height);
    state.regionDone = true;
    return true;
  }
  state.image.width = static_cast<int>(width);
  state.image.height = static_cast<int>(height);
  state.image.pixels.resize(static_cast<std::size_t>(width) * height);
  auto* bytes = reinterpret_cast<png_bytep>(state.image.pixels.data());
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    state.rows[y] = bytes + static_cast<std::size_t>(y) * width * 4;
  }
  png_read_image(png, state.rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

namespace {

// The region of a whole picture, transparent outside it.
Image cut(const Image& whole, const Region& region) {
  Image part;
  part.width = region.width;
  part.height = region.height;
  part.pixels.assign(static_cast<std::size_t>(region.width) * region.height, 0u);
  for (int y = std::max(region.y, 0); y < std::min(region.y + region.height, whole.height); ++y) {
    for (int x = std::max(region.x, 0); x < std::min(region.x + region.width, whole.width); ++x) {
      part.at(x - region.x, y - region.y) = whole.at(x, y);
    }
  }
  return part;
}

bool decodeWith(std::span<const std::uint8_t> bytes, const Region& region, Image& out,
                std::string& reason) {
  out = Image{};
  if (bytes.empty()) {
    reason = "empty file";
    return false;
  }
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    reason = bytes.size() < 8 && png_sig_cmp(bytes.data(), 0, bytes.size()) == 0 ? "truncated data"
                                                                                 : "not a PNG file";
    return false;
  }
  DecodeState state;
  state.bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
    reason = "out of memory";
    return false;
  }
  const bool ok = runDecode(png, info, state, region);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    reason = state.error.empty() ? "decode error" : state.error;
    return false;
  }
  out = std::move(state.image);
  if (state.regionDone) return true;
  PngRowConverter::premultiply(reinterpret_cast<const std::uint8_t*>(out.pixels.data()),
                               out.pixels.data(), out.pixels.size());
  if (!region.whole()) out = cut(out, region);
  return true;
}

}  // namespace

bool PngDecoder::decode(std::span<const std::uint8_t> bytes, Image& out, std::string& reason) {
#if VELLAMOOR_FAST_PNG
  switch (PngFastDecoder::decode(bytes, out, reason)) {
    case PngFastDecoder::Verdict::Decoded:
      return true;
    case PngFastDecoder::Verdict::Refused:
      return false;
    case PngFastDecoder::Verdict::Unusual:
      break;
  }
#endif
  return decodeLibpng(bytes, out, reason);
}

bool PngDecoder::decodeLibpng(std::span<const std::uint8_t> bytes, Image& out,
                              std::string& reason) {
  return decodeWith(bytes, Region{}, out, reason);
}

bool PngDecoder::decodeRegion(std::span<const std::uint8_t> bytes, int x, int y, int width,
                              int height, Image& out, std::string& reason) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    out = Image{};
    reason = "empty or too large region";
    return false;
  }
  return decodeWith(bytes, Region{x, y, width, height}, out, reason);
}

void PngDecoder::fromStraightRgba(std::span<const std::uint8_t> rgba, int width, int height,
                                  Image& out) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  ENGINE_ASSERT(width > 0 && height > 0 && rgba.size() >= count * 4, "pixels of the stated size");
  if (width <= 0 || height <= 0 || rgba.size() < count * 4) {
    out = Image{};
    return;
  }
  out.width = width;
  out.height = height;
  out.pixels.resize(count);
  PngRowConverter::premultiply(rgba.data(), out.pixels.data(), count);
}

}  // namespace engine
