/*
 * Decodes a PNG through buffers that each thread keeps between calls. PngChunkReader supplies the
 * header, palette and joined compressed data, inflate expands them into filtered rows, and
 * unfilterAndConvert restores each row and writes its pixels into the Image. Rows go from top to
 * bottom because a filter may refer to the restored row above. A reader verdict of Refused or
 * Unusual ends the call early; a later failure empties the Image and gives Refused.
 */
#include "platform/PngFastDecoder.h"

#include <libdeflate.h>

#include <memory>
#include <vector>

#include "platform/PngChunkReader.h"
#include "platform/PngRowConverter.h"
#include "platform/PngUnfilter.h"

namespace engine {

namespace {

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// What one thread reuses from picture to picture: the inflater, the joined chunks and the
// inflated rows, so a scene's pictures do not each map and fault in fresh pages.
struct Scratch {
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater{
      libdeflate_alloc_decompressor()};
  PngChunkReader reader;
  std::unique_ptr<std::uint8_t[]> rows;
  std::size_t capacity = 0;
  std::vector<std::uint8_t> zeros;  // the row above the first one

  // Growing discards the old contents, so ask for the full size once per picture. The pointer
  // holds until the next growth or trim.
  std::uint8_t* rowsOf(std::size_t size) {
    if (size > capacity) {
      rows.reset(new std::uint8_t[size]);  // left uninitialised: the inflater fills it all
      capacity = size;
    }
    return rows.get();
  }
  // Beyond this the buffers go after each picture instead of being kept for the next.
  static constexpr std::size_t kKeep = std::size_t(16) << 20;
  void trim() {
    if (capacity > kKeep) rows.reset(), capacity = 0;
    if (reader.scratch.capacity() > kKeep) reader.scratch = {};
  }
};

// One Scratch per thread, so concurrent decodes need no lock.
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

bool inflate(libdeflate_decompressor* inflater, std::span<const std::uint8_t> in, std::uint8_t* out,
             std::size_t size, std::string& reason) {
  if (!inflater) {
    reason = "out of memory";
    return false;
  }
  // With a null actual-size pointer libdeflate succeeds only if the output is filled exactly.
  // Success therefore means that no uninitialised byte of the buffer is left to read.
  switch (libdeflate_zlib_decompress(inflater, in.data(), in.size(), out, size, nullptr)) {
    case LIBDEFLATE_SUCCESS:
      return true;
    case LIBDEFLATE_SHORT_OUTPUT:
      reason = "not enough image data";
      return false;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      reason = "too much image data";
      return false;
    default:
      reason = "bad compressed data";
      return false;
  }
}

bool unfilterAndConvert(const PngChunkReader& reader, std::uint8_t* rows, const std::uint8_t* zeros,
                        Image& out, std::string& reason) {
  const PngChunkReader::Header& h = reader.header();
  const PngRowConverter converter(h.colorType, h.bitDepth, reader.palette());
  const std::size_t length = reader.rowBytes(), pixelBytes = reader.pixelBytes();
  const std::uint8_t* prior = zeros;
  for (std::uint32_t y = 0; y < h.height; ++y) {
    // Each inflated row is its filter byte plus length bytes: for 10 RGB pixels length is 30, so
    // row 2 starts at byte 62.
    std::uint8_t* row = rows + y * (length + 1);
    if (!PngUnfilter::apply(row[0], row + 1, prior, length, pixelBytes)) {
      reason = "bad row filter";
      return false;
    }
    converter.convert(row + 1, out.pixels.data() + std::size_t(y) * h.width, h.width);
    // Points past the filter byte, at bytes already restored in place, which is what the next
    // row's filter needs.
    prior = row + 1;
  }
  return true;
}

}  // namespace

PngFastDecoder::Verdict PngFastDecoder::decode(std::span<const std::uint8_t> bytes, Image& out,
                                               std::string& reason) {
  out = Image{};
  Scratch& s = scratch();
  switch (s.reader.read(bytes, reason)) {
    case PngChunkReader::Verdict::Refused:
      return Verdict::Refused;
    case PngChunkReader::Verdict::Unusual:
      return Verdict::Unusual;
    case PngChunkReader::Verdict::Read:
      break;
  }
  const PngChunkReader::Header& h = s.reader.header();
  const std::size_t length = s.reader.rowBytes();
  std::uint8_t* rows = s.rowsOf((length + 1) * h.height);
  bool ok = inflate(s.inflater.get(), s.reader.compressed(), rows, (length + 1) * h.height, reason);
  if (ok) {
    s.zeros.assign(length, 0);
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.pixels.resize(std::size_t(h.width) * h.height);
    ok = unfilterAndConvert(s.reader, rows, s.zeros.data(), out, reason);
  }
  // Must come after the last use of rows and of the reader's data, as it may release both buffers.
  s.trim();
  if (!ok) out = Image{};
  return ok ? Verdict::Decoded : Verdict::Refused;
}

}  // namespace engine
