/*
 * Writes small pictures with PngWriter and reads them back through libpng to compare the stored
 * bytes, then tries inputs that must be refused. Pictures go in with premultiplied alpha and must
 * come out with straight alpha in RGBA order.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "PngWriter.h"
#include "TemporaryDirectory.h"

namespace desktop {
namespace {

// Returns an empty vector on failure and leaves width and height untouched then, so the size check
// in the test catches a file that can't be read.
std::vector<std::uint8_t> readRgba(const std::string& path, int& width, int& height) {
  png_image image;
  // libpng's simplified API wants the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgba;
}

TEST(PngWriter, WritesStraightAlphaFromPremultipliedPixels) {
  TemporaryDirectory dir("vellamoor-png-test");
  engine::Image image;
  image.width = 3;
  image.height = 1;
  // Straight colour is colour * 255 / alpha: red 64 at alpha 128 gives 127.5, rounded to 128, and
  // blue 128 gives 255. The fully transparent pixel has no colour to recover and stays zero.
  image.pixels = {engine::Image::argb(255, 10, 20, 30), engine::Image::argb(128, 64, 0, 128),
                  engine::Image::argb(0, 0, 0, 0)};
  const std::string path = dir.path() + "/shot.png";
  std::string reason;
  ASSERT_TRUE(PngWriter::write(image, path, &reason)) << reason;
  int w = 0, h = 0;
  const auto rgba = readRgba(path, w, h);
  ASSERT_EQ(rgba.size(), 12u);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  const std::vector<std::uint8_t> expected = {10, 20, 30, 255, 128, 0, 255, 128, 0, 0, 0, 0};
  EXPECT_EQ(rgba, expected);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(PngWriter, RefusesEmptyPicturesAndUnwritablePaths) {
  std::string reason;
  EXPECT_FALSE(PngWriter::write(engine::Image{}, "/tmp/never.png", &reason));
  EXPECT_FALSE(reason.empty());
  engine::Image one{1, 1, {0xff000000u}};
  EXPECT_FALSE(PngWriter::write(one, "/nonexistent-dir/x.png", &reason));
  // A 2x2 picture needs four pixels and this one has a single pixel, so the size mismatch must be
  // noticed before writing.
  engine::Image wrongSize{2, 2, {0xff000000u}};
  EXPECT_FALSE(PngWriter::write(wrongSize, "/tmp/never.png", &reason));
}

}  // namespace
}  // namespace desktop
