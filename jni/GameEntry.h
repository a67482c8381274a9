#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "core/Canvas.h"
#include "core/Geometry.h"
#include "core/Image.h"

class AppDelegate;

namespace engine {
class EngineContext;
class SceneRenderer;
}  // namespace engine

namespace vellamoor {

// The game as a host drives it, in C++: the renderer entry points (surface init, one frame,
// touches, back key, pause and resume). The JNI natives of the engine's renderer class forward to
// the library's process game (GameEntry::process()); the desktop driver owns one of its own.
// Everything runs on the rendering thread.
class GameEntry {
 public:
  struct Options {
    std::string assetDirectory;     // used when the entry makes the engine context
    std::string writableDirectory;  // likewise; empty: the engine's default
    std::uint64_t seed = 1;
    std::unique_ptr<engine::AudioEngine> audio;  // null: the recording (silent) back end
    std::string language = "en";                 // device language, two-letter code
    // Every frame the renderer redraws only in part is checked against a full redraw (logged
    // when it differs): the plays' check.
    bool checkFrames = false;
  };

  GameEntry();
  explicit GameEntry(Options options);
  ~GameEntry();
  GameEntry(const GameEntry&) = delete;
  GameEntry& operator=(const GameEntry&) = delete;

  // The game the JNI natives drive (one per loaded library).
  static GameEntry& process();

  // Called after each game call that reached the host (Java method name, string argument or ""),
  // and after each analytics call; the headless runner logs them. Empty: none.
  using HostCallObserver =
      std::function<void(const std::string& method, const std::string& argument)>;
  static void observeHostCalls(HostCallObserver observer);
  static void observeAnalytics(HostCallObserver observer);

  // Before the first init: where the engine context made by init finds its files and plays.
  void configure(Options options);
  // The device language; the launch and every main screen read it.
  void setDeviceLanguage(const std::string& code);

  // The drawing surface exists, in pixels. First start: frame size, application object, launch
  // (on the current engine context, or a new one made from the options). Later calls (surface
  // re-created) post "event_come_to_foreground" and change nothing else. False when the game
  // cannot start.
  bool init(int widthPixels, int heightPixels);
  bool isStarted() const { return app_ != nullptr; }

  // One pass of the main loop, `seconds` after the previous one.
  void drawFrame(float seconds);
  // Draws the running scene into `canvas`.
  void render(engine::Canvas& canvas);
  // The running scene drawn by the software renderer into a picture of the frame size (empty
  // before init).
  const engine::Image& frame();

  // Touches in view pixels (origin top-left).
  void touchesBegin(int id, float x, float y);
  void touchesMove(const std::vector<int>& ids, const std::vector<engine::Vec2>& points);
  void touchesEnd(int id, float x, float y);
  void touchesCancel(const std::vector<int>& ids, const std::vector<engine::Vec2>& points);
  void backKey();
  // The party table slides in as at the kitchen's finish: for plays that start past the
  // kitchen. False (and the current scene stays) when it is not built or the game has not started.
  bool startPartyTable();
  // The host app leaves / returns to the foreground.
  void pause();
  void resume();

  // Ends the running scene and drops the application (and the context the entry made).
  void shutdown();

  AppDelegate* application() const { return app_.get(); }
  engine::EngineContext* context() const;

 private:
  bool ready() const;

  Options options_;
  std::unique_ptr<engine::EngineContext> ownContext_;
  std::unique_ptr<AppDelegate> app_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
};

}  // namespace vellamoor
