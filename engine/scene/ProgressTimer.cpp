/*
 * Turns a percentage into a polygon and draws a sprite through it as a clip. draw() asks
 * visibleOutline() for the shape in node space, which picks the bar or the radial builder by type,
 * then maps its points with the world transform and pushes them around the sprite's own draw. The
 * outline is worked out afresh on each draw from the content size, midpoint and percentage, so the
 * setters store values and have nothing to invalidate.
 */
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

// Clockwise angle from 12 o'clock of the direction d, in [0, 2π).
float clockAngle(Vec2 d) {
  // Passing x before y measures from the y axis clockwise: (1, 0) gives π/2, which is 3 o'clock.
  // Directions to the left come out negative, so (-1, 0) turns from -π/2 into 3π/2.
  float a = std::atan2(d.x, d.y);
  if (a < 0) a += 2 * kPi;
  return a;
}

}  // namespace

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
  if (!sprite) return nullptr;
  RefPtr<ProgressTimer> timer(new ProgressTimer());
  timer->setSprite(sprite);
  return timer;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
  percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { barChangeRate_ = clamp01(rate); }

void ProgressTimer::setOpacity(std::uint8_t opacity) {
  Node::setOpacity(opacity);
  if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::setColor(const Color3B& color) {
  Node::setColor(color);
  if (sprite_) sprite_->setColor(color);
}

std::vector<Vec2> ProgressTimer::visibleOutline() const {
  if (percentage_ <= 0.0f) return {};
  return type_ == Type::Bar ? barOutline() : radialOutline();
}

std::vector<Vec2> ProgressTimer::barOutline() const {
  const float alpha = percentage_ / 100.0f;
  // Per axis the shown extent is 1 − rate + rate·alpha, spread around the midpoint so that it
  // stays inside the unit square.
  float lo[2], hi[2];
  const float mid[2] = {midpoint_.x, midpoint_.y};
  const float rate[2] = {barChangeRate_.x, barChangeRate_.y};
  for (int axis = 0; axis < 2; ++axis) {
    const float extent = 1.0f - rate[axis] + rate[axis] * alpha;
    // With midpoint 0.5, rate 1 and 50 %, extent is 0.5 and the bar spans 0.25 to 0.75; with
    // midpoint 0 it spans 0 to 0.5.
    lo[axis] = mid[axis] * (1.0f - extent);
    hi[axis] = mid[axis] + extent * (1.0f - mid[axis]);
  }
  const Size s = getContentSize();
  const float x0 = lo[0] * s.width, x1 = hi[0] * s.width;
  const float y0 = lo[1] * s.height, y1 = hi[1] * s.height;
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Vec2> ProgressTimer::radialOutline() const {
  const Size s = getContentSize();
  const Rect box(0, 0, s.width, s.height);
  // A full sweep would end on the ray it started from, so the whole box is returned directly.
  if (percentage_ >= 100.0f) {
    return {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
  }
  const Vec2 centre(midpoint_.x * s.width, midpoint_.y * s.height);
  const float sweep = 2 * kPi * percentage_ / 100.0f;
  // Reversed indicators turn the other way: mirror x in the angle arithmetic.
  const float sign = reverse_ ? -1.0f : 1.0f;
  // Where a ray from the centre at a clock angle leaves the box.
  auto exitPoint = [&](float angle) {
    const Vec2 d(sign * std::sin(angle), std::cos(angle));
    // The nearest side hit along the ray wins; near-zero components are skipped to avoid dividing
    // by them.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (box.maxX() - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (box.minX() - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (box.maxY() - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (box.minY() - centre.y) / d.y);
    return centre + d * t;
  };
  std::vector<std::pair<float, Vec2>> passed;
  for (Vec2 c : {Vec2{box.minX(), box.minY()}, Vec2{box.maxX(), box.minY()},
                 Vec2{box.maxX(), box.maxY()}, Vec2{box.minX(), box.maxY()}}) {
    const Vec2 d = c - centre;
    const float a = clockAngle({sign * d.x, d.y});
    // Example: a 100 × 100 box with a central midpoint at 25 % sweeps π/2 and passes the corner
    // (100, 100) at π/4, giving (50, 50), (50, 100), (100, 100), (100, 50).
    if (a > 0 && a < sweep) passed.emplace_back(a, c);
  }
  std::sort(passed.begin(), passed.end(),
            [](const auto& l, const auto& r) { return l.first < r.first; });
  // Centre, 12 o'clock, the corners passed on the way, the end of the sweep.
  std::vector<Vec2> outline{centre, exitPoint(0)};
  for (const auto& [angle, corner] : passed) outline.push_back(corner);
  outline.push_back(exitPoint(sweep));
  return outline;
}

void ProgressTimer::draw(Canvas& canvas, const AffineTransform& worldTransform) {
  if (!sprite_) return;
  const std::vector<Vec2> outline = visibleOutline();
  if (outline.empty()) return;
  std::vector<Vec2> clip;
  clip.reserve(outline.size());
  for (const Vec2& p : outline) clip.push_back(worldTransform.apply(p));
  canvas.pushClip(clip);
  sprite_->draw(canvas, worldTransform);
  canvas.popClip();
}

}  // namespace engine
