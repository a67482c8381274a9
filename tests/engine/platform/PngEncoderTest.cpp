#include <gtest/gtest.h>

#include "platform/PngDecoder.h"
#include "platform/PngEncoder.h"

using engine::Image;
using engine::PngDecoder;
using engine::PngEncoder;

TEST(PngEncoder, RoundTripKeepsPremultipliedPixels) {
  Image image{3, 2, {}};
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
  EXPECT_FALSE(PngEncoder::encode(Image{2, 2, {0u}}, bytes, reason));
  EXPECT_TRUE(bytes.empty());
}
