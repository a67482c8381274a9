/*
 * Checks the decoder for pictures stored as base64 text in a property list. The helpers build its
 * input in the opposite direction: compress packs bytes as gzip or zlib and base64 turns the
 * result into text. The decoder must give back the original bytes, or fail with a single log line
 * that names the file.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "LogCapture.h"
#include "particles/EmbeddedTexture.h"

using engine::EmbeddedTexture;
using engine::testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

namespace {

const Bytes kPngStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5, 6, 7, 8, 9};

std::string base64(const Bytes& in) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    const std::uint32_t n = (in[i] << 16) | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                            (i + 2 < in.size() ? in[i + 2] : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    // A last group of one or two bytes is padded: the 17 bytes of kPngStart leave two, which give
    // three digits and one '='.
    out += i + 1 < in.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? digits[n & 63] : '=';
  }
  return out;
}

// windowBits 15 + 16 writes gzip, 15 writes zlib.
Bytes compress(const Bytes& in, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound covers the worst case, so the single Z_FINISH call below can complete the stream.
  Bytes out(deflateBound(&zs, in.size()) + 32);
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = uInt(in.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

}  // namespace

TEST(EmbeddedTexture, GunzipsBase64Text) {
  std::string text = base64(compress(kPngStart, 15 + 16));
  text.insert(10, "\n  ");  // designers wrap long lines
  EXPECT_EQ(EmbeddedTexture::decode(text, "a.plist"), kPngStart);
}

TEST(EmbeddedTexture, AcceptsZlibAndUncompressedBytes) {
  EXPECT_EQ(EmbeddedTexture::decode(base64(compress(kPngStart, 15)), "a.plist"), kPngStart);
  EXPECT_EQ(EmbeddedTexture::decode(base64(kPngStart), "a.plist"), kPngStart);
}

TEST(EmbeddedTexture, RejectsBrokenDataWithOneLogLine) {
  const Bytes gz = compress(kPngStart, 15 + 16);
  // Compresses to a short text but unpacks to 1024 bytes over the limit, so the decoder has to
  // bound its output, not just its input.
  Bytes bomb(EmbeddedTexture::kMaxBytes + 1024, 0);
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not base64", "!!!!"},
      {"data after padding", "QQ==QQ"},
      {"one dangling digit", "QUJDR"},
      {"truncated gzip", base64(Bytes(gz.begin(), gz.begin() + gz.size() / 2))},
      {"corrupt gzip", base64(Bytes{0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3, 0xff, 0xff, 0xff})},
      {"decompression bomb", base64(compress(bomb, 15 + 16))},
  };
  for (const Case& tc : cases) {
    // A fresh capture per case keeps lines of earlier cases out of the count.
    LogCapture log;
    EXPECT_FALSE(EmbeddedTexture::decode(tc.text, "a.plist")) << tc.what;
    ASSERT_EQ(log.lines().size(), 1u) << tc.what;
    EXPECT_NE(log.lines()[0].find("a.plist"), std::string::npos) << tc.what;
  }
}
