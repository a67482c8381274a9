#pragma once

#include <ostream>
#include <string>

#include "GameDriver.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace desktop {

// The game in a real window: one streaming texture updated with each software frame and
// stretched over the whole window (exact fit), presented with vsync (paced by a timer where
// vsync does not hold the loop).
class Player {
 public:
  struct Config {
    int surfaceWidth = 1024;  // the pixel size reported to the game's init
    int surfaceHeight = 768;
    int windowWidth = 1024;
    int windowHeight = 768;
    std::string title = "Vellamoor";
    bool printStats = false;  // frame count and rate in the log every second
    // Where the events of the game go as an event log (seconds of play time); null for none.
    std::ostream* events = nullptr;
  };

  Player(GameDriver& driver, Config config);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Opens the window, starts the game and plays until the window is closed: 0 then, 1 when the
  // window or the game fails, 3 when there is no display to open the window on.
  int run();

 private:
  bool open();
  void close();
  bool present(bool newFrame);
  double refreshRate() const;

  GameDriver& driver_;
  Config config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool videoStarted_ = false;
  bool noDisplay_ = false;
};

}  // namespace desktop
