/*
 * Moves a container node vertically under a clip, driven by touches and by update(). A touch
 * starts Dragging; letting go leads to Gliding if the last move was fast enough, or else to
 * settleInside(), which starts Settling when the offset lies out of range and otherwise goes Idle.
 * The container's position is the single record of the offset, so drags, glides and animations all
 * read and write it there. tracking_ holds the one finger being followed, and events from other
 * fingers are ignored.
 */
#include "scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"

namespace engine {

RefPtr<ScrollView> ScrollView::create(Size viewSize, Node* container) {
  RefPtr<ScrollView> view(new ScrollView());
  if (!view->init(viewSize, container)) return nullptr;
  return view;
}

bool ScrollView::init(Size viewSize, Node* container) {
  // Written as a negated test so that NaN sizes are refused as well.
  if (!(viewSize.width > 0 && viewSize.height > 0)) return false;
  setViewSize(viewSize);
  // The temporary node lives until this call ends, by which time container_ holds its own
  // reference.
  setContainer(container ? container : Node::create().get());
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(0);
  setSwallowsTouches(false);
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

void ScrollView::setViewSize(Size viewSize) {
  viewSize_ = viewSize;
  setContentSize(viewSize);
}

void ScrollView::setContainer(Node* container) {
  ENGINE_ASSERT(container, "a scroll view needs a container");
  if (!container || container == container_.get()) return;
  if (container_) removeChild(container_.get());
  container_ = container;
  container_->setIgnoreAnchorPointForPosition(false);
  // With the anchor at the origin, the container's position is exactly where its lower left corner
  // sits, which the offset limits rely on.
  container_->setAnchorPoint({0, 0});
  addChild(container_.get());
}

void ScrollView::setContainerSize(Size size) { container_->setContentSize(size); }

Size ScrollView::getContainerSize() const { return container_->getContentSize(); }

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

float ScrollView::minOffsetY() const {
  const float covered = viewSize_.height - getContainerSize().height * container_->getScaleY();
  // A view 300 high over content 1000 high gives -700. Content shorter than the view gives 0, so
  // the range shrinks to one offset and never inverts, as std::clamp requires.
  return std::min(covered, 0.0f);
}

float ScrollView::clampedY(float y) const { return std::clamp(y, minOffsetY(), maxOffsetY()); }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    animateTo(offset);
    return;
  }
  // A jump during a drag leaves the finger in control; otherwise it ends a running glide or
  // settle.
  mode_ = tracking_ ? Mode::Dragging : Mode::Idle;
  container_->setPosition(offset);
}

void ScrollView::animateTo(Vec2 offset) {
  mode_ = Mode::Settling;
  settleFrom_ = getContentOffset();
  settleTo_ = offset;
  settleTime_ = 0.0f;
}

void ScrollView::settleInside() {
  const Vec2 offset = getContentOffset();
  const float y = clampedY(offset.y);
  if (y != offset.y) {
    animateTo({offset.x, y});
  } else {
    mode_ = Mode::Idle;
  }
}

bool ScrollView::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

bool ScrollView::touchBegan(Touch* touch) {
  if (tracking_ || !isVisibleInTree()) return false;
  const Vec2 p = convertTouchToNodeSpace(touch);
  if (!Rect({0, 0}, viewSize_).containsPoint(p)) return false;
  tracking_ = touch->getID();
  lastTouch_ = p;
  speed_ = 0.0f;
  mode_ = Mode::Dragging;
  return true;
}

void ScrollView::touchMoved(Touch* touch) {
  if (!tracking_ || *tracking_ != touch->getID()) return;
  const Vec2 p = convertTouchToNodeSpace(touch);
  // Measured in this node's space, not the container's, so moving the container does not disturb
  // the next difference.
  const float dy = p.y - lastTouch_.y;
  lastTouch_ = p;
  // Only the latest move counts towards the glide speed.
  speed_ = dy;
  const Vec2 offset = getContentOffset();
  container_->setPosition(offset.x, offset.y + dy);
}

void ScrollView::touchEnded(Touch* touch) {
  if (!tracking_ || *tracking_ != touch->getID()) return;
  letGo(true);
}

void ScrollView::touchCancelled(Touch* touch) {
  if (!tracking_ || *tracking_ != touch->getID()) return;
  letGo(false);
}

// Ends the drag without a glide when touches stop arriving, so tracking_ cannot keep blocking new
// touches.
void ScrollView::onTouchesStopped() {
  if (tracking_) letGo(false);
}

void ScrollView::letGo(bool glide) {
  tracking_.reset();
  if (glide && std::fabs(speed_) >= kStopSpeed) {
    mode_ = Mode::Gliding;
  } else {
    settleInside();
  }
}

void ScrollView::update(float dt) {
  const float frames = dt * 60.0f;
  if (mode_ == Mode::Gliding) {
    const Vec2 offset = getContentOffset();
    // Scaled by frame length: at speed 20 and dt 1/30 the content moves 40 units and the speed
    // drops to 20 · 0.95² = 18.05.
    const float y = offset.y + speed_ * frames;
    container_->setPosition(offset.x, y);
    speed_ *= std::pow(kDeceleration, frames);
    // Past an end the glide stops and the content springs back.
    if (std::fabs(speed_) < kStopSpeed || y != clampedY(y)) settleInside();
  } else if (mode_ == Mode::Settling) {
    settleTime_ += dt;
    const float t = std::min(settleTime_ / kBounceSeconds, 1.0f);
    // Eases out: halfway through the time, three quarters of the distance is done.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    container_->setPosition(settleFrom_ + (settleTo_ - settleFrom_) * eased);
    if (t >= 1.0f) mode_ = Mode::Idle;
  }
}

void ScrollView::visit(Canvas& canvas, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  const AffineTransform world = parentTransform * nodeToParentTransform();
  const float w = viewSize_.width, h = viewSize_.height;
  // All four corners are transformed, so the clip follows a rotated or scaled view; it must stay
  // pushed until the children are drawn.
  canvas.pushClip(
      {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}), world.apply({0, h})});
  Layer::visit(canvas, parentTransform);
  canvas.popClip();
}

}  // namespace engine
