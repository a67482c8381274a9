/*
 * Writes a PNG file in memory from a plain description, filtering rows as asked and adding faults
 * on request. The signature and header come first, then the optional palette and transparency
 * chunks. The rows are filtered into one stream, lengthened or cut if wanted, compressed, and
 * split into IDAT chunks before IEND and any trailing bytes. Sizes and values are not validated,
 * so a test can describe a picture that a decoder must refuse.
 */
#include "FilteredPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace fixtures {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The length field counts the data alone, while the checksum covers type and data, so start is
// taken after the length is written. Flipping the lowest bit makes the checksum differ from the
// right one whatever its value.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
           std::size_t size, bool breakChecksum = false) {
  put32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const auto crc = ::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc) ^ (breakChecksum ? 1u : 0u));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  chunk(out, type, data.data(), data.size());
}

// Gray (0) and palette (3) have one channel per pixel, and unknown types fall into the same case.
std::size_t channels(std::uint8_t colorType) {
  return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the distances are 5, 5 and 0, so c is chosen. Decoders use the same tie order, so changing it
// would garble rows.
int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The filter's difference for byte i of row, given the unfiltered prior row.
std::uint8_t filtered(std::uint8_t filter, const std::uint8_t* row, const std::uint8_t* prior,
                      std::size_t i, std::size_t bpp) {
  // The first pixel has no left neighbour, so a and c count as 0 there. The differences below wrap
  // modulo 256: 3 - 5 is stored as 254.
  const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
  switch (filter) {
    case 1:
      return std::uint8_t(row[i] - a);
    case 2:
      return std::uint8_t(row[i] - b);
    case 3:
      return std::uint8_t(row[i] - (a + b) / 2);
    case 4:
      return std::uint8_t(row[i] - paeth(a, b, c));
    // An unknown filter leaves the bytes alone, but its number is still written before the row,
    // which is how a bad filter gets into a file.
    default:
      return row[i];
  }
}

}  // namespace

std::size_t FilteredPng::rowBytes() const {
  // Rounds up to whole bytes: 17 palette pixels of 4 bits are 68 bits, so 9 bytes.
  return (std::size_t(width) * channels(colorType) * bitDepth + 7) / 8;
}

std::vector<std::uint8_t> FilteredPng::bytes() const {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {bitDepth, colorType, 0, 0, interlace});
  chunk(out, "IHDR", header);
  if (!palette.empty()) chunk(out, "PLTE", palette);
  if (!trns.empty()) chunk(out, "tRNS", trns);
  const std::size_t stride = rowBytes();
  // Filters look back whole bytes, at least one: 2-bit palette pixels give 2 / 8 = 0, raised to 1.
  const std::size_t bpp = std::max<std::size_t>(1, channels(colorType) * bitDepth / 8);
  const std::vector<std::uint8_t> zeros(stride, 0);
  std::vector<std::uint8_t> stream;
  // Stops at the last complete row in rows, so cleared rows give an empty stream under a header
  // that still states the height. With width 0 the stride is 0 and each line adds just its filter
  // byte.
  for (std::size_t y = 0; y < height && (y + 1) * stride <= rows.size(); ++y) {
    const std::uint8_t filter = filters.empty() ? 0 : filters[y % filters.size()];
    const std::uint8_t* row = rows.data() + y * stride;
    const std::uint8_t* prior = y == 0 ? zeros.data() : row - stride;
    stream.push_back(filter);
    for (std::size_t i = 0; i < stride; ++i) stream.push_back(filtered(filter, row, prior, i, bpp));
  }
  if (inflatedExtra > 0) stream.insert(stream.end(), std::size_t(inflatedExtra), 0);
  if (inflatedExtra < 0)
    stream.resize(stream.size() - std::min(stream.size(), std::size_t(-inflatedExtra)));
  uLongf size = ::compressBound(static_cast<uLong>(stream.size()));
  std::vector<std::uint8_t> compressed(size);
  ::compress(compressed.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
  compressed.resize(size);
  // Even empty input compresses to a few bytes, so the step cannot be 0 and the loop ends.
  const std::size_t piece = idatPiece == 0 ? compressed.size() : idatPiece;
  for (std::size_t at = 0; at < compressed.size(); at += piece) {
    chunk(out, "IDAT", compressed.data() + at, std::min(piece, compressed.size() - at),
          breakIdatChecksum);
  }
  chunk(out, "IEND", {});
  out.insert(out.end(), afterEnd.begin(), afterEnd.end());
  return out;
}

}  // namespace fixtures
