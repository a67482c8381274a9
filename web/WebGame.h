#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"

namespace engine {
class EngineContext;
struct Image;
}  // namespace engine

namespace vellamoor {
class GameEntry;
}  // namespace vellamoor

namespace web {

// The game as the browser page drives it: an engine context of its own (assets packaged in the
// module's file system, the writable directory kept in IndexedDB by the page), the game's entry
// points, and the frame handed over as canvas pixels.
class WebGame {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    std::string language = "en";
    std::uint64_t seed = 1;
    std::string assetDirectory = "/assets";
    std::string writableDirectory = "/save";
  };

  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  bool start(Options options);
  bool isStarted() const { return game_ != nullptr; }
  void step(float seconds);
  // Draws the running scene into the frame; false before the start or with nothing drawn.
  bool render();
  // The frame last rendered as canvas pixels (RGBA bytes, opaque), width × height, in a buffer
  // kept between frames.
  const std::uint8_t* picture();

  void touchBegin(int id, float x, float y);
  void touchMove(int id, float x, float y);
  void touchEnd(int id, float x, float y);
  void touchCancel(int id, float x, float y);
  void backKey();
  void pause();
  void resume();
  // The page fetches all but the splash's files after the launch and says when the rest is in
  // the asset directory (before the start or after); until then the splash waits.
  void assetsArrived();

  // Seconds of play on the engine's clock.
  double time() const;
  // The class of the running scene's first layer ("" before the start).
  std::string sceneName() const;

 private:
  Options options_;
  std::unique_ptr<engine::EngineContext> context_;
  std::unique_ptr<vellamoor::GameEntry> game_;
  const engine::Image* frame_ = nullptr;
  std::vector<std::uint32_t> canvas_;
  bool assetsArrived_ = false;
};

}  // namespace web
