/*
 * Writes a small PNG file in memory from a description of header fields, palette, transparency and
 * packed rows. Each row gets the filter byte for "none", the whole is compressed into a single
 * IDAT chunk, and the checksums are always right. Header values are passed on unchecked, so a test
 * can state sizes or depths that a decoder must refuse.
 */
#include "PlatformFixtures.h"

#include <zlib.h>

namespace fixtures {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  // The length leaves out the type, while the checksum below includes it.
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<std::uint32_t>(
                 ::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

int channels(std::uint8_t colorType) {
  switch (colorType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

std::vector<std::uint8_t> RawPng::bytes() const {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});
  chunk(out, "IHDR", header);
  if (!palette.empty()) chunk(out, "PLTE", palette);
  if (!trns.empty()) chunk(out, "tRNS", trns);
  // Rows are padded to whole bytes: 4 pixels of 2 bits give (8 + 7) / 8 = 1.
  const std::size_t stride = (std::size_t(width) * channels(colorType) * bitDepth + 7) / 8;
  std::vector<std::uint8_t> filtered;
  // The number of rows follows from the data, not from height, so empty rows can go with a huge
  // header. The data must be a whole number of rows, since a full stride is copied each time.
  for (std::size_t y = 0; y * stride < rows.size(); ++y) {
    filtered.push_back(0);
    filtered.insert(filtered.end(), rows.begin() + y * stride, rows.begin() + (y + 1) * stride);
  }
  uLongf size = ::compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> compressed(size);
  ::compress(compressed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()));
  compressed.resize(size);
  chunk(out, "IDAT", compressed);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace fixtures
