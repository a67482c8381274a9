#pragma once

#include <string>
#include <vector>

#include "EngineTest.h"
#include "GameEntry.h"
#include "core/Geometry.h"
#include "scene/Scene.h"

class AppDelegate;

namespace gametest {

// EngineTest for the game: the shared game state reset before and after, the host reached
// through an in-process JVM running the recording test host (so every demoClass and analytics
// call crosses JNI and is seen by the observer hooks), and a boot through the application
// object's launch with a chosen device language and screen size.
//
// events() is one timeline of what the game did: "host METHOD [ARG]", "analytics METHOD ARG",
// "settings KEY VALUE", "music …" and "effect …" (the recording audio engine's details).
class GameTest : public engine::testing::EngineTest {
 protected:
  GameTest();
  explicit GameTest(engine::testing::EngineTestOptions options);
  ~GameTest() override;
  void SetUp() override;
  void TearDown() override;

  // The renderer's init entry with the device language: the launch runs the splash screen.
  bool boot(const std::string& language = "en", engine::Size pixels = {1024, 768});
  // Boots and waits until the main screen runs (splash 1.5 s and a frame).
  void bootToMainScreen(const std::string& language = "en");
  vellamoor::GameEntry& entry() { return entry_; }
  AppDelegate* app() { return entry_.application(); }

  // Whether the JVM test host runs in this process (host calls are only seen with it).
  static bool hostAvailable();

  const std::vector<std::string>& events() const { return events_; }
  // Only the events starting with `prefix` ("host ", "analytics " …), prefix kept.
  std::vector<std::string> eventsOf(const std::string& prefix) const;
  std::vector<std::string> hostCalls() const { return eventsOf("host "); }
  void clearEvents() { events_.clear(); }

  // The first child of the running scene as L (null when it is something else).
  template <class L>
  L* runningLayer() {
    engine::Scene* scene = runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<L*>(scene->getChildren().front().get());
  }
  // The class name of the running scene's layer ("" when none).
  std::string runningLayerName();
  // Taps the centre of the node's bounding box (the node's parent must sit at the origin).
  void tapNode(const engine::Node* node);
  engine::Vec2 centreOf(const engine::Node* node) const;

 private:
  void installObservers();
  void removeObservers();

  vellamoor::GameEntry entry_;
  std::vector<std::string> events_;
};

}  // namespace gametest
