/*
 * Parses texture atlas texts and checks the pages and regions read from them. The older form and
 * the 4.x form describe the same figure, so both go through one shared set of expectations and
 * differ only in the premultiplied flag. Other cases cover loose formatting, which must be
 * accepted, and malformed texts, which must give no atlas and exactly one log line that names the
 * file.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "SkeletonFixtures.h"
#include "skeleton/Atlas.h"

using engine::Atlas;
using engine::AtlasRegion;
using engine::Vec2;
using engine::testing::LogCapture;

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

// A failed ASSERT leaves only this helper, not the test that called it.
void expectFigure(const Atlas& atlas) {
  ASSERT_EQ(atlas.pages().size(), 1u);
  EXPECT_EQ(atlas.pages()[0].name, "figure.png");
  EXPECT_EQ(atlas.pages()[0].width, 256);
  EXPECT_EQ(atlas.pages()[0].height, 128);
  ASSERT_EQ(atlas.regions().size(), 2u);

  const AtlasRegion& torso = atlas.regions()[std::size_t(atlas.findRegion("torso"))];
  EXPECT_FALSE(torso.rotated);
  EXPECT_EQ(torso.pageRect(), engine::Rect(2, 2, 100, 90));
  // Corners run bottom-left, top-left, top-right, bottom-right, with v growing down the page. For
  // the bottom-left corner that is 2 / 256 = 0.0078125 and (2 + 90) / 128 = 0.71875.
  const auto t = torso.cornerUVs(256, 128);
  expectNear(t[0], {0.0078125f, 0.71875f});
  expectNear(t[1], {0.0078125f, 0.015625f});
  expectNear(t[2], {0.3984375f, 0.015625f});
  expectNear(t[3], {0.3984375f, 0.71875f});

  const AtlasRegion& face = atlas.regions()[std::size_t(atlas.findRegion("face-happy"))];
  EXPECT_TRUE(face.rotated);
  EXPECT_EQ(face.width, 66);
  EXPECT_EQ(face.height, 60);
  EXPECT_EQ(face.originalWidth, 70);
  EXPECT_EQ(face.originalHeight, 64);
  EXPECT_EQ(face.offsetX, 2);
  EXPECT_EQ(face.offsetY, 1);
  // Width and height belong to the upright picture; on the page they change places, so 66 x 60
  // covers 60 x 66.
  EXPECT_EQ(face.pageRect(), engine::Rect(104, 2, 60, 66));
  // The corner order still follows the upright picture, which lies a quarter turn counterclockwise
  // on the page. Its bottom-left is therefore the area's bottom-right: (104 + 60) / 256 = 0.640625
  // and (2 + 66) / 128 = 0.53125.
  const auto f = face.cornerUVs(256, 128);
  expectNear(f[0], {0.640625f, 0.53125f});
  expectNear(f[1], {0.40625f, 0.53125f});
  expectNear(f[2], {0.40625f, 0.015625f});
  expectNear(f[3], {0.640625f, 0.015625f});
}

}  // namespace

TEST(Atlas, ReadsTheOldForm) {
  const auto atlas = Atlas::parse(kFigureAtlas, "figure.atlas");
  ASSERT_TRUE(atlas);
  expectFigure(*atlas);
  EXPECT_FALSE(atlas->pages()[0].premultiplied);
  EXPECT_EQ(atlas->findRegion("missing"), -1);
}

TEST(Atlas, ReadsThe4xForm) {
  const auto atlas = Atlas::parse(kFigureAtlas4, "figure.atlas");
  ASSERT_TRUE(atlas);
  expectFigure(*atlas);
  EXPECT_TRUE(atlas->pages()[0].premultiplied);
}

TEST(Atlas, ToleratesLineEndsSpacingAndSeveralPages) {
  // Mixes blank lines at the start, missing spaces, a name with a space and a slash, keys that
  // must be skipped, and a last line without a line end.
  const std::string text =
      "\r\n\r\none.png\r\nsize:64,64\r\nformat: RGBA8888\r\nA b/c\r\n  bounds:0,0,8,8\r\n"
      "  futureKey: 3\r\n\r\nempty.png\r\nsize: 4, 4\r\n\r\ntwo.png\r\nsize: 32, 32\r\nd\r\n"
      "  xy: 1, 1\r\n  size: 4, 5\r\n  split: 1, 1, 1, 1";
  const auto atlas = Atlas::parse(text, "x.atlas");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 3u);
  EXPECT_EQ(atlas->pages()[2].name, "two.png");
  ASSERT_EQ(atlas->regions().size(), 2u);
  EXPECT_EQ(atlas->regions()[0].name, "A b/c");
  EXPECT_EQ(atlas->regions()[0].page, 0);
  // The page without regions still takes index 1, so d belongs to page 2.
  EXPECT_EQ(atlas->regions()[1].page, 2);
  // orig defaults to the packed size, offset to 0.
  EXPECT_EQ(atlas->regions()[1].originalWidth, 4);
  EXPECT_EQ(atlas->regions()[1].originalHeight, 5);
  EXPECT_EQ(atlas->regions()[1].offsetX, 0);
}

TEST(Atlas, RejectsMalformedFilesWithOneLogLine) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text breaks one rule. The rotated case would fit if its size were not swapped, since 10 +
  // 4 is within 16, but turned it reaches 10 + 8 = 18.
  const Case cases[] = {
      {"empty", ""},
      {"property before a page", "size: 1, 1\n"},
      {"region without bounds", "p.png\nr\n  rotate: false\n"},
      {"region with only a position", "p.png\nr\n  xy: 1, 1\n"},
      {"negative size", "p.png\nr\n  xy: 0, 0\n  size: -4, 4\n"},
      {"negative original size", "p.png\nr\n  bounds: 0, 0, 4, 4\n  offsets: 0, 0, -1, 4\n"},
      {"negative position", "p.png\nr\n  bounds: -1, 0, 4, 4\n"},
      {"outside the page", "p.png\nsize: 16, 16\nr\n  bounds: 10, 10, 8, 4\n"},
      {"rotated outside the page", "p.png\nsize: 16, 16\nr\n  bounds: 10, 0, 4, 8\n  rotate: 90\n"},
      {"too few numbers", "p.png\nr\n  bounds: 0, 0, 4\n"},
      {"not a number", "p.png\nr\n  bounds: 0, 0, four, 4\n"},
      {"fraction", "p.png\nr\n  bounds: 0, 0, 4.5, 4\n"},
      {"huge number", "p.png\nr\n  bounds: 0, 0, 99999999999, 4\n"},
      {"unsupported rotation", "p.png\nr\n  bounds: 0, 0, 4, 4\n  rotate: 180\n"},
      {"negative page size", "p.png\nsize: -1, 4\n"},
  };
  for (const Case& tc : cases) {
    // A fresh capture for each case keeps the count of one line from including earlier cases.
    LogCapture log;
    EXPECT_FALSE(Atlas::parse(tc.text, "broken.atlas")) << tc.what;
    ASSERT_EQ(log.lines().size(), 1u) << tc.what;
    EXPECT_NE(log.lines()[0].find("broken.atlas"), std::string::npos) << tc.what;
  }
}
