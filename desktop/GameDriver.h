#pragma once

#include <string>
#include <vector>

#include "core/Image.h"

namespace desktop {

class GameObserver;

// One finger in view pixels of the surface reported to init (origin top-left, y down).
struct Finger {
  int id = 0;
  float x = 0.0f;
  float y = 0.0f;

  friend bool operator==(const Finger&, const Finger&) = default;
};

// The game as a host drives it: the renderer entry points (init, draw a frame, touches, back
// key, pause/resume) and the host → game callbacks. The player and the headless runner talk to
// the game through this alone, so both can be tested against a fake.
class GameDriver {
 public:
  virtual ~GameDriver() = default;

  // Receives the events of the log; null for none. Set before init to see the launch.
  virtual void setObserver(GameObserver* observer) = 0;

  // The renderer's init entry with the surface size in pixels. False when the game cannot start.
  virtual bool init(int widthPixels, int heightPixels) = 0;
  // One pass of the main loop (the host's draw call), `dt` seconds after the previous one:
  // actions, updates and timed callbacks run; the picture is drawn by frame().
  virtual void drawFrame(double dt) = 0;
  // The picture of the scene as it stands, drawn on demand: the window asks every frame, the
  // headless runner only for screenshots. Empty before init.
  virtual const engine::Image& frame() = 0;

  // Touches as the host's view delivers them: one finger going down or up, every finger that is
  // down on a move, the fingers lost on a cancel.
  virtual void touchBegin(const Finger& finger) = 0;
  virtual void touchesMove(const std::vector<Finger>& fingers) = 0;
  virtual void touchEnd(const Finger& finger) = 0;
  virtual void touchesCancel(const std::vector<Finger>& fingers) = 0;
  virtual void backKey() = 0;

  // Application lifecycle: entered background / will enter foreground.
  virtual void pause() = 0;
  virtual void resume() = 0;

  // Host → game callbacks.
  virtual void isAdColonyAdAvailable() = 0;
  virtual void adColonyVideoShown() = 0;
  virtual void saveShareCallback() = 0;
  virtual void scaleMyView(const std::string& value) = 0;

  // The host view's multi-touch switch as the game last set it (off until switched on).
  virtual bool multiTouchEnabled() const = 0;

  // True once the host has decided to leave the game (the desktop host's answer to the back
  // key on the main screen); the window player then quits.
  virtual bool exitRequested() const { return false; }

  // Set once the game has failed in a way it cannot go on from; the reason for the log.
  virtual bool failed() const { return false; }
  virtual std::string failureReason() const { return {}; }
};

}  // namespace desktop
