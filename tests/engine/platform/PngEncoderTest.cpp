/*
 * Checks the PNG encoder by decoding what it writes and comparing pixels with the original. The
 * images hold premultiplied colours while PNG stores straight ones, so equality shows that the
 * conversion there and back loses nothing. Other tests cover refused images and the effect of the
 * compression settings on file size.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/PngDecoder.h"
#include "platform/PngEncoder.h"

using engine::Image;
using engine::PngDecoder;
using engine::PngEncoder;

TEST(PngEncoder, RoundTripKeepsPremultipliedPixels) {
  Image image{3, 2, {}};
  // No channel exceeds its alpha, which the round trip depends on. With rounding to nearest, 100
  // at alpha 128 is stored as 199 and comes back as 99.9, so 100 again.
  image.pixels = {
      Image::argb(255, 1, 2, 3), Image::argb(128, 100, 50, 25), 0u,
      Image::argb(1, 1, 0, 1),   Image::argb(200, 200, 0, 7),   Image::argb(255, 255, 255, 255)};
  std::vector<std::uint8_t> bytes;
  std::string reason;
  ASSERT_TRUE(PngEncoder::encode(image, bytes, reason)) << reason;
  Image decoded;
  ASSERT_TRUE(PngDecoder::decode(bytes, decoded, reason)) << reason;
  EXPECT_EQ(decoded.width, 3);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(PngEncoder, EmptyOrInconsistentImageIsRefused) {
  std::vector<std::uint8_t> bytes;
  std::string reason;
  EXPECT_FALSE(PngEncoder::encode(Image{}, bytes, reason));
  // States 2 x 2 but carries one pixel instead of four.
  EXPECT_FALSE(PngEncoder::encode(Image{2, 2, {0u}}, bytes, reason));
  EXPECT_TRUE(bytes.empty());
}

TEST(PngEncoder, EverySettingRoundTripsAndHarderWorkIsSmaller) {
  Image image{64, 64, std::vector<std::uint32_t>(64 * 64)};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) image.at(x, y) = Image::argb(255, x * 4, y * 4, (x ^ y) & 3);
  }
  // The uncompressed setting must stay first, because its size is the yardstick for the others.
  const PngEncoder::Settings cases[] = {{0, false}, {1, false}, {1, true}, {6, true}, {9, true}};
  std::size_t stored = 0;
  for (const PngEncoder::Settings& settings : cases) {
    SCOPED_TRACE(settings.compressionLevel);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    ASSERT_TRUE(PngEncoder::encode(image, bytes, reason, settings)) << reason;
    // Runs for the first case alone, since a written file is never of size 0.
    if (stored == 0) stored = bytes.size();
    EXPECT_LE(bytes.size(), stored);
    Image decoded;
    ASSERT_TRUE(PngDecoder::decode(bytes, decoded, reason)) << reason;
    EXPECT_EQ(decoded.pixels, image.pixels);
  }
  // Level 0 stores the 16384 bytes of RGBA data as they are, so headers and filter bytes push the
  // file above that.
  EXPECT_GT(stored, 64u * 64u * 4u);
}

// Every premultiplied colour a picture can hold (channel at most alpha) comes back as it was.
TEST(PngEncoder, EveryAlphaAndChannelRoundTrips) {
  Image image{256, 256, std::vector<std::uint32_t>(256 * 256)};
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      // Limits the channel to the alpha; a - v and v / 2 then stay within it too. For a = 100 and
      // c = 30 the channels are 30, 70 and 15.
      const int v = std::min(c, a);
      image.at(c, a) = Image::argb(a, v, a - v, v / 2);
    }
  }
  std::vector<std::uint8_t> bytes;
  std::string reason;
  ASSERT_TRUE(PngEncoder::encode(image, bytes, reason, {1, false})) << reason;
  Image decoded;
  ASSERT_TRUE(PngDecoder::decode(bytes, decoded, reason)) << reason;
  EXPECT_EQ(decoded.pixels, image.pixels);
}
