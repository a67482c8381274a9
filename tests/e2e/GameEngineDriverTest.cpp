// The real game behind the driver, headless and without a JVM: what it reports to the observer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DesktopPaths.h"
#include "GameEngineDriver.h"
#include "GameObserver.h"
#include "TemporaryDirectory.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace desktop {
namespace {

// Every event as "kind detail", in order.
class RecordingObserver : public GameObserver {
 public:
  void sceneStarted(const std::string& layer) override { add("scene " + layer); }
  void music(const std::string& d) override { add("music " + d); }
  void effect(const std::string& d) override { add("effect " + d); }
  // The flag keeps a call without an argument apart from one with an empty argument, which leaves
  // a trailing space.
  void hostCall(const std::string& method, const std::string& argument, bool has) override {
    add("host " + method + (has ? " " + argument : ""));
  }
  void analytics(const std::string& method, const std::string& argument) override {
    add("analytics " + method + " " + argument);
  }
  void settingsWrite(const std::string& key, const std::string& value) override {
    add("store " + key + " = " + value);
  }
  void missingAsset(const std::string& file) override { add("missing " + file); }
  void logLine(const std::string& tag, const std::string& line) override {
    add("log " + (tag.empty() ? line : "[" + tag + "] " + line));
  }

  bool has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  // Looks for the kind and a space at the very start of an event, so host does not match a longer
  // word that begins the same way.
  bool hasKind(const std::string& kind) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.rfind(kind + " ", 0) == 0; });
  }

  std::vector<std::string> events;

 private:
  void add(std::string event) { events.push_back(std::move(event)); }
};

class GameEngineDriverTest : public ::testing::Test {
 protected:
  // Gives a game that writes into the fixture's temporary directory, draws no window and starts no
  // host. A test can pass another asset directory to see how the game copes without its files.
  GameSettings settings(std::string assetDirectory = DesktopPaths::assetDirectory()) {
    GameSettings s;
    s.assetDirectory = std::move(assetDirectory);
    s.writableDirectory = data_.path();
    s.headless = true;
    s.startHost = false;
    return s;
  }
  // Steps the game by simulated time, not by the clock: 3.0 seconds are 180 frames of 1/60 s,
  // drawn as fast as they go.
  static void play(GameEngineDriver& game, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game.drawFrame(1.0 / 60);
  }

  // Both members outlive the game, which is a local of each test and so is destroyed before the
  // fixture.
  TemporaryDirectory data_{"vellamoor-driver-test"};
  RecordingObserver observer_;
};

TEST_F(GameEngineDriverTest, ReportsTheLaunchTheMusicAndTheMainScreen) {
  GameEngineDriver game(settings());
  // Attached before init, because the splash scene and its music are reported while init runs; the
  // two checks after it come before any frame is drawn.
  game.setObserver(&observer_);
  ASSERT_TRUE(game.init(1024, 768));
  EXPECT_TRUE(observer_.has("scene SplashScreen"));
  EXPECT_TRUE(observer_.has("music play \"Screen 1.mp3\" loop"));
  // Three simulated seconds are enough for the splash to give way to the main screen.
  play(game, 3.0);
  EXPECT_TRUE(observer_.has("scene mainscreen"));
  EXPECT_FALSE(observer_.hasKind("missing"));
  EXPECT_FALSE(game.failed());
  // Detached while the game still exists, so that shutting it down no longer reports to the
  // observer.
  game.setObserver(nullptr);
}

TEST_F(GameEngineDriverTest, WithoutAJvmNoHostCallIsReported) {
  GameEngineDriver game(settings());
  game.setObserver(&observer_);
  ASSERT_TRUE(game.init(1024, 768));
  // The same stretch that reaches the main screen above, so the absence of host and analytics
  // events covers the launch as well.
  play(game, 3.0);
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
  // Despite its question-like name this is a notification from the host: it returns nothing used
  // here and shows up as a settings write of true. The share callback is visible only through its
  // log line.
  game.isAdColonyAdAvailable();
  game.saveShareCallback();
  EXPECT_TRUE(observer_.has("store isAdColonyAdAvailable = true"));
  EXPECT_TRUE(observer_.has("log Sharing Done"));
  game.setObserver(nullptr);
}

TEST_F(GameEngineDriverTest, EveryAssetThatFailsToLoadIsReportedAndTheGameGoesOn) {
  // A fresh directory without any files, so whatever the game tries to load from it fails.
  TemporaryDirectory noAssets("vellamoor-no-assets");
  GameEngineDriver game(settings(noAssets.path()));
  game.setObserver(&observer_);
  // The result is left unchecked on purpose of the test's subject: only the reports matter, and
  // the game must get through the following frames.
  game.init(1024, 768);
  play(game, 3.0);
  // Music goes through the same report as other assets, under its plain file name.
  EXPECT_TRUE(observer_.has("missing Screen 1.mp3"));
  EXPECT_TRUE(observer_.hasKind("missing"));
  game.setObserver(nullptr);
}

// Exists to give the scene a layer whose class name differs from that of a plain engine layer.
class NamedLayer : public engine::Layer {
 public:
  std::string className() const override { return "NamedLayer"; }
};

TEST(GameEngineDriverLayerTest, TheSceneIsNamedAfterItsFirstLayer) {
  // No scene gives an empty name, and a scene without any layer falls back to its own class name.
  EXPECT_EQ(GameEngineDriver::layerClassOf(nullptr), "");
  auto scene = engine::Scene::create();
  EXPECT_EQ(GameEngineDriver::layerClassOf(scene.get()), "Scene");
  // The plain node comes first but is no layer, so it is passed over; the layer added last must
  // not win over NamedLayer either.
  scene->addChild(engine::Node::create());
  scene->addChild(engine::makeRef<NamedLayer>());
  scene->addChild(engine::Layer::create());
  EXPECT_EQ(GameEngineDriver::layerClassOf(scene.get()), "NamedLayer");
}

}  // namespace
}  // namespace desktop
