#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Walks the chunks of a PNG file: checks the signature, every length and checksum, the header's
// fields and the chunk order, and collects what the fast decoder needs (header, palette with its
// transparency, compressed pixel data). Pictures outside the common kinds are only recognised,
// so that the caller can hand them to the general decoder.
class PngChunkReader {
 public:
  enum class Verdict { Read, Refused, Unusual };

  struct Header {
    std::uint32_t width = 0, height = 0;
    std::uint8_t bitDepth = 0, colorType = 0, interlace = 0;
  };

  // Unusual: valid so far but not a kind read here (interlaced, 16-bit, colour key, odd chunks).
  // Refused: reason holds why ("truncated data", "bad chunk checksum", …).
  Verdict read(std::span<const std::uint8_t> bytes, std::string& reason);

  const Header& header() const { return header_; }
  // Palette pictures: the 256 entries as straight RGBA (missing entries opaque black, as the
  // general decoder gives them).
  const std::array<std::uint8_t, 256 * 4>& palette() const { return palette_; }
  // The zlib stream: the one IDAT chunk's bytes, or all of them joined into scratch.
  std::span<const std::uint8_t> compressed() const { return compressed_; }
  // Bytes of one unfiltered row, without its filter byte.
  std::size_t rowBytes() const;
  // Bytes per complete pixel, at least 1 (what the row filters step back by).
  std::size_t pixelBytes() const;

  // Where several IDAT chunks are joined; reused from one read to the next.
  std::vector<std::uint8_t> scratch;

 private:
  Verdict readHeader(std::span<const std::uint8_t> data, std::string& reason);
  Verdict readPalette(std::span<const std::uint8_t> data, std::string& reason);
  Verdict readTransparency(std::span<const std::uint8_t> data);

  Header header_;
  std::array<std::uint8_t, 256 * 4> palette_{};
  int paletteSize_ = -1;  // -1: no PLTE seen
  bool haveTransparency_ = false;
  std::span<const std::uint8_t> compressed_;
};

}  // namespace engine
