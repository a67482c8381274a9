/*
 * Feeds hand-made SDL events to PlayerInput and compares the text log of the fake driver behind it
 * with the expected begin, move, end, cancel and back calls. Mouse and touch events come in with
 * window or normalised coordinates and must come out as surface coordinates with small finger ids.
 * The Ctrl tests set SDL's modifier state before the press, since the handler has to find it there
 * and not in the event.
 */
#include <gtest/gtest.h>

#include "FakeGameDriver.h"
#include "PlayerInput.h"

namespace desktop {
namespace {

using Strings = std::vector<std::string>;

// Leaving which at 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes
// up from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here, not in
// pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

class PlayerInputTest : public ::testing::Test {
 protected:
  // The modifier state is global to the process, so it is cleared before and after each test; a
  // Ctrl left set would give the next test's mouse press a second finger.
  void SetUp() override { SDL_SetModState(KMOD_NONE); }
  void TearDown() override { SDL_SetModState(KMOD_NONE); }
  // The window size goes along with every event, so a test can resize the window just by changing
  // the two fields.
  void send(const SDL_Event& e) { input.handle(e, windowWidth, windowHeight); }

  // Declared before input, which is constructed with it: members are built in this order and
  // destroyed in reverse.
  FakeGameDriver driver;
  PlayerInput input{driver, 1024, 768};
  int windowWidth = 1024;
  int windowHeight = 768;
};

TEST_F(PlayerInputTest, TheMouseIsFingerZero) {
  send(mouseMotion(5, 5));  // no button: nothing
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  send(mouseMotion(110, 210));
  send(mouseButton(SDL_MOUSEBUTTONUP, 120, 220));
  EXPECT_EQ(driver.calls, (Strings{"begin 0 100 200", "move 0 110 210", "end 0 120 220"}));
}

TEST_F(PlayerInputTest, WindowPixelsBecomeViewPixelsOfTheReportedSurface) {
  windowWidth = 512;  // the window was made smaller than the surface
  windowHeight = 384;
  // The surface stays 1024x768, so both axes double: 256 * 1024 / 512 = 512 and 96 * 768 / 384 =
  // 192.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 256, 96));
  EXPECT_EQ(driver.calls, Strings{"begin 0 512 192"});
}

TEST_F(PlayerInputTest, ACapturedMouseOutsideTheWindowStaysOnTheSurface) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  // Each axis is clamped by itself: -50 becomes 0 and 900 becomes 768, the full height and not the
  // last pixel row 767.
  send(mouseMotion(-50, 900));
  EXPECT_EQ(driver.calls.back(), "move 0 0 768");
}

TEST_F(PlayerInputTest, OtherButtonsAndSyntheticTouchMiceAreIgnored) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(PlayerInputTest, CtrlPressMakesAMirroredSecondFinger) {
  SDL_SetModState(KMOD_LCTRL);
  // The second finger is the first one mirrored through the centre of the surface: 1024 - 400 =
  // 624 and 768 - 300 = 468. After the move to x 300 it sits at 1024 - 300 = 724. On release the
  // mirrored finger ends before the real one.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300));
  SDL_SetModState(KMOD_NONE);  // letting go of Ctrl keeps the gesture until the button is up
  send(mouseMotion(300, 300));
  send(mouseButton(SDL_MOUSEBUTTONUP, 300, 300));
  EXPECT_EQ(driver.calls, (Strings{"begin 0 400 300", "begin 1 624 468", "move 0 300 300|1 724 468",
                                   "end 1 724 468", "end 0 300 300"}));
}

TEST_F(PlayerInputTest, TouchFingersGetTheirOwnIds) {
  send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  send(finger(SDL_FINGERDOWN, 99, 0.0f, 1.0f));
  // A move reports all fingers that are down, so the resting finger 1 appears in the same call at
  // its last position, 0 768.
  send(finger(SDL_FINGERMOTION, 77, 0.25f, 0.25f));
  send(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
  send(finger(SDL_FINGERDOWN, 55, 1.0f, 0.0f));  // reuses the free id 0
  EXPECT_EQ(driver.calls, (Strings{"begin 0 512 192", "begin 1 0 768", "move 0 256 192|1 0 768",
                                   "end 0 256 384", "begin 0 1024 0"}));
}

TEST_F(PlayerInputTest, MouseAndTouchShareTheIdSpace) {
  send(finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f));
  // The touch already holds id 0, so the mouse takes the next free id instead of its usual 0.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_EQ(driver.calls, (Strings{"begin 0 0 0", "begin 1 10 10"}));
}

TEST_F(PlayerInputTest, MultiTouchOffDropsTheSecondFinger) {
  driver.multiTouch = false;
  SDL_SetModState(KMOD_LCTRL);
  // Ctrl still asks for a mirrored finger, but with multi-touch off neither its begin nor its part
  // of the later move reaches the driver.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300));
  send(mouseMotion(300, 300));
  EXPECT_EQ(driver.calls, (Strings{"begin 0 400 300", "move 0 300 300"}));
}

TEST_F(PlayerInputTest, BackKeys) {
  // Three of the four keys count as back; the letter a produces no call, hence three entries in
  // the log.
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a}) send(key(k));
  send(key(SDLK_ESCAPE, 1));  // auto-repeat is not a second press
  EXPECT_EQ(driver.calls, (Strings{"back", "back", "back"}));
}

TEST_F(PlayerInputTest, CancelAllEndsEveryFingerOnce) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 2));
  send(finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f));
  input.cancelAll();
  // Both fingers were already cancelled in one call, so these late releases must not add an end to
  // the log.
  send(mouseButton(SDL_MOUSEBUTTONUP, 1, 2));
  send(finger(SDL_FINGERUP, 5, 0.0f, 0.0f));
  EXPECT_EQ(driver.calls, (Strings{"begin 0 1 2", "begin 1 0 0", "cancel 0 1 2|1 0 0"}));
  EXPECT_TRUE(input.fingers().empty());
}

}  // namespace
}  // namespace desktop
