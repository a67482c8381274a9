/*
 * Turns SDL mouse, touch and key events into game fingers and back-key calls. handle dispatches by
 * event type; the mouse and touch handlers map the position to the surface, store the finger in
 * fingers_ and pass it to the touch filter through down, moveAll or up. Mouse, mirror and touch
 * fingers share one id space, so an id from freeId has to be stored before the next one is asked
 * for. cancelAll drops all of this state at once.
 */
#include "PlayerInput.h"

#include <algorithm>

namespace desktop {

PlayerInput::PlayerInput(GameDriver& driver, int surfaceWidth, int surfaceHeight)
    : driver_(driver),
      mapping_(surfaceWidth, surfaceHeight),
      touches_(driver),
      surfaceWidth_(surfaceWidth),
      surfaceHeight_(surfaceHeight) {}

void PlayerInput::handle(const SDL_Event& event, int windowWidth, int windowHeight) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      mouseDown(event.button, windowWidth, windowHeight);
      break;
    case SDL_MOUSEMOTION:
      mouseMove(event.motion, windowWidth, windowHeight);
      break;
    case SDL_MOUSEBUTTONUP:
      mouseUp(event.button, windowWidth, windowHeight);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      touch(event.tfinger);
      break;
    case SDL_KEYDOWN:
      key(event.key);
      break;
    default:
      break;
  }
}

Finger PlayerInput::mouseFinger(int id, int x, int y, int windowWidth, int windowHeight) const {
  Finger f = mapping_.fromWindow(id, static_cast<float>(x), static_cast<float>(y), windowWidth,
                                 windowHeight);
  // The mouse is captured while a button is down and may leave the window; a finger cannot.
  f.x = std::clamp(f.x, 0.0f, static_cast<float>(surfaceWidth_));
  f.y = std::clamp(f.y, 0.0f, static_cast<float>(surfaceHeight_));
  return f;
}

// Point reflection through the centre: on a 1024 by 768 surface (100, 200) gives (924, 568). A
// clamped finger has its mirror image within the surface too.
Finger PlayerInput::mirrored(int id, const Finger& f) const {
  return {id, static_cast<float>(surfaceWidth_) - f.x, static_cast<float>(surfaceHeight_) - f.y};
}

// Smallest id not in use, so ids come back after a lift: with fingers 0 and 2 down the next is 1.
int PlayerInput::freeId() const {
  int id = 0;
  while (fingers_.count(id)) ++id;
  return id;
}

void PlayerInput::mouseDown(const SDL_MouseButtonEvent& e, int windowWidth, int windowHeight) {
  // Touches also arrive as synthetic mouse events; they are handled as fingers already.
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT || mouseId_ >= 0) return;
  mouseId_ = freeId();
  const Finger f = mouseFinger(mouseId_, e.x, e.y, windowWidth, windowHeight);
  down(f);
  if (SDL_GetModState() & KMOD_CTRL) {
    // Asked for only after down has stored the mouse finger, or both would get the same id.
    mirrorId_ = freeId();
    down(mirrored(mirrorId_, f));
  }
}

void PlayerInput::mouseMove(const SDL_MouseMotionEvent& e, int windowWidth, int windowHeight) {
  if (e.which == SDL_TOUCH_MOUSEID || mouseId_ < 0) return;
  const Finger f = mouseFinger(mouseId_, e.x, e.y, windowWidth, windowHeight);
  fingers_[mouseId_] = f;
  if (mirrorId_ >= 0) fingers_[mirrorId_] = mirrored(mirrorId_, f);
  moveAll();
}

void PlayerInput::mouseUp(const SDL_MouseButtonEvent& e, int windowWidth, int windowHeight) {
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT || mouseId_ < 0) return;
  const Finger f = mouseFinger(mouseId_, e.x, e.y, windowWidth, windowHeight);
  // up passes on the stored finger, so the lift position has to be stored first.
  fingers_[mouseId_] = f;
  // The second finger lifts first, as a pinch ends on a device.
  if (mirrorId_ >= 0) {
    fingers_[mirrorId_] = mirrored(mirrorId_, f);
    up(mirrorId_);
    mirrorId_ = -1;
  }
  up(mouseId_);
  mouseId_ = -1;
}

void PlayerInput::touch(const SDL_TouchFingerEvent& e) {
  const auto known = touchIds_.find(e.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    // A repeated down would otherwise take a second id and leave the first finger down for good.
    if (known != touchIds_.end()) return;
    const int id = freeId();
    touchIds_[e.fingerId] = id;
    down(mapping_.fromNormalised(id, e.x, e.y));
    return;
  }
  if (known == touchIds_.end()) return;
  const int id = known->second;
  fingers_[id] = mapping_.fromNormalised(id, e.x, e.y);
  if (e.type == SDL_FINGERMOTION) {
    moveAll();
  } else {
    touchIds_.erase(known);
    up(id);
  }
}

void PlayerInput::key(const SDL_KeyboardEvent& e) {
  // Holding the key counts as one press.
  if (e.repeat) return;
  const SDL_Keycode k = e.keysym.sym;
  if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) driver_.backKey();
}

void PlayerInput::down(const Finger& f) {
  fingers_[f.id] = f;
  touches_.begin(f);
}

void PlayerInput::moveAll() {
  std::vector<Finger> all;
  // The filter gets all fingers that are down, in id order, not just the one that moved.
  for (const auto& [id, f] : fingers_) all.push_back(f);
  touches_.move(all);
}

void PlayerInput::up(int id) {
  const auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  const Finger f = it->second;
  fingers_.erase(it);
  touches_.end(f);
}

void PlayerInput::cancelAll() {
  std::vector<Finger> all;
  for (const auto& [id, f] : fingers_) all.push_back(f);
  // With the ids forgotten, a late button or finger release finds nothing to lift and is ignored.
  fingers_.clear();
  touchIds_.clear();
  mouseId_ = -1;
  mirrorId_ = -1;
  touches_.cancel(all);
}

}  // namespace desktop
