/*
 * Walks a PNG in a single pass, checking each chunk's bounds, type and checksum before its content
 * is used. The header must come first, because the palette and transparency steps judge their data
 * by its colour type and depth. Any step may end the walk: Refused sets reason, while Unusual
 * leaves it alone and hands the picture to the general decoder. The results stay in the members
 * until the next read, and the compressed data may be a view into the caller's bytes, which must
 * outlive its use.
 */
#include "platform/PngChunkReader.h"

#include <libdeflate.h>

#include <cstring>

#include "core/Image.h"

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

// Packs a four-letter name the way the file stores it, so chunk types compare as integers; the
// array's fifth element is the terminating zero and is not read.
std::uint32_t typeOf(const char (&name)[5]) {
  return bigEndian32(reinterpret_cast<const std::uint8_t*>(name));
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool validType(const std::uint8_t* type) {
  return isLetter(type[0]) && isLetter(type[1]) && isLetter(type[2]) && isLetter(type[3]);
}

bool checksumMatches(const std::uint8_t* typeAndData, std::size_t length, std::uint32_t stored) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Mutated files would almost never get past the checksums otherwise (the general decoder is
  // told the same in this build).
  (void)typeAndData, (void)length, (void)stored;
  return true;
#else
  // The stored CRC covers the four type bytes and the data but not the length field, hence length
  // + 4.
  return libdeflate_crc32(0, typeAndData, length + 4) == stored;
#endif
}

// Colour type and depth pairs a PNG may hold.
bool validDepth(std::uint8_t colorType, std::uint8_t depth) {
  switch (colorType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// What the row converter takes: 8-bit gray, RGB, gray+alpha, RGBA and every palette depth,
// not interlaced.
bool handledHere(const PngChunkReader::Header& h) {
  if (h.interlace != 0) return false;
  // Gray of 1, 2 or 4 bits and all 16-bit pictures pass validDepth but stop here and become
  // Unusual.
  return h.colorType == 3 || h.bitDepth == 8;
}

std::size_t channelsOf(std::uint8_t colorType) {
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

std::size_t PngChunkReader::rowBytes() const {
  const std::size_t bits =
      std::size_t(header_.width) * channelsOf(header_.colorType) * header_.bitDepth;
  // Rounds up to whole bytes, since rows start on a byte boundary: 5 palette pixels of 2 bits are
  // 10 bits, (10 + 7) / 8 = 2 bytes.
  return (bits + 7) / 8;
}

std::size_t PngChunkReader::pixelBytes() const {
  const std::size_t bits = channelsOf(header_.colorType) * header_.bitDepth;
  // Pixels smaller than a byte count as 1: a 4-bit palette index gives 1, 8-bit RGBA gives 32 / 8
  // = 4.
  return bits < 8 ? 1 : bits / 8;
}

PngChunkReader::Verdict PngChunkReader::readHeader(std::span<const std::uint8_t> data,
                                                   std::string& reason) {
  if (data.size() != 13) {
    reason = "bad image header";
    return Verdict::Refused;
  }
  header_.width = bigEndian32(data.data());
  header_.height = bigEndian32(data.data() + 4);
  header_.bitDepth = data[8];
  header_.colorType = data[9];
  header_.interlace = data[12];
  const Header& h = header_;
  // Bytes 10 and 11 are the compression and filter methods, for which PNG defines only 0. Zero
  // sides are caught here, so they are not reported as too large.
  if (h.width == 0 || h.height == 0 || h.width > kMaxChunkLength || h.height > kMaxChunkLength ||
      !validDepth(h.colorType, h.bitDepth) || data[10] != 0 || data[11] != 0 || h.interlace > 1) {
    reason = "bad image header";
    return Verdict::Refused;
  }
  // Tested before handledHere, so an oversized picture is Refused even when its kind would be
  // Unusual.
  if (h.width > std::uint32_t(kMaxImageSide) || h.height > std::uint32_t(kMaxImageSide)) {
    reason = "image too large (" + std::to_string(h.width) + " x " + std::to_string(h.height) +
             ", limit " + std::to_string(kMaxImageSide) + ")";
    return Verdict::Refused;
  }
  return handledHere(h) ? Verdict::Read : Verdict::Unusual;
}

PngChunkReader::Verdict PngChunkReader::readPalette(std::span<const std::uint8_t> data,
                                                    std::string& reason) {
  // A suggested palette beside true colour, a second one or one too long for the depth is left
  // to the general decoder.
  const std::size_t entries = data.size() / 3;
  // The depth limits the entries an index can reach: at 2 bits at most 4, so a chunk of 15 bytes
  // (5 entries) is Unusual.
  if (header_.colorType != 3 || paletteSize_ >= 0 || data.size() % 3 != 0 || entries == 0 ||
      entries > (std::size_t(1) << header_.bitDepth)) {
    return Verdict::Unusual;
  }
  (void)reason;
  paletteSize_ = static_cast<int>(entries);
  // All 256 entries are written, so nothing of an earlier picture's palette remains and any 8-bit
  // index finds a defined colour.
  for (std::size_t i = 0; i < 256; ++i) {
    std::uint8_t* entry = palette_.data() + 4 * i;
    const bool known = i < entries;
    entry[0] = known ? data[3 * i] : 0;
    entry[1] = known ? data[3 * i + 1] : 0;
    entry[2] = known ? data[3 * i + 2] : 0;
    entry[3] = 255;
  }
  return Verdict::Read;
}

PngChunkReader::Verdict PngChunkReader::readTransparency(std::span<const std::uint8_t> data) {
  // Colour keys (gray and RGB) and anything out of place go to the general decoder.
  if (header_.colorType != 3 || paletteSize_ < 0 || haveTransparency_ || data.empty() ||
      data.size() > std::size_t(paletteSize_)) {
    return Verdict::Unusual;
  }
  haveTransparency_ = true;
  // The chunk may be shorter than the palette; entries past its end keep the alpha of 255 that
  // readPalette gave them.
  for (std::size_t i = 0; i < data.size(); ++i) palette_[4 * i + 3] = data[i];
  return Verdict::Read;
}

PngChunkReader::Verdict PngChunkReader::read(std::span<const std::uint8_t> bytes,
                                             std::string& reason) {
  // A reader can be used again, so state from the previous picture goes first; a leftover
  // paletteSize_ would make the next palette look like a second one.
  header_ = Header{};
  paletteSize_ = -1;
  haveTransparency_ = false;
  compressed_ = {};
  scratch.clear();
  if (bytes.empty()) {
    reason = "empty file";
    return Verdict::Refused;
  }
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    // A short file that matches the signature as far as it goes counts as cut off: 137, 'P', 'N'
    // alone gives "truncated data".
    reason = bytes.size() < 8 && std::memcmp(bytes.data(), kSignature, bytes.size()) == 0
                 ? "truncated data"
                 : "not a PNG file";
    return Verdict::Refused;
  }
  enum class Idat { None, Running, Ended } idat = Idat::None;
  int idatChunks = 0;
  std::size_t at = 8;
  for (bool first = true;; first = false) {
    // Even an empty chunk takes 12 bytes: length, type and checksum, 4 each. Since at never passes
    // the end, the subtraction cannot wrap; running out before IEND is an error.
    if (bytes.size() - at < 12) {
      reason = "truncated data";
      return Verdict::Refused;
    }
    const std::uint32_t length = bigEndian32(bytes.data() + at);
    const std::uint8_t* type = bytes.data() + at + 4;
    // Comparing with what is left, rather than adding length to at, avoids overflow; the check
    // above keeps the right side from going below zero.
    if (length > kMaxChunkLength || length > bytes.size() - at - 12) {
      reason = "truncated data";
      return Verdict::Refused;
    }
    if (!validType(type)) {
      reason = "bad chunk type";
      return Verdict::Refused;
    }
    const std::span<const std::uint8_t> data(type + 4, length);
    if (!checksumMatches(type, length, bigEndian32(type + 4 + length))) {
      reason = "bad chunk checksum";
      return Verdict::Refused;
    }
    at += std::size_t(length) + 12;
    const std::uint32_t name = bigEndian32(type);
    // One comparison catches both faults: a first chunk that is not IHDR, and an IHDR anywhere
    // later.
    if (first != (name == typeOf("IHDR"))) {
      reason = first ? "missing image header" : "second image header";
      return Verdict::Refused;
    }
    // Any other chunk closes the run of IDATs, so a later IDAT is seen as split pixel data.
    if (idat == Idat::Running && name != typeOf("IDAT")) idat = Idat::Ended;
    Verdict verdict = Verdict::Read;
    if (name == typeOf("IHDR")) {
      verdict = readHeader(data, reason);
    } else if (name == typeOf("IDAT")) {
      // Split pixel data and a palette picture without a palette go to the general decoder.
      if (idat == Idat::Ended || (header_.colorType == 3 && paletteSize_ < 0)) {
        return Verdict::Unusual;
      }
      idat = Idat::Running;
      // A single IDAT is used in place without a copy. The second one first copies the earlier
      // data into scratch, then it and each later chunk are appended.
      if (++idatChunks == 2) scratch.assign(compressed_.begin(), compressed_.end());
      if (idatChunks >= 2) scratch.insert(scratch.end(), data.begin(), data.end());
      // Taken again after every append, because growing scratch may move its storage and leave the
      // old view dangling.
      compressed_ = idatChunks >= 2 ? std::span<const std::uint8_t>(scratch) : data;
    } else if (name == typeOf("IEND")) {
      if (idat == Idat::None) {
        reason = "no image data";
        return Verdict::Refused;
      }
      return Verdict::Read;  // anything after IEND is not part of the picture
    } else if (idat != Idat::None && (name == typeOf("PLTE") || name == typeOf("tRNS"))) {
      verdict = Verdict::Unusual;
    } else if (name == typeOf("PLTE")) {
      verdict = readPalette(data, reason);
    } else if (name == typeOf("tRNS")) {
      verdict = readTransparency(data);
    } else if (!(type[0] & 0x20)) {
      // Bit 0x20 makes a letter lower case, which in the first letter marks a chunk as optional;
      // those are skipped once their checksum is verified.
      verdict = Verdict::Unusual;  // a critical chunk this reader does not know
    }
    if (verdict != Verdict::Read) return verdict;
  }
}

}  // namespace engine
