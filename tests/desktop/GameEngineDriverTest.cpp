// The real game behind the driver, headless and without a JVM: what it reports to the observer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopPaths.h"
#include "GameEngineDriver.h"
#include "RecordingObserver.h"
#include "TemporaryDirectory.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace desktop {
namespace {

// Gives each test a fresh data directory and an observer that records events as text. The tests
// attach the observer before init, because the first scene and the music are reported during init,
// before a frame is drawn. Both members outlive the game, which is local to the test body, so an
// ASSERT that returns early leaves it no dangling observer.
class GameEngineDriverTest : public ::testing::Test {
 protected:
  // Points the store at the temporary directory and turns the host off, so no JVM is started and
  // tests share no saved settings.
  GameSettings settings(std::string assetDirectory = DesktopPaths::assetDirectory()) {
    GameSettings s;
    s.assetDirectory = std::move(assetDirectory);
    s.writableDirectory = data_.path();
    s.headless = true;
    s.startHost = false;
    return s;
  }
  // Steps the game by fixed 1/60 s frames without waiting in real time: 3.0 s is 180 frames. A
  // fraction of a frame is cut off.
  static void play(GameEngineDriver& game, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game.drawFrame(1.0 / 60);
  }

  TemporaryDirectory data_{"vellamoor-driver-test"};
  RecordingObserver observer_;
};

TEST_F(GameEngineDriverTest, ReportsTheLaunchTheMusicAndTheMainScreen) {
  GameEngineDriver game(settings());
  game.setObserver(&observer_);
  ASSERT_TRUE(game.init(1024, 768));
  EXPECT_TRUE(observer_.has("scene SplashScreen"));
  EXPECT_TRUE(observer_.has("music play \"Screen 1.mp3\" loop"));
  play(game, 3.0);
  EXPECT_TRUE(observer_.has("scene mainscreen"));
  EXPECT_FALSE(observer_.hasKind("missing"));
  EXPECT_FALSE(game.failed());
  game.setObserver(nullptr);
}

TEST_F(GameEngineDriverTest, WithoutAJvmNoHostCallIsReported) {
  GameEngineDriver game(settings());
  game.setObserver(&observer_);
  ASSERT_TRUE(game.init(1024, 768));
  play(game, 3.0);
  // The same three seconds as in the launch test, so the main screen has been reached and still no
  // host call shows up.
  EXPECT_FALSE(observer_.hasKind("host"));
  EXPECT_FALSE(observer_.hasKind("analytics"));
  EXPECT_FALSE(game.exitRequested());
  EXPECT_FALSE(game.multiTouchEnabled());
  game.setObserver(nullptr);
}

TEST_F(GameEngineDriverTest, HostCallbacksReachTheGame) {
  GameEngineDriver game(settings());
  game.setObserver(&observer_);
  ASSERT_TRUE(game.init(1024, 768));
  game.isAdColonyAdAvailable();
  game.saveShareCallback();
  // The callback shows up as a write to the settings store, the share callback below as a log
  // line.
  EXPECT_TRUE(observer_.has("store isAdColonyAdAvailable = true"));
  EXPECT_TRUE(observer_.has("log Sharing Done"));
  game.setObserver(nullptr);
}

TEST_F(GameEngineDriverTest, EveryAssetThatFailsToLoadIsReportedAndTheGameGoesOn) {
  TemporaryDirectory noAssets("vellamoor-no-assets");
  GameEngineDriver game(settings(noAssets.path()));
  game.setObserver(&observer_);
  // The result is left unchecked, since this test is about the reports and about playing on
  // without assets.
  game.init(1024, 768);
  play(game, 3.0);
  EXPECT_TRUE(observer_.has("missing Screen 1.mp3"));
  EXPECT_TRUE(observer_.hasKind("missing"));
  game.setObserver(nullptr);
}

TEST_F(GameEngineDriverTest, WhatTheStoreSaysAtStartUpReachesTheLog) {
  // The JSON stops after the colon, so it cannot be parsed. It has to be in place before the game
  // starts and reads its settings.
  std::ofstream(data_.path() + "/settings.json") << "{\"MyMultiLanguageID\": ";
  GameEngineDriver game(settings());
  game.setObserver(&observer_);
  ASSERT_TRUE(game.init(1024, 768));
  const auto aside =
      std::find_if(observer_.events.begin(), observer_.events.end(), [](const std::string& e) {
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        return e.rfind("log SettingsStore: ", 0) == 0 &&
               e.find("settings.json.corrupt") != std::string::npos;
      });
  EXPECT_NE(aside, observer_.events.end());
  game.setObserver(nullptr);
}

// Has a class name of its own, so the test can tell it from a plain Layer.
class NamedLayer : public engine::Layer {
 public:
  std::string className() const override { return "NamedLayer"; }
};

TEST(GameEngineDriverLayerTest, TheSceneIsNamedAfterItsFirstLayer) {
  EXPECT_EQ(GameEngineDriver::layerClassOf(nullptr), "");
  auto scene = engine::Scene::create();
  // Without a layer among its children the scene's own class name is used.
  EXPECT_EQ(GameEngineDriver::layerClassOf(scene.get()), "Scene");
  // The plain node comes first and must be passed over; the Layer added last must not win over
  // NamedLayer.
  scene->addChild(engine::Node::create());
  scene->addChild(engine::makeRef<NamedLayer>());
  scene->addChild(engine::Layer::create());
  EXPECT_EQ(GameEngineDriver::layerClassOf(scene.get()), "NamedLayer");
}

}  // namespace
}  // namespace desktop
