/*
 * Poses skeletons read from JSON and compares bone matrices, attachment corners and draw calls
 * with values worked out by hand. A newly built Skeleton already has its world matrices, but after
 * bones are changed updateWorldTransform must run before those matrices are read. RecordingCanvas
 * shows which draw calls were made and with what arguments. PixmanCanvas paints real pixels, for
 * the test that leaving out covered parts changes nothing visible.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordingCanvas.h"
#include "SkeletonFixtures.h"
#include "render/PixmanCanvas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

using engine::AffineTransform;
using engine::Skeleton;
using engine::SkeletonJson;
using engine::Vec2;
using engine::testing::LogCapture;
using engine::testing::RecordingCanvas;

namespace {

// The tolerance suits expected values written to three decimals.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Corners go bottom-left, top-left, top-right, bottom-right as seen in the upright picture, with y
// pointing up.
void expectCorners(const std::array<Vec2, 4>& actual, const std::array<Vec2, 4>& expected) {
  for (std::size_t i = 0; i < 4; ++i) expectNear(actual[i], expected[i]);
}

// Without an atlas the corners span the attachment's full size; with one they span only the
// trimmed picture.
std::shared_ptr<const engine::SkeletonData> figure(bool withAtlas) {
  auto atlas = withAtlas ? engine::Atlas::parse(kFigureAtlas, "figure.atlas") : nullptr;
  return SkeletonJson::read(kFigureJson, atlas, 1, "figure.json");
}

// root at (10, 0) turned 90°, arm 10 along it turned back and stretched ×2, hand 5 further.
std::string chain(const char* armMode, const char* handMode) {
  // Both mode names go unchanged into the bones' transform members. The root has none and keeps
  // the default.
  return std::string(R"({"bones": [
      {"name": "root", "x": 10, "rotation": 90},
      {"name": "arm", "parent": "root", "x": 10, "rotation": -90, "scaleX": 2, "transform": ")") +
         armMode + R"("},
      {"name": "hand", "parent": "arm", "x": 5, "transform": ")" +
         handMode + R"("}]})";
}

// A point maps to (a·x + b·y, c·x + d·y) plus the position, so a and c are where the bone's x axis
// points. A quarter turn is 0, -1, 1, 0.
struct Matrix {
  float a, b, c, d, x, y;
};

void expectBone(const engine::Bone& bone, Matrix m) {
  EXPECT_NEAR(bone.a, m.a, 1e-5);
  EXPECT_NEAR(bone.b, m.b, 1e-5);
  EXPECT_NEAR(bone.c, m.c, 1e-5);
  EXPECT_NEAR(bone.d, m.d, 1e-5);
  EXPECT_NEAR(bone.worldX, m.x, 1e-4);
  EXPECT_NEAR(bone.worldY, m.y, 1e-4);
}

}  // namespace

TEST(Skeleton, SetupPoseBoneMatrices) {
  // Body's x axis points up after its 90° turn, so head, 80 along it, lands at 20 + 80 = 100. Its
  // direction is 90 - 5 = 85°, with cosine 0.0871557 and sine 0.9961947.
  Skeleton skeleton(figure(false));
  const auto& bones = skeleton.bones();
  expectBone(bones[1], {0, -1, 1, 0, 0, 20});
  expectBone(bones[2], {0.0871557f, -0.9961947f, 0.9961947f, 0.0871557f, 0, 100});
  EXPECT_NEAR(bones[2].worldRotation(), 85, 1e-4);
}

TEST(Skeleton, RegionCornersWithAndWithoutTrimming) {
  // The torso's centre is 40 along body, at (0, 60), and its -90° cancels the bone's turn; 100 ×
  // 90 around that point gives x -50 to 50 and y 15 to 105.
  Skeleton plain(figure(false));
  expectCorners(*plain.attachmentCorners(0),
                {Vec2(-50, 15), Vec2(-50, 105), Vec2(50, 105), Vec2(50, 15)});
  expectCorners(*plain.attachmentCorners(1), {Vec2(-34.378f, 98.060f), Vec2(-34.378f, 162.060f),
                                              Vec2(35.622f, 162.060f), Vec2(35.622f, 98.060f)});
  // Trimming moves the left edge in by 2, the bottom by 1, the right by 2 and the top by 3, so the
  // visible part stays where it was in the full picture.
  Skeleton trimmed(figure(true));
  expectCorners(*trimmed.attachmentCorners(1), {Vec2(-32.378f, 99.060f), Vec2(-32.378f, 159.060f),
                                                Vec2(33.622f, 159.060f), Vec2(33.622f, 99.060f)});
}

TEST(Skeleton, ThreeBoneChainComposesParentsFirst) {
  Skeleton skeleton(SkeletonJson::read(chain("normal", "normal"), nullptr, 1, "chain.json"));
  const auto& bones = skeleton.bones();
  // The arm's -90° cancels the root's turn, leaving only its stretch, and 10 along the root's
  // upward axis puts it at (10, 10). The hand's offset of 5 is stretched to 10, hence x 20.
  expectBone(bones[0], {0, -1, 1, 0, 10, 0});
  expectBone(bones[1], {2, 0, 0, 1, 10, 10});
  expectBone(bones[2], {2, 0, 0, 1, 20, 10});
  expectNear(bones[2].worldTransform().apply({1, 1}), {22, 11});
}

TEST(Skeleton, OtherInheritanceModesDropPartsOfTheParent) {
  LogCapture log;
  Skeleton skeleton(
      SkeletonJson::read(chain("onlyTranslation", "noScale"), nullptr, 1, "chain.json"));
  EXPECT_EQ(log.lines().size(), 1u);  // one warning for the file
  const auto& bones = skeleton.bones();
  expectBone(bones[1], {0, 1, -2, 0, 10, 10});  // its own turn and stretch only
  // Only the axes lose the stretch. The position still goes through the arm's full matrix: 5 along
  // (0, -2) leads from (10, 10) to (10, 0).
  expectBone(bones[2], {0, 1, -1, 0, 10, 0});   // the arm's direction without its stretch
  Skeleton upright(
      SkeletonJson::read(chain("noRotationOrReflection", "normal"), nullptr, 1, "chain.json"));
  // The root has no stretch of its own, so dropping its rotation leaves the same matrix as
  // dropping everything but its translation.
  expectBone(upright.bones()[1], {0, 1, -2, 0, 10, 10});
}

TEST(Skeleton, SetupPoseRestoresTheBindPose) {
  Skeleton skeleton(figure(false));
  skeleton.bones()[2].rotation = 40;
  skeleton.bones()[1].x = 7;
  skeleton.slots()[0].attachment = -1;
  skeleton.slots()[1].color = {0, 0, 0, 0};
  // Puts the changed pose into the world matrices first; otherwise the check below would pass on
  // matrices that had never changed.
  skeleton.updateWorldTransform();
  skeleton.setToSetupPose();
  // The reset is followed by another update because the check reads world matrices, not local
  // values.
  skeleton.updateWorldTransform();
  expectBone(skeleton.bones()[2], {0.0871557f, -0.9961947f, 0.9961947f, 0.0871557f, 0, 100});
  EXPECT_EQ(skeleton.slots()[0].attachment, 0);
  EXPECT_EQ(skeleton.slots()[1].color, (engine::Color4F{1, 1, 1, 1}));
}

TEST(Skeleton, DrawsRegionQuadsInDrawOrder) {
  Skeleton skeleton(figure(true));
  // Skeleton and slot colours are multiplied: the face gets 1 × 0.5 green and 1 × 0.5 alpha, and
  // each 127.5 is rounded to 128.
  skeleton.color = {1, 1, 1, 0.5f};
  skeleton.slots()[1].color = {1, 0.5f, 1, 1};
  // The page has the size stated in the atlas, so source rectangles equal the atlas numbers.
  engine::Image page{256, 128, std::vector<std::uint32_t>(256 * 128)};
  const engine::Image* pages[] = {&page};
  RecordingCanvas canvas;
  skeleton.draw(canvas, pages, AffineTransform::translation(100, 0));
  ASSERT_EQ(canvas.images().size(), 2u);

  const RecordingCanvas::Call torso = canvas.images()[0];
  EXPECT_EQ(torso.source, engine::Rect(2, 2, 100, 90));
  expectNear(torso.transform.apply({0, 0}), {50, 15});
  expectNear(torso.transform.apply({100, 0}), {150, 15});
  expectNear(torso.transform.apply({0, 90}), {50, 105});
  EXPECT_EQ(torso.color, (engine::Color4B{255, 255, 255, 128}));
  EXPECT_EQ(torso.blend, engine::BlendFunc::alphaPremultiplied());

  // Stored turned: the picture's top-left is the source's bottom-left.
  const RecordingCanvas::Call face = canvas.images()[1];
  // The stored picture is 60 wide and 66 high, the face's size with its sides swapped. Moving 60
  // across the source goes down the face, from y 159.060 to 99.060, and moving 66 up it goes
  // right.
  EXPECT_EQ(face.source, engine::Rect(104, 2, 60, 66));
  expectNear(face.transform.apply({0, 0}), {67.622f, 159.060f});
  expectNear(face.transform.apply({60, 0}), {67.622f, 99.060f});
  expectNear(face.transform.apply({0, 66}), {133.622f, 159.060f});
  EXPECT_EQ(face.color, (engine::Color4B{255, 128, 255, 128}));
}

TEST(Skeleton, SkipsSlotsWithoutAttachmentOrImage) {
  Skeleton skeleton(figure(true));
  skeleton.slots()[0].attachment = -1;
  RecordingCanvas canvas;
  // A null page image is allowed and its regions are skipped.
  const engine::Image* none[] = {nullptr};
  skeleton.draw(canvas, none, {});
  EXPECT_TRUE(canvas.images().empty());
  // The atlas states 256 × 128, so an 8 × 8 image divides x values by 32 and y values by 16.
  engine::Image small{8, 8, std::vector<std::uint32_t>(64)};
  const engine::Image* tooSmall[] = {&small};
  skeleton.draw(canvas, tooSmall, {});  // scaled to the smaller image
  ASSERT_EQ(canvas.images().size(), 1u);
  EXPECT_EQ(canvas.images()[0].source,
            engine::Rect(104.0f / 32, 2.0f / 16, 60.0f / 32, 66.0f / 16));
}

namespace {

// A patterned page with soft and opaque texels, so that a changed pixel shows.
engine::Image patternedPage() {
  engine::Image page{256, 128, std::vector<std::uint32_t>(256 * 128)};
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const auto a = std::uint8_t((x * 7 + y * 3) % 5 == 0 ? 128 : 255);
      // Colour is scaled by alpha because the pixels are premultiplied, which means no channel may
      // exceed it.
      const auto v = [a](int c) { return std::uint8_t(c % 256 * a / 255); };
      page.at(x, y) = engine::Image::argb(a, v(x * 3), v(y * 5), v(x ^ y));
    }
  }
  return page;
}

// The figure drawn at (100, 0) (torso x 50–150, y 15–105; the turned face above it, up to
// y 160) and the cover painted after it as an opaque fill of the covered area.
std::vector<std::uint32_t> drawnBehind(const engine::CoveredArea& area, bool leaveOut) {
  Skeleton skeleton(figure(true));
  skeleton.bones()[2].rotation += 7;  // the face turned off the pixel grid
  skeleton.updateWorldTransform();
  const engine::Image page = patternedPage();
  const engine::Image* pages[] = {&page};
  engine::Image target{300, 200, std::vector<std::uint32_t>(300 * 200, 0xff336699u)};
  engine::PixmanCanvas canvas(target, {300, 200});
  // The figure is drawn whole or with the covered area left out; everything else is the same in
  // both runs.
  skeleton.draw(canvas, pages, AffineTransform::translation(100, 0), leaveOut ? &area : nullptr);
  // The fill starts at y 0 whatever the rectangle says, so areas passed in must start at the
  // bottom edge.
  canvas.fillRect(area.certain.size, AffineTransform::translation(area.certain.minX(), 0),
                  {200, 40, 40, 255}, engine::BlendFunc::alphaPremultiplied());
  canvas.settle();
  return target.pixels;
}

}  // namespace

TEST(Skeleton, LeavesOutWhatACoverPaintsOverWithTheSamePixels) {
  struct Case {
    const char* name;
    engine::CoveredArea area;
    std::size_t draws;
    bool clipped;
  };
  // Covers from the bottom edge up, on whole pixels.
  const Case cases[] = {
      {"the torso's lower part", {{20, 0, 260, 60}, 1}, 2, true},
      {"the whole torso", {{20, 0, 260, 120}, 1}, 1, true},
      {"narrower than the torso", {{60, 0, 80, 60}, 1}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Equal pixels are the actual requirement; the call counts below show that work was really
    // saved.
    EXPECT_EQ(drawnBehind(c.area, true), drawnBehind(c.area, false));
    Skeleton skeleton(figure(true));
    const engine::Image page = patternedPage();
    const engine::Image* pages[] = {&page};
    RecordingCanvas canvas;
    skeleton.draw(canvas, pages, AffineTransform::translation(100, 0), &c.area);
    EXPECT_EQ(canvas.images().size(), c.draws);
    // A clipped drawing adds two calls, the push before the images and the pop after them.
    ASSERT_EQ(canvas.calls().size(), c.draws + (c.clipped ? 2 : 0));
    if (c.clipped) {
      EXPECT_EQ(canvas.calls().front().kind, RecordingCanvas::Kind::PushClip);
      EXPECT_EQ(canvas.calls().back().kind, RecordingCanvas::Kind::PopClip);
    }
  }
}
