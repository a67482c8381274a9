/*
 * Compares the fast PNG decoder with libpng on generated pictures and on the game's own assets,
 * and checks which files it refuses or leaves alone. Its verdict has three outcomes: decoded,
 * refused with a reason, or unusual, where the general decoder must still succeed. Pictures come
 * from FilteredPng filled with seeded noise, so a failure repeats with the same bytes. The row
 * unfilter loops are also compared with their portable versions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "FilteredPng.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "platform/PngFastDecoder.h"
#include "platform/PngUnfilter.h"

using engine::Image;
using engine::PngDecoder;
using engine::PngFastDecoder;
using fixtures::FilteredPng;
using Verdict = PngFastDecoder::Verdict;

namespace {

// The same count and seed give the same bytes on each run, since the standard fixes the output of
// mt19937.
std::vector<std::uint8_t> noise(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random() >> 5);
  return bytes;
}

Verdict fastVerdict(const std::vector<std::uint8_t>& bytes, Image& image, std::string& reason) {
  return PngFastDecoder::decode(bytes, image, reason);
}

// The fast path decodes it, and libpng gives the very same premultiplied pixels.
void expectBothAgree(const std::vector<std::uint8_t>& bytes) {
  Image fast, general;
  std::string reason;
  ASSERT_EQ(fastVerdict(bytes, fast, reason), Verdict::Decoded) << reason;
  ASSERT_TRUE(PngDecoder::decodeLibpng(bytes, general, reason)) << reason;
  EXPECT_EQ(fast.width, general.width);
  EXPECT_EQ(fast.height, general.height);
  EXPECT_EQ(fast.pixels, general.pixels);
}

struct Kind {
  const char* label;
  std::uint8_t colorType, bitDepth;
};

// Every colour type and depth the fast path takes, at odd widths, every filter on some row.
class FastPathKinds : public testing::TestWithParam<Kind> {};

TEST_P(FastPathKinds, MatchLibpngForEveryFilterAndOddWidths) {
  const Kind kind = GetParam();
  // Width 1 has no left neighbour at all, and odd widths leave a remainder after block-wise loops.
  // In packed palettes the last byte also has spare bits, filled with noise, which must not turn
  // into pixels: 17 pixels of 4 bits use 68 of 72 bits.
  for (std::uint32_t width : {1u, 3u, 17u}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    FilteredPng png;
    png.width = width;
    png.height = 10;
    png.colorType = kind.colorType;
    png.bitDepth = kind.bitDepth;
    // One filter for each of the ten rows. The second half runs backwards, so a filter meets
    // different neighbours above it.
    png.filters = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
    png.rows = noise(png.rowBytes() * png.height, width);
    if (kind.colorType == 3) {
      // Some indices lie past the palette's end; some entries have no transparency.
      const std::size_t entries =
          std::max<std::size_t>(1, (std::size_t(1) << kind.bitDepth) * 3 / 4);
      // Three bytes per entry. The entry count is three quarters of what the depth can index: 192
      // for 8 bits, 12 for 4, 3 for 2 and 1 for 1.
      png.palette = noise(3 * entries, 7);
      png.trns = {0, 128, 255, 40};
      // Transparency may not have more entries than the palette, so the 1-bit case keeps just the
      // first value and the 2-bit case three.
      png.trns.resize(std::min<std::size_t>(entries, png.trns.size()));
    }
    expectBothAgree(png.bytes());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FastPathKinds,
                         testing::Values(Kind{"gray8", 0, 8}, Kind{"rgb8", 2, 8},
                                         Kind{"gray_alpha8", 4, 8}, Kind{"rgba8", 6, 8},
                                         Kind{"palette8", 3, 8}, Kind{"palette4", 3, 4},
                                         Kind{"palette2", 3, 2}, Kind{"palette1", 3, 1}),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.label; });

TEST(PngUnfilter, FastLoopsMatchThePlainOnes) {
  for (std::size_t pixelBytes : {1u, 2u, 3u, 4u}) {
    for (std::uint8_t filter = 0; filter <= 4; ++filter) {
      // 37 pixels is an odd count, so loops that work in blocks must also handle a tail. The seeds
      // differ so that the row and the one above it are unrelated.
      const auto prior = noise(pixelBytes * 37, 1), start = noise(prior.size(), 2);
      // Unfiltering works in place, so each version needs its own copy of the same start.
      auto fast = start, plain = start;
      ASSERT_TRUE(
          engine::PngUnfilter::apply(filter, fast.data(), prior.data(), fast.size(), pixelBytes));
      ASSERT_TRUE(engine::PngUnfilter::applyPortable(filter, plain.data(), prior.data(),
                                                     plain.size(), pixelBytes));
      EXPECT_EQ(fast, plain) << "filter " << int(filter) << ", " << pixelBytes << " bytes";
    }
  }
  std::uint8_t row[4] = {}, prior[4] = {};
  // PNG defines filters 0 to 4, so 5 is the first that must be refused.
  EXPECT_FALSE(engine::PngUnfilter::apply(5, row, prior, 4, 4));
}

// The filters repeat over six rows as 4, 1, 3, 2, 4, 1, so the Paeth filter also runs on the first
// row, which has nothing above it. Noise barely compresses, which keeps the pixel data long enough
// for the faults below to cut pieces out of it.
FilteredPng picture() {
  FilteredPng png;
  png.width = 17;
  png.height = 6;
  png.filters = {4, 1, 3, 2};
  png.rows = noise(png.rowBytes() * png.height, 3);
  return png;
}

TEST(PngFastDecoder, SplitDataAndBytesAfterTheEndDecodeAsTheWhole) {
  const auto whole = picture().bytes();
  FilteredPng split = picture();
  // Pieces of 7 bytes fall at arbitrary points of the compressed stream, so the decoder has to
  // carry its state from one chunk to the next.
  split.idatPiece = 7;
  split.afterEnd = {'j', 'u', 'n', 'k', 0, 0, 0, 0};
  Image a, b;
  std::string reason;
  ASSERT_EQ(fastVerdict(whole, a, reason), Verdict::Decoded);
  ASSERT_EQ(fastVerdict(split.bytes(), b, reason), Verdict::Decoded) << reason;
  EXPECT_EQ(a.pixels, b.pixels);
  expectBothAgree(split.bytes());
}

struct Fault {
  const char* label;
  // Either changes the description before it is written, or fills the byte vector with a finished,
  // damaged file. Being a plain function pointer, it takes lambdas without captures.
  void (*spoil)(FilteredPng&, std::vector<std::uint8_t>&);
  const char* reason;
};

class PngFastDecoderFaults : public testing::TestWithParam<Fault> {};

// Each fault is refused with its reason, by the fast path and by the decoder the game calls.
TEST_P(PngFastDecoderFaults, AreRefused) {
  FilteredPng png = picture();
  std::vector<std::uint8_t> bytes;
  GetParam().spoil(png, bytes);
  // Empty bytes mean the fault lies in the description, so the file is written now.
  if (bytes.empty()) bytes = png.bytes();
  Image image;
  std::string reason;
  EXPECT_EQ(fastVerdict(bytes, image, reason), Verdict::Refused);
  EXPECT_EQ(reason, GetParam().reason);
  EXPECT_TRUE(image.empty());
  // The general decoder must not rescue a refused file by trying it with libpng. Its own wording
  // of the reason is not compared.
  EXPECT_FALSE(PngDecoder::decode(bytes, image, reason));
  EXPECT_TRUE(image.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PngFastDecoderFaults, testing::Values(
    Fault{"bad_checksum", [](FilteredPng& p, auto&) { p.breakIdatChecksum = true; }, "bad chunk checksum"},
    Fault{"inflates_short", [](FilteredPng& p, auto&) { p.inflatedExtra = -1; }, "not enough image data"},
    Fault{"inflates_long", [](FilteredPng& p, auto&) { p.inflatedExtra = 1; }, "too much image data"},
    Fault{"bad_filter", [](FilteredPng& p, auto&) { p.filters = {0, 9}; }, "bad row filter"},
    Fault{"huge_size", [](FilteredPng& p, auto&) { p.width = 5000; p.rows.clear(); }, "image too large (5000 x 6, limit 4096)"},
    Fault{"zero_width", [](FilteredPng& p, auto&) { p.width = 0; }, "bad image header"},
    Fault{"truncated_data", [](FilteredPng& p, auto& b) { b = p.bytes(); b.resize(b.size() - 30); }, "truncated data"},
    Fault{"cut_in_stream", [](FilteredPng& p, auto& b) {
        p.idatPiece = 20; b = p.bytes();  // the second piece of pixel data dropped whole
        // A full piece is 32 bytes: 4 length, 4 type, 20 data and 4 checksum. The first starts at
        // 33, after the 8-byte signature and the 25-byte header chunk, so the second covers 65 to
        // 96. The checksums that remain are right, so the gap shows up only while inflating.
        b.erase(b.begin() + 33 + 32, b.begin() + 33 + 64); }, "bad compressed data"},
    Fault{"no_end", [](FilteredPng& p, auto& b) { b = p.bytes(); b.resize(b.size() - 12); }, "truncated data"},
    Fault{"not_png", [](FilteredPng&, auto& b) { b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}; }, "not a PNG file"}),
    [](const testing::TestParamInfo<Fault>& info) { return info.param.label; });
// clang-format on

TEST(PngFastDecoder, UnusualPicturesAreLeftToLibpng) {
  // A single pixel lies entirely in the first interlace pass, so its row needs no rearranging.
  FilteredPng interlaced;
  interlaced.interlace = 1;
  interlaced.rows = {10, 20, 30, 40};
  FilteredPng deep;
  deep.bitDepth = 16;
  deep.rows = noise(8, 4);
  FilteredPng colourKey;
  colourKey.colorType = 2;
  colourKey.rows = {1, 2, 3};
  // Three 16-bit samples equal to the pixel 1, 2, 3, so the key matches and the pixel turns
  // transparent.
  colourKey.trns = {0, 1, 0, 2, 0, 3};
  FilteredPng gray2;
  gray2.colorType = 0;
  gray2.bitDepth = 2;
  // The top two bits are 01, one gray sample of value 1 on a scale of 0 to 3.
  gray2.rows = {0x40};
  for (const FilteredPng& png : {interlaced, deep, colourKey, gray2}) {
    const auto bytes = png.bytes();
    Image image, general;
    std::string reason;
    // Unusual is not an error: the calls below show that the general decoder still reads the file,
    // with the same pixels as libpng.
    EXPECT_EQ(fastVerdict(bytes, image, reason), Verdict::Unusual);
    ASSERT_TRUE(PngDecoder::decode(bytes, image, reason)) << reason;
    ASSERT_TRUE(PngDecoder::decodeLibpng(bytes, general, reason));
    EXPECT_EQ(image.pixels, general.pixels);
  }
}

// Every picture the game ships: the fast path takes it, and agrees with libpng to the pixel.
TEST(PngFastDecoder, EveryGamePictureMatchesLibpng) {
  namespace fs = std::filesystem;
  // The assets are generated, so a build without them skips the test instead of failing it.
  if (!fs::is_directory(VELLAMOOR_ASSET_DIR)) GTEST_SKIP() << "no generated assets";
  int pictures = 0, unusual = 0;
  for (const auto& entry : fs::recursive_directory_iterator(VELLAMOOR_ASSET_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    const auto bytes = engine::FileUtils::readFile(entry.path().string());
    ASSERT_TRUE(bytes);
    SCOPED_TRACE(entry.path().string());
    Image fast, general;
    std::string reason;
    const Verdict verdict = PngFastDecoder::decode(*bytes, fast, reason);
    ++pictures;
    if (verdict == Verdict::Unusual) {
      // Counted rather than failed at once, so the run goes on through the other pictures and the
      // check at the end reports the total.
      ++unusual;
      continue;
    }
    ASSERT_EQ(verdict, Verdict::Decoded) << reason;
    ASSERT_TRUE(PngDecoder::decodeLibpng(*bytes, general, reason)) << reason;
    ASSERT_EQ(fast.width, general.width);
    ASSERT_EQ(fast.height, general.height);
    // Comparing inside ASSERT_TRUE keeps pixel values out of the failure message; the trace above
    // names the picture.
    ASSERT_TRUE(fast.pixels == general.pixels);
  }
  // Without this, a directory holding no pictures would pass with nothing compared.
  EXPECT_GT(pictures, 0);
  EXPECT_EQ(unusual, 0) << "pictures the fast path leaves to libpng";
}

}  // namespace
