/*
 * Loads skeleton nodes from files in a temporary asset directory, puts them in a running scene and
 * checks what is drawn and how the bones move. The fixture writes one good figure, and tests add
 * broken or altered copies beside it. Time passes only when a test advances the virtual clock, and
 * drawn() records the images of the current scene. Several tests overwrite a file after the first
 * load to prove that later nodes use the data already read. Log lines are counted because a bad
 * file must be reported once.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "RecordingCanvas.h"
#include "Replaced.h"
#include "SkeletonFixtures.h"
#include "SolidPng.h"
#include "TempDir.h"
#include "platform/FileUtils.h"
#include "scene/Scene.h"
#include "skeleton/SkeletonAnimation.h"

using engine::RefPtr;
using engine::SkeletonAnimation;
using engine::Vec2;
using engine::testing::RecordingCanvas;
using engine::testing::replaced;
using engine::testing::solidPng;
using engine::testing::TempDir;

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class SkeletonAnimationTest : public engine::testing::EngineTest {
 protected:
  // The base class and the temporary directory exist before this body runs, so the files can be
  // written and the asset directory set before any test loads a figure.
  SkeletonAnimationTest() {
    assets.write("girls/figure.json", kFigureJson);
    assets.write("girls/figure.atlas", kFigureAtlas);
    assets.write("girls/figure.png", solidPng(256, 128));
    context().files().setAssetDirectory(assets.path());
  }

  RefPtr<SkeletonAnimation> figure() {
    return SkeletonAnimation::createWithFile("girls/figure.json", "girls/figure.atlas", 1);
  }

  // The returned pointer does not own the node. Callers may pass a temporary reference, and from
  // then on the scene keeps the node alive.
  SkeletonAnimation* show(const RefPtr<SkeletonAnimation>& node) {
    auto scene = engine::Scene::create();
    scene->addChild(node);
    runScene(scene);
    return node.get();
  }

  std::vector<RecordingCanvas::Call> drawn() {
    RecordingCanvas canvas;
    director().drawScene(canvas);
    return canvas.images();
  }

  float headRotation(SkeletonAnimation* node) { return node->skeleton().bones()[2].rotation; }

  TempDir assets;
};

}  // namespace

TEST_F(SkeletonAnimationTest, LoadsAndDrawsInTheNodesOwnSpace) {
  auto node = figure();
  ASSERT_TRUE(node);
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(node->className(), "SkeletonAnimation");
  node->setPosition(200, 100);
  node->setScale(0.5f);
  show(node);
  const auto draws = drawn();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].source, engine::Rect(2, 2, 100, 90));
  // The torso's corners in skeleton space are (-50, 15) and (50, 105). Halved by the scale and
  // moved by (200, 100), the first becomes (200 - 25, 100 + 7.5) = (175, 107.5).
  expectNear(draws[0].transform.apply({0, 0}), {175, 107.5f});     // torso bottom-left
  expectNear(draws[0].transform.apply({100, 90}), {225, 152.5f});  // top-right
}

TEST_F(SkeletonAnimationTest, NodeRotationTurnsTheSkeletonClockwise) {
  auto node = figure();
  node->setRotation(90);
  show(node);
  // The torso's bottom-left (−50, 15) turns a quarter clockwise: to (15, 50).
  expectNear(drawn()[0].transform.apply({0, 0}), {15, 50});
}

TEST_F(SkeletonAnimationTest, NodeColourAndOpacityTintTheRegions) {
  auto node = figure();
  node->setColor({255, 0, 255});
  node->setOpacity(51);
  show(node);
  // Draw 1 is the face, which comes after the torso; the node's colour and opacity reach it
  // unchanged.
  EXPECT_EQ(drawn()[1].color, (engine::Color4B{255, 0, 255, 51}));
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesGiveNullAndOneLogLine) {
  // The cut leaves the text unfinished, so the file exists but cannot be parsed.
  assets.write("bad.json", kFigureJson.substr(0, 200));
  assets.write("bad.atlas", "page.png\nregion\n  rotate: false\n");
  struct Case {
    const char* json;
    const char* atlas;
    const char* named;
  };
  const Case cases[] = {
      {"none.json", "girls/figure.atlas", "none.json"},
      {"girls/figure.json", "none.atlas", "none.atlas"},
      {"bad.json", "girls/figure.atlas", "bad.json"},
      {"girls/figure.json", "bad.atlas", "bad.atlas"},
  };
  // Each pair has a single bad file, and the one log line must name that file and not its good
  // partner.
  for (const Case& c : cases) {
    clearLog();
    EXPECT_FALSE(SkeletonAnimation::createWithFile(c.json, c.atlas, 1)) << c.named;
    ASSERT_EQ(logLines().size(), 1u) << c.named;
    EXPECT_TRUE(logContains(c.named)) << c.named;
  }
}

TEST_F(SkeletonAnimationTest, SlotBlendModesTheRendererCannotComposeDrawNormally) {
  std::string json = replaced(kFigureJson, R"("attachment": "torso" })",
                              R"("attachment": "torso", "blend": "multiply" })");
  json =
      replaced(json, R"("attachment": "face" })", R"("attachment": "face", "blend": "additive" })");
  assets.write("girls/blend.json", json);
  auto node = SkeletonAnimation::createWithFile("girls/blend.json", "girls/figure.atlas", 1);
  ASSERT_TRUE(node);
  // The one line is for multiply, which falls back to the normal blend; additive is supported and
  // adds none.
  EXPECT_EQ(logLines().size(), 1u);
  show(node);
  const auto draws = drawn();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].blend, engine::BlendFunc::alphaPremultiplied());
  EXPECT_EQ(draws[1].blend, (engine::BlendFunc{engine::gl::ONE, engine::gl::ONE}));
}

TEST_F(SkeletonAnimationTest, AMissingPageImageLeavesItsRegionsUndrawn) {
  assets.write("lost.atlas", replaced(kFigureAtlas, "figure.png", "lost.png"));
  auto node = SkeletonAnimation::createWithFile("girls/figure.json", "lost.atlas", 1);
  ASSERT_TRUE(node);
  // A lost picture does not fail the load: the node is still made, with one log line, and its
  // regions are left out instead of being drawn from a substitute.
  EXPECT_EQ(logLines().size(), 1u);
  show(node);
  EXPECT_TRUE(drawn().empty());
}

TEST_F(SkeletonAnimationTest, PlaysOnTheVirtualClockInTheRunningScene) {
  SkeletonAnimation* node = show(figure());
  node->setAnimation(0, "wiggle", true);
  advance(0.25);
  // The clock moves in whole frames, hence the wider tolerance.
  EXPECT_NEAR(headRotation(node), 1, 1e-2);
  advance(1);  // looping: 1.25 s shows the pose of 0.25 s
  EXPECT_NEAR(headRotation(node), 1, 1e-2);
  // A time scale of 0 freezes the pose in place; it does not return the bones to their setup.
  node->setTimeScale(0);
  advance(0.5);
  EXPECT_NEAR(headRotation(node), 1, 1e-2);
}

TEST_F(SkeletonAnimationTest, QueuedAnimationsClearTrackAndSetupPose) {
  SkeletonAnimation* node = show(figure());
  node->setAnimation(0, "wiggle", false);
  node->addAnimation(0, "wiggle", false);
  // The first run ends at 1 s, and the remaining 0.25 s is carried into the queued one.
  advance(1.25);
  ASSERT_NE(node->state().current(0), nullptr);
  EXPECT_NEAR(node->state().current(0)->trackTime, 0.25, 1e-3);  // the second one
  EXPECT_EQ(node->state().queuedCount(0), 0u);
  node->clearTrack(0);
  advance(0.5);
  EXPECT_NEAR(headRotation(node), 1, 1e-2);  // the pose is kept
  node->setToSetupPose();
  EXPECT_FLOAT_EQ(headRotation(node), -5);
  // No frame has passed since the reset, so setToSetupPose itself must also bring the world
  // transforms up to date.
  EXPECT_NEAR(node->skeleton().bones()[2].worldRotation(), 85, 1e-3);
}

TEST_F(SkeletonAnimationTest, OneFileIsReadOnceAndSharedByEveryNode) {
  auto first = figure();
  // The good text is gone from the disk now, so the second node can succeed only on the data kept
  // from the first load.
  assets.write("girls/figure.json", "not read again");
  auto second = figure();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->skeleton().sharedData(), second->skeleton().sharedData());
  // Another load scale is another skeleton.
  auto larger = SkeletonAnimation::createWithFile("girls/figure.json", "girls/figure.atlas", 2);
  // The new scale does cause a fresh read, which meets the overwritten text and fails.
  EXPECT_FALSE(larger);
  // A failed file stays failed without a second log line.
  clearLog();
  EXPECT_FALSE(SkeletonAnimation::createWithFile("girls/figure.json", "girls/figure.atlas", 2));
  EXPECT_TRUE(logLines().empty());
}

// A screen names the page pictures before it builds the node, so that they decode with its
// others; the files are read then, once, and a bad one is logged once.
TEST_F(SkeletonAnimationTest, NamesItsPagePicturesFromTheFilesReadOnce) {
  // The atlas names its page relative to itself, so the atlas directory is put in front of the
  // picture name.
  EXPECT_EQ(SkeletonAnimation::pagePictures("girls/figure.json", "girls/figure.atlas"),
            std::vector<std::string>{"girls/figure.png"});
  // Replacing the file after its pictures were asked for shows that building the node reuses what
  // that query read.
  assets.write("girls/figure.json", "not read again");
  auto node = figure();
  ASSERT_TRUE(node);
  EXPECT_TRUE(logLines().empty());
  // This call logs the missing file, and the failed create after it must stay silent, which leaves
  // one line in all.
  EXPECT_TRUE(SkeletonAnimation::pagePictures("none.json", "girls/figure.atlas").empty());
  EXPECT_FALSE(SkeletonAnimation::createWithFile("none.json", "girls/figure.atlas"));
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(SkeletonAnimationTest, DrawsSlotsInTheAnimatedDrawOrder) {
  // The inserted animation only changes the draw order: an offset of 1 moves the body slot one
  // place towards the front, past the face. Its key has no time, so it applies from the start.
  std::string json = replaced(kFigureJson, R"("animations": {)", R"("animations": {
    "front": {"drawOrder": [{"offsets": [{"slot": "body", "offset": 1}]}]},)");
  assets.write("girls/front.json", json);
  auto node = SkeletonAnimation::createWithFile("girls/front.json", "girls/figure.atlas", 1);
  ASSERT_TRUE(node);
  show(node);
  // Before the animation is set, the order is still that of the setup pose.
  EXPECT_EQ(drawn()[0].source, engine::Rect(2, 2, 100, 90));  // the torso at the back
  node->setAnimation(0, "front", false);
  advance(0.1);
  const auto draws = drawn();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].source, engine::Rect(2, 2, 100, 90));  // now in front
}
