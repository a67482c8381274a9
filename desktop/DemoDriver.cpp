/*
 * Paints a test picture that reacts to input, with no game behind it. Calls to drawFrame() only
 * advance the clock and run down the flash, while frame() repaints the whole buffer from the
 * current state. Touch calls keep the fingers by id in surface pixels, and square() scales them to
 * the fixed picture size.
 */
#include "DemoDriver.h"

#include <algorithm>
#include <cmath>

#include "GameObserver.h"

namespace desktop {

namespace {

std::uint8_t wave(double t, double phase) {
  // The sum stays between 27.5 and 227.5, so the cast never leaves the range of a byte.
  return static_cast<std::uint8_t>(127.5 + 100.0 * std::sin(t * 0.5 + phase));
}

}  // namespace

bool DemoDriver::init(int widthPixels, int heightPixels) {
  // At least 1, because square() divides by both sizes.
  surfaceWidth_ = static_cast<float>(std::max(1, widthPixels));
  surfaceHeight_ = static_cast<float>(std::max(1, heightPixels));
  frame_.width = kWidth;
  frame_.height = kHeight;
  frame_.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0xff000000u);
  if (observer_) observer_->sceneStarted("DemoLayer");
  note("demo started at " + std::to_string(widthPixels) + "x" + std::to_string(heightPixels));
  return true;
}

void DemoDriver::drawFrame(double dt) {
  if (!paused_) time_ += dt;
  // The flash runs down even while paused, unlike the clock.
  flash_ = std::max(0.0, flash_ - dt);
}

const engine::Image& DemoDriver::frame() {
  if (frame_.empty()) return frame_;
  std::uint32_t background =
      engine::Image::argb(255, wave(time_, 0.0), wave(time_, 2.1), wave(time_, 4.2));
  if (paused_) background = engine::Image::argb(255, 30, 30, 40);
  // Tested last, so a flash shows over the paused colour too.
  if (flash_ > 0.0) background = 0xffffffffu;
  std::fill(frame_.pixels.begin(), frame_.pixels.end(), background);
  for (const auto& [id, f] : fingers_) {
    square(f.x, f.y, id == 0 ? 0xffff4080u : 0xff40a0ffu);
  }
  return frame_;
}

void DemoDriver::square(float viewX, float viewY, std::uint32_t colour) {
  // On a surface 2048 wide, x = 1000 lands at column 500. The loops clip the square at the edges:
  // a centre at column 10 fills columns 0 to 29.
  const int cx = static_cast<int>(viewX * kWidth / surfaceWidth_);
  const int cy = static_cast<int>(viewY * kHeight / surfaceHeight_);
  for (int y = std::max(0, cy - 20); y < std::min(kHeight, cy + 20); ++y) {
    for (int x = std::max(0, cx - 20); x < std::min(kWidth, cx + 20); ++x) frame_.at(x, y) = colour;
  }
}

void DemoDriver::touchBegin(const Finger& finger) { fingers_[finger.id] = finger; }

void DemoDriver::touchesMove(const std::vector<Finger>& fingers) {
  for (const Finger& f : fingers) fingers_[f.id] = f;
}

void DemoDriver::touchEnd(const Finger& finger) { fingers_.erase(finger.id); }

void DemoDriver::touchesCancel(const std::vector<Finger>& fingers) {
  for (const Finger& f : fingers) fingers_.erase(f.id);
}

void DemoDriver::backKey() {
  flash_ = 0.15;
  note("back key");
}

void DemoDriver::pause() {
  paused_ = true;
  note("background");
}

void DemoDriver::resume() {
  paused_ = false;
  note("foreground");
}

void DemoDriver::note(const std::string& line) {
  if (observer_) observer_->logLine("Demo", line);
}

}  // namespace desktop
