#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "GameDriver.h"
#include "SurfaceMapping.h"
#include "TouchFilter.h"

namespace desktop {

// Window input as the game's fingers and back key. The mouse (left button) is one finger;
// with Ctrl held at the press it is two: the mouse and its mirror image through the window
// centre, for scaling and turning stickers. Touch-screen fingers are fingers with ids of their
// own. Esc, Backspace and the Android back key are the back key.
class PlayerInput {
 public:
  PlayerInput(GameDriver& driver, int surfaceWidth, int surfaceHeight);

  // One event of a window whose size (in window units, as mouse events are) is given.
  void handle(const SDL_Event& event, int windowWidth, int windowHeight);
  // Ends every finger that is down with a cancel (the window went away under them).
  void cancelAll();

  // Fingers down, in view pixels, by game id.
  const std::map<int, Finger>& fingers() const { return fingers_; }

 private:
  void mouseDown(const SDL_MouseButtonEvent& e, int windowWidth, int windowHeight);
  void mouseMove(const SDL_MouseMotionEvent& e, int windowWidth, int windowHeight);
  void mouseUp(const SDL_MouseButtonEvent& e, int windowWidth, int windowHeight);
  void touch(const SDL_TouchFingerEvent& e);
  void key(const SDL_KeyboardEvent& e);

  Finger mouseFinger(int id, int x, int y, int windowWidth, int windowHeight) const;
  Finger mirrored(int id, const Finger& f) const;
  int freeId() const;
  void down(const Finger& f);
  void moveAll();
  void up(int id);

  GameDriver& driver_;
  SurfaceMapping mapping_;
  TouchFilter touches_;
  int surfaceWidth_;
  int surfaceHeight_;
  std::map<int, Finger> fingers_;
  int mouseId_ = -1;   // game id of the mouse finger while the button is down
  int mirrorId_ = -1;  // game id of the mirrored finger of a Ctrl press
  std::map<SDL_FingerID, int> touchIds_;
};

}  // namespace desktop
