/*
 * Checks that PNG bytes become rows of premultiplied ARGB pixels and that bad input is refused
 * with a reason. Most tests build a file from a RawPng, pass it through one of two helpers, one
 * expecting success and one refusal, and compare pixels or the reason text. The region test uses
 * the encoder to make its file, so it also relies on encoding being lossless. The last test feeds
 * the row converter directly, without a file.
 */
#include <gtest/gtest.h>

#include "PlatformFixtures.h"
#include "platform/PngDecoder.h"
#include "platform/PngEncoder.h"
#include "platform/PngRowConverter.h"

using engine::Image;
using engine::PngDecoder;
using fixtures::RawPng;

namespace {

Image decodeOrFail(const std::vector<std::uint8_t>& bytes) {
  Image image;
  std::string reason;
  EXPECT_TRUE(PngDecoder::decode(bytes, image, reason)) << reason;
  return image;
}

// Also checks that a refused file leaves the image empty, so callers of this helper need not test
// that again.
std::string refusal(const std::vector<std::uint8_t>& bytes) {
  Image image;
  std::string reason;
  EXPECT_FALSE(PngDecoder::decode(bytes, image, reason));
  EXPECT_TRUE(image.empty());
  return reason;
}

}  // namespace

TEST(PngDecoder, RgbaIsPremultipliedWithRounding) {
  RawPng png;
  png.width = 4;
  png.rows = {255, 255, 255, 255,  // opaque white
              200, 100, 50,  128,  // half covered
              255, 0,   10,  0,    // fully transparent: colour is dropped
              3,   254, 77,  1};
  const Image image = decodeOrFail(png.bytes());
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 1);
  EXPECT_EQ(image.at(0, 0), Image::argb(255, 255, 255, 255));
  // round(200·128/255) = 100, round(100·128/255) = 50, round(50·128/255) = 25
  EXPECT_EQ(image.at(1, 0), Image::argb(128, 100, 50, 25));
  // With alpha 0 the whole pixel must be 0, so 255 and 10 leave no trace.
  EXPECT_EQ(image.at(2, 0), 0u);
  // At alpha 1 a channel can end only as 0 or 1: 254/255 rounds to 1, while 3/255 and 77/255 round
  // to 0.
  EXPECT_EQ(image.at(3, 0), Image::argb(1, 0, 1, 0));
}

TEST(PngDecoder, RowsRunFromTheTopDown) {
  RawPng png;
  png.height = 2;
  png.colorType = 2;
  png.rows = {255, 0, 0, 0, 0, 255};
  const Image image = decodeOrFail(png.bytes());
  EXPECT_EQ(image.at(0, 0), Image::argb(255, 255, 0, 0));
  EXPECT_EQ(image.at(0, 1), Image::argb(255, 0, 0, 255));
}

// The nested braces in the cases fill RawPng in field order: width, height, depth, colour type,
// palette, trns, rows. The label becomes part of the test name, so it must be unique and use only
// letters, digits and underscores.
struct ColourCase {
  const char* label;
  RawPng png;
  std::vector<std::uint32_t> expected;
};

class PngDecoderColours : public testing::TestWithParam<ColourCase> {};

TEST_P(PngDecoderColours, ExpandToPremultipliedArgb) {
  const Image image = decodeOrFail(GetParam().png.bytes());
  EXPECT_EQ(image.pixels, GetParam().expected);
}

// Packed samples run from the high bits down, so 0b01000100 at 2 bits is the indices 1, 0, 1, 0. A
// palette's trns gives one alpha per entry, and entries past its end are opaque. For gray, trns is
// one 16-bit sample: {0, 7} makes gray 7 clear and leaves gray 8 alone. Samples of 16 bits keep
// their high byte, so 200, 9 counts as 200 and then premultiplies to 100 at alpha 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngDecoderColours,
    testing::Values(
        ColourCase{"palette_with_trns",
                   {3, 1, 8, 3, {10, 20, 30, 200, 100, 0, 0, 0, 255}, {255, 0}, {0, 1, 2}},
                   {Image::argb(255, 10, 20, 30), 0u, Image::argb(255, 0, 0, 255)}},
        ColourCase{"palette_2bit",
                   {4, 1, 2, 3, {0, 0, 0, 255, 255, 255}, {}, {0b01000100}},
                   {Image::argb(255, 255, 255, 255), Image::argb(255, 0, 0, 0),
                    Image::argb(255, 255, 255, 255), Image::argb(255, 0, 0, 0)}},
        ColourCase{"gray8",
                   {2, 1, 8, 0, {}, {}, {0, 128}},
                   {Image::argb(255, 0, 0, 0), Image::argb(255, 128, 128, 128)}},
        ColourCase{"gray1",
                   {8, 1, 1, 0, {}, {}, {0b10000001}},
                   {Image::argb(255, 255, 255, 255), 0xff000000u, 0xff000000u, 0xff000000u,
                    0xff000000u, 0xff000000u, 0xff000000u, Image::argb(255, 255, 255, 255)}},
        ColourCase{"gray_trns", {2, 1, 8, 0, {}, {0, 7}, {7, 8}}, {0u, Image::argb(255, 8, 8, 8)}},
        ColourCase{
            "gray_alpha", {1, 1, 8, 4, {}, {}, {200, 128}}, {Image::argb(128, 100, 100, 100)}},
        ColourCase{"rgb16_takes_high_bytes",
                   {1, 1, 16, 2, {}, {}, {0x12, 0xff, 0x80, 0x00, 0xff, 0x01}},
                   {Image::argb(255, 0x12, 0x80, 0xff)}},
        ColourCase{"rgba16",
                   {1, 1, 16, 6, {}, {}, {200, 9, 100, 9, 50, 9, 128, 9}},
                   {Image::argb(128, 100, 50, 25)}},
        ColourCase{
            "gray16", {1, 1, 16, 0, {}, {}, {0x40, 0x00}}, {Image::argb(255, 0x40, 0x40, 0x40)}}),
    [](const testing::TestParamInfo<ColourCase>& info) { return info.param.label; });

TEST(PngDecoder, HeaderLargerThanTheLimitIsRefusedBeforeDecoding) {
  // One side just over the limit, the other side far over it, then both. Pixels for the last would
  // take 30000 · 30000 · 4 bytes, about 3.6 GB, so the check has to come before any allocation.
  for (auto [w, h] : {std::pair{engine::kMaxImageSide + 1u, 1u}, {1u, 100000u}, {30000u, 30000u}}) {
    RawPng png;
    png.width = w;
    png.height = h;
    png.rows = {};  // no pixel data at all: only the header is looked at
    EXPECT_NE(refusal(png.bytes()).find("too large"), std::string::npos) << w << "x" << h;
  }
}

TEST(PngDecoder, LargestAllowedSideDecodes) {
  RawPng png;
  png.width = engine::kMaxImageSide;
  png.colorType = 0;
  // Gray at 8 bits takes one byte per pixel, so this is exactly one full row.
  png.rows.assign(engine::kMaxImageSide, 9);
  EXPECT_EQ(decodeOrFail(png.bytes()).width, engine::kMaxImageSide);
}

TEST(PngDecoder, TruncatedFilesAreRefusedAtEveryLength) {
  RawPng png;
  png.width = 8;
  png.height = 8;
  png.rows.assign(8 * 8 * 4, 77);
  const auto whole = png.bytes();
  // Starts with an empty file and stops one byte short of the point where just IEND would be
  // missing; that length is not tested here.
  for (std::size_t n = 0; n + 12 < whole.size(); ++n) {  // the last 12 bytes are IEND
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + n);
    EXPECT_FALSE(refusal(cut).empty()) << n;
  }
}

TEST(PngDecoder, NotAPngAndBrokenDataAreRefused) {
  EXPECT_EQ(refusal({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}), "not a PNG file");
  EXPECT_EQ(refusal({}), "empty file");
  RawPng png;
  png.rows = {1, 2, 3, 4};
  auto bytes = png.bytes();
  // Offset 20 is past 8 signature bytes, 8 of chunk length and type, and 4 of width, so this is
  // the top byte of the height.
  bytes[20] ^= 0xff;  // inside IHDR: its CRC no longer matches
  EXPECT_FALSE(refusal(bytes).empty());
  // Here the checksum is right and the depth itself is at fault: PNG allows 1, 2, 4, 8 and 16.
  RawPng badDepth;
  badDepth.bitDepth = 7;
  EXPECT_FALSE(refusal(badDepth.bytes()).empty());
}

TEST(PngDecoder, RegionsKeepTheirPixelsAndAreClearOutsideThePicture) {
  Image whole{7, 9, std::vector<std::uint32_t>(63)};
  for (int y = 0; y < 9; ++y) {
    // Each pixel gets its own colour, so a shifted region cannot match by chance. All are opaque,
    // so none equals the 0 expected outside the picture.
    for (int x = 0; x < 7; ++x) whole.at(x, y) = Image::argb(255, x * 30, y * 25, 7);
  }
  std::vector<std::uint8_t> bytes;
  std::string reason;
  ASSERT_TRUE(engine::PngEncoder::encode(whole, bytes, reason));
  struct Case {
    int x, y, width, height;
  };
  // The whole picture, an inner part, one hanging over the bottom right corner, one starting above
  // and to the left, and one wholly outside. All must succeed, even the last.
  const Case cases[] = {{0, 0, 7, 9}, {2, 3, 3, 4}, {5, 7, 4, 4}, {-2, -1, 3, 3}, {8, 2, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    Image part;
    ASSERT_TRUE(PngDecoder::decodeRegion(bytes, c.x, c.y, c.width, c.height, part, reason));
    ASSERT_EQ(part.width, c.width);
    ASSERT_EQ(part.height, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // For the region at -2,-1, part pixel (2, 1) is picture pixel (0, 0), and the columns and
        // row before it must be clear.
        const int wx = c.x + x, wy = c.y + y;
        const bool inside = wx >= 0 && wy >= 0 && wx < 7 && wy < 9;
        EXPECT_EQ(part.at(x, y), inside ? whole.at(wx, wy) : 0u) << x << "," << y;
      }
    }
  }
  Image part;
  // A region without area is an error, unlike one that merely lies outside.
  EXPECT_FALSE(PngDecoder::decodeRegion(bytes, 0, 0, 0, 3, part, reason));
  // 40 bytes hold the signature, the 25-byte IHDR chunk and 7 bytes of what follows, so the size
  // is known but the pixels are missing.
  const std::vector<std::uint8_t> cutShort(bytes.begin(), bytes.begin() + 40);
  EXPECT_FALSE(PngDecoder::decodeRegion(cutShort, 0, 0, 7, 9, part, reason));
  EXPECT_TRUE(part.empty());
}

// Every alpha with every colour value, at an odd count so the last pixels take the plain loop.
TEST(PngRowConverter, PremultipliesEveryPairExactly) {
  std::vector<std::uint8_t> rgba;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c)
      rgba.insert(rgba.end(), {std::uint8_t(c), 7, std::uint8_t(255 - c), std::uint8_t(a)});
  }
  // Makes the count 256 · 256 + 1 = 65537.
  rgba.insert(rgba.end(), {200, 100, 50, 128});
  const std::size_t count = rgba.size() / 4;
  std::vector<std::uint32_t> out(count);
  engine::PngRowConverter::premultiply(rgba.data(), out.data(), count);
  // Rounds c · a / 255 to the nearest integer without floating point, by adding half the divisor
  // after doubling. For 200 and 128 this is (51200 + 255) / 510 = 100.
  auto exact = [](int c, int a) { return std::uint8_t((c * a * 2 + 255) / 510); };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = rgba.data() + 4 * i;
    ASSERT_EQ(out[i], Image::argb(p[3], exact(p[0], p[3]), exact(p[1], p[3]), exact(p[2], p[3])))
        << i;
  }
}
