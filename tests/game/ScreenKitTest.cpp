/*
 * Exercises the ScreenKit helpers one by one on small nodes, sprites and layers: scaling, pulses,
 * touch locks, parking, hit tests, particles, picture changes and touch logging. Helpers that work
 * over time need their node inside a running scene, so those tests build a scene, run it and then
 * step the clock with advance(). The screen size is global state shared with the game, which is
 * why the fixture resets the game state after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "GameState.h"
#include "ScreenKit.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

class ScreenKitTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    resetGameState();
    EngineTest::TearDown();
  }
};

TEST_F(ScreenKitTest, DesignPointsFollowTheScreenSize) {
  // Twice the design width of 1024 and half the design height of 768, so x doubles and y halves:
  // (100, 100) becomes (200, 50). The base scale is a single number for both axes, here (2 + 0.5)
  // / 2 = 1.25.
  My_ScreenSize = {2048, 384};
  EXPECT_EQ(ScreenKit::design(100, 100), engine::Vec2(200, 50));
  EXPECT_EQ(ScreenKit::baseScale(), 1.25f);
}

TEST_F(ScreenKitTest, PulseGoesToTheFactorAndBackToTheBase) {
  auto layer = engine::Layer::create();
  auto node = engine::Node::create();
  layer->addChild(node);
  auto scene = engine::Scene::create();
  scene->addChild(layer);
  runScene(scene);
  // The last argument is a wait before the pulse and the third is the time of each half: scale 1.0
  // until 0.4 s, 1.1 at 0.6 s, 1.0 again at 0.8 s. No action is left afterwards, so the pulse runs
  // once and does not repeat.
  ScreenKit::pulse(node.get(), 1.1f, 0.2f, 0.4f);
  advance(0.4);
  EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
  advance(0.2);
  EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f);
  advance(0.2);
  EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

class LockedLayer : public engine::Layer {
 public:
  static engine::RefPtr<LockedLayer> create() {
    return engine::RefPtr<LockedLayer>(new LockedLayer);
  }
  // Passed to lockTouches as a member pointer, this is what turns touches back on when the delay
  // ends.
  void unlock() { setTouchEnabled(true); }
};

TEST_F(ScreenKitTest, TouchLockReleasesAfterItsDelay) {
  auto layer = LockedLayer::create();
  layer->setTouchEnabled(true);
  auto scene = engine::Scene::create();
  scene->addChild(layer);
  runScene(scene);
  ScreenKit::lockTouches(layer.get(), 2.0f, &LockedLayer::unlock);
  EXPECT_FALSE(layer->isTouchEnabled());
  advance(1.0);
  ScreenKit::lockTouches(layer.get(), 2.0f, &LockedLayer::unlock);  // keeps its pending time
  // The clock now stands at 2.0 s, the end of the first lock; a restarted one would last until 3.0
  // s.
  advance(1.0);
  EXPECT_TRUE(layer->isTouchEnabled());
}

TEST_F(ScreenKitTest, ParkedNodesAreFarAway) {
  auto node = engine::Node::create();
  ScreenKit::park(node.get());
  EXPECT_TRUE(ScreenKit::isParked(node.get()));
  EXPECT_EQ(node->getPosition(), engine::Vec2(100000, 1000000));
}

TEST_F(ScreenKitTest, PlaceholdersNeverHit) {
  auto missing = engine::Sprite::create("no such picture.png");
  // The point is the sprite's own default position, so the miss comes from the picture being
  // absent and not from distance.
  EXPECT_FALSE(ScreenKit::hits(missing.get(), {0, 0}));
  auto button = engine::Sprite::create("mainscreen_multi.png");
  button->setPosition(100, 100);
  EXPECT_TRUE(ScreenKit::hits(button.get(), {100, 100}));
  EXPECT_FALSE(ScreenKit::hits(button.get(), {300, 100}));
  EXPECT_FALSE(ScreenKit::hits(nullptr, {0, 0}));
}

TEST_F(ScreenKitTest, ParticleSwitches) {
  auto stars = ScreenKit::makeParticle("silver_star.plist");
  EXPECT_EQ(ScreenKit::particleFile(stars.get()), "silver_star.plist");
  ScreenKit::particleStop(stars.get());
  EXPECT_FALSE(ScreenKit::particleIsActive(stars.get()));
  ScreenKit::particleRestart(stars.get());
  EXPECT_TRUE(ScreenKit::particleIsActive(stars.get()));
  // Only the explicit restart is counted; making the particle and stopping it add nothing.
  EXPECT_EQ(ScreenKit::particleRestarts(stars.get()), 1);
}

// A burst is finished once its emission and its last particle are over; a file that failed to
// load has nothing to draw from the start.
TEST_F(ScreenKitTest, ParticlesFinishWhenTheirBurstIsOver) {
  auto scene = engine::Scene::create();
  runScene(scene);
  auto burst = ScreenKit::makeParticle("ToolCompleteParticle.plist");
  // The burst must be in the running scene, since its emission and particles age with the scene's
  // clock.
  scene->addChild(burst);
  frames(1);
  EXPECT_FALSE(ScreenKit::particleIsFinished(burst.get()));
  advance(3.0);
  EXPECT_TRUE(ScreenKit::particleIsFinished(burst.get()));
  EXPECT_TRUE(ScreenKit::particleIsFinished(ScreenKit::makeParticle("no such file.plist").get()));
  EXPECT_TRUE(ScreenKit::particleIsFinished(nullptr));
}

TEST_F(ScreenKitTest, NumberedNamesAndPicturesBySwap) {
  EXPECT_EQ(ScreenKit::numbered("nailShap%d_fingar%d.png", 3, 2), "nailShap3_fingar2.png");
  EXPECT_EQ(ScreenKit::numbered("Sticker Use_%d.png", 10), "Sticker Use_10.png");
  auto background = engine::Sprite::create("NailArtBg_1.png");
  ScreenKit::showPicture(background.get(), "NailArtBg_4.png");
  EXPECT_EQ(background->getTexture()->name(), "NailArtBg_4.png");
  EXPECT_EQ(background->getContentSize(), (engine::Size{1024, 768}));
  // Unlike swapPicture and showWholePicture, a failed load here does not keep the old picture: the
  // sprite turns into a placeholder.
  ScreenKit::showPicture(background.get(), "no such picture.png");
  EXPECT_TRUE(background->isPlaceholder());
}

}  // namespace

namespace {

TEST_F(ScreenKitTest, FrameAnimationsShowEachPictureInTurnAndKeepTheLast) {
  // The numbers are used in the order given and repeats are kept, so a picture can come back later
  // in an animation.
  EXPECT_EQ(
      ScreenKit::numberedPictures("level_flower%d.png", {1, 2, 1}),
      (std::vector<std::string>{"level_flower1.png", "level_flower2.png", "level_flower1.png"}));
  auto flower = engine::Sprite::create("level_flower1.png");
  auto layer = engine::Layer::create();
  layer->addChild(flower);
  auto scene = engine::Scene::create();
  scene->addChild(layer);
  runScene(scene);
  flower->runAction(
      ScreenKit::frameAnimation(ScreenKit::numberedPictures("level_flower%d.png", {2, 3}), 0.2f));
  // Each picture lasts 0.2 s: 0.1 s falls in the first, 0.3 s in the second, and 1.3 s is well
  // past the end at 0.4 s. The picture the sprite had before the animation is not restored.
  advance(0.1);
  EXPECT_EQ(flower->getTexture()->name(), "level_flower2.png");
  advance(0.2);
  EXPECT_EQ(flower->getTexture()->name(), "level_flower3.png");
  advance(1.0);
  EXPECT_EQ(flower->getTexture()->name(), "level_flower3.png");
}

// A swap keeps the sprite's size; a picture that fails to load leaves the old one.
TEST_F(ScreenKitTest, SwappedPicturesKeepTheSpritesSize) {
  auto eye = engine::Sprite::create("makeUpEye_Ball.png");
  const engine::Size size = eye->getContentSize();
  ScreenKit::swapPicture(eye.get(), ScreenKit::numbered("makeUp_Lence%d.png", 3));
  EXPECT_EQ(eye->getTexture()->name(), "makeUp_Lence3.png");
  EXPECT_EQ(eye->getContentSize(), size);
  ScreenKit::swapPicture(eye.get(), "no such picture.png");
  EXPECT_EQ(eye->getTexture()->name(), "makeUp_Lence3.png");
  // A null sprite is accepted and ignored.
  ScreenKit::swapPicture(nullptr, "makeUp_Lence3.png");
}

// A whole picture brings its own size; one that fails to load leaves the old picture and size.
TEST_F(ScreenKitTest, WholePicturesBringTheirOwnSize) {
  auto soap = engine::Sprite::create("makeUpEye_Ball.png");
  ScreenKit::showWholePicture(soap.get(), "NailArtBg_4.png");
  EXPECT_EQ(soap->getTexture()->name(), "NailArtBg_4.png");
  EXPECT_EQ(soap->getContentSize(), (engine::Size{1024, 768}));
  ScreenKit::showWholePicture(soap.get(), "no such picture.png");
  EXPECT_EQ(soap->getTexture()->name(), "NailArtBg_4.png");
  EXPECT_EQ(soap->getContentSize(), (engine::Size{1024, 768}));
  ScreenKit::showWholePicture(nullptr, "NailArtBg_4.png");
}

TEST_F(ScreenKitTest, TheTouchPositionLinesForDevelopers) {
  clearLog();
  ScreenKit::logTouchPosition({612.4f, 33.6f});
  const std::string rule(44, '=');
  // Coordinates are rounded to the nearest whole number, 612.4 to 612 and 33.6 to 34, and the line
  // stands between two rules of 44 signs.
  EXPECT_EQ(logLines(), (std::vector<std::string>{rule, "ccp(POSX*612,POSY*34)", rule}));
}

}  // namespace
