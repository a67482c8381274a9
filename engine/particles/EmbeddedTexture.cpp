/*
 * Turns base64 text into the bytes of an image file. decode first undoes the base64, then looks at
 * the leading bytes to choose between gzip, zlib and plain data, and inflates when needed. A
 * failure at either step becomes a reason text, which decode logs once before returning nullopt.
 */
#include "particles/EmbeddedTexture.h"

#include <zlib.h>

#include "core/Log.h"

namespace engine {
namespace {

// Accepts both the standard alphabet and the URL form, which uses '-' and '_'.
int base64Digit(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+' || ch == '-') return 62;
  if (ch == '/' || ch == '_') return 63;
  return -1;
}

bool isSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// Decodes base64, skipping whitespace; padding is optional.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  bool padded = false;
  for (char ch : text) {
    if (isSpace(ch)) continue;
    if (ch == '=') {
      padded = true;
      continue;
    }
    const int digit = base64Digit(ch);
    // Nothing but whitespace and more padding may follow a '=', so joined texts such as "QQ==QQ"
    // are refused.
    if (digit < 0 || padded) return std::nullopt;
    bits = (bits << 6) | std::uint32_t(digit);
    // Four digits make 24 bits, or three bytes: "TWFu" has the digits 19, 22, 5 and 46 and yields
    // "Man".
    if (++count == 4) {
      out.push_back(std::uint8_t(bits >> 16));
      out.push_back(std::uint8_t(bits >> 8));
      out.push_back(std::uint8_t(bits));
      bits = 0;
      count = 0;
    }
  }
  // A single leftover digit has six bits, too few for a byte. Two hold 12 bits, so the low 4 are
  // dropped ("TQ" gives 1232 >> 4 = 77, "M"); three hold 18, so the low 2 are dropped.
  if (count == 1) return std::nullopt;
  if (count == 2) out.push_back(std::uint8_t(bits >> 4));
  if (count == 3) {
    out.push_back(std::uint8_t(bits >> 10));
    out.push_back(std::uint8_t(bits >> 2));
  }
  return out;
}

// Inflates a gzip (windowBits 16 + 15) or zlib (15) stream.
std::optional<std::vector<std::uint8_t>> inflateAll(const std::vector<std::uint8_t>& in,
                                                    int windowBits, std::string& reason) {
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) {
    reason = "inflate could not start";
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  std::uint8_t chunk[16384];
  while (rc != Z_STREAM_END) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    // Checked after every chunk, so the output passes the limit by at most 16384 bytes before
    // inflation stops.
    if (out.size() > EmbeddedTexture::kMaxBytes) {
      rc = Z_MEM_ERROR;
      reason = "inflated image is too large";
      break;
    }
    // With the input used up and room left in the chunk, the stream was cut short. A full chunk
    // may mean that more output is waiting, so the loop runs again.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_BUF_ERROR;
      break;
    }
  }
  // Reached from every exit of the loop, so zlib's internal state is freed on failure too.
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    // Keeps the more exact text about the size limit when that was the cause.
    if (reason.empty()) reason = "compressed data is truncated or corrupt";
    return std::nullopt;
  }
  return out;
}

bool isGzip(const std::vector<std::uint8_t>& b) {
  return b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b;
}

bool isZlib(const std::vector<std::uint8_t>& b) {
  // The low four bits name the deflate method, and the first two bytes as a big-endian number must
  // divide by 31: 78 9C is 30876, or 31 * 996. A PNG starts with 89, whose low bits are 9, so it
  // is not mistaken for zlib.
  return b.size() >= 2 && (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EmbeddedTexture::decode(std::string_view base64,
                                                                 const std::string& fileName) {
  std::optional<std::vector<std::uint8_t>> bytes = fromBase64(base64);
  std::string reason;
  if (!bytes) {
    reason = "textureImageData is not base64";
  } else if (bytes->empty()) {
    reason = "textureImageData is empty";
  } else if (isGzip(*bytes)) {
    bytes = inflateAll(*bytes, 16 + MAX_WBITS, reason);
  } else if (isZlib(*bytes)) {
    bytes = inflateAll(*bytes, MAX_WBITS, reason);
  } else if (bytes->size() > kMaxBytes) {
    reason = "embedded image is too large";
  }
  // The reason text is the only failure signal here, so a branch that fails must set it;
  // inflateAll does so before each nullopt.
  if (!reason.empty()) {
    engine::log("Particles: cannot use the embedded image of \"%s\": %s", fileName.c_str(),
                reason.c_str());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
