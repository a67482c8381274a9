#pragma once

#include <memory>
#include <string>

#include "EmbeddedHost.h"
#include "GameDriver.h"
#include "GameDriverFactory.h"
#include "core/Image.h"
#include "core/Log.h"

namespace engine {
class AudioEngine;
class EngineContext;
class Scene;
}  // namespace engine

namespace vellamoor {
class GameEntry;
}

namespace desktop {

// The real game behind the driver interface: an engine context of its own (asset and writable
// directories, seed, SDL sound in the window or the recording back end headless), the game's
// entry points (which draw the running scene on demand), and the desktop host in
// an embedded JVM when a JDK is present. Every event of the game reaches the observer.
class GameEngineDriver : public GameDriver {
 public:
  explicit GameEngineDriver(GameSettings settings);
  ~GameEngineDriver() override;

  void setObserver(GameObserver* observer) override { observer_ = observer; }
  bool init(int widthPixels, int heightPixels) override;
  void drawFrame(double dt) override;
  const engine::Image& frame() override;

  void touchBegin(const Finger& finger) override;
  void touchesMove(const std::vector<Finger>& fingers) override;
  void touchEnd(const Finger& finger) override;
  void touchesCancel(const std::vector<Finger>& fingers) override;
  void backKey() override;
  void pause() override;
  void resume() override;

  void isAdColonyAdAvailable() override;
  void adColonyVideoShown() override;
  void saveShareCallback() override;
  void scaleMyView(const std::string& value) override;

  bool multiTouchEnabled() const override;
  bool exitRequested() const override;
  bool failed() const override { return !failure_.empty(); }
  std::string failureReason() const override { return failure_; }

  // The layer class the scene log names: the scene's first child that is a layer, else the
  // scene's own class ("" for none).
  static std::string layerClassOf(engine::Scene* scene);

 private:
  void startAtChosenScene();
  static bool checksFrames();
  std::unique_ptr<engine::AudioEngine> makeAudio();
  void startHost();
  engine::Log::Sink logSink();
  void hookObservers();
  void unhookObservers();

  GameSettings settings_;
  GameObserver* observer_ = nullptr;
  mutable EmbeddedHost host_;
  std::unique_ptr<engine::EngineContext> context_;
  std::unique_ptr<vellamoor::GameEntry> game_;
  engine::Log stderrLog_;
  engine::Image empty_;
  std::string failure_;
  bool checksFrames_ = false;
};

}  // namespace desktop
