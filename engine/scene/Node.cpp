/*
 * Implements the scene tree: child ordering, cached transforms, entering and leaving the running
 * scene, and recursive drawing. Adding a child to a running node makes it enter at once; otherwise
 * it waits for the parent's onEnter, and removal runs onExit, then optional cleanup, then
 * detaches. Actions and timers live in the current engine context, and the paused flag decides
 * whether new ones start held. Loops that can call overridable code walk a copy of the child list,
 * since that code may change the tree.
 */
#include "scene/Node.h"

#include <algorithm>

#include "core/Assert.h"
#include "input/Touch.h"
#include "scene/Action.h"
#include "scene/ActionManager.h"
#include "scene/EngineContext.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {

// May be null, so callers check it before reaching the action manager or scheduler.
EngineContext* context() { return EngineContext::current(); }

}  // namespace

RefPtr<Node> Node::create() { return RefPtr<Node>(new Node()); }

Node::Node() = default;

Node::~Node() {
  // Whatever still runs for this node ends with it (stop() runs for each action).
  if (EngineContext* ctx = context()) {
    ctx->actionManager().removeAllActionsFromTarget(this);
    ctx->scheduler().unscheduleAllForTarget(this);
  }
  // A child held elsewhere can outlive this node, so its back-pointer must not be left dangling.
  for (auto& child : children_) child->parent_ = nullptr;
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(Vec2 position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setPositionX(float x) { setPosition({x, position_.y}); }

void Node::setPositionY(float y) { setPosition({position_.x, y}); }

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  transformDirty_ = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  transformDirty_ = true;
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }

void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

float Node::getScale() const {
  ENGINE_ASSERT(scaleX_ == scaleY_, "getScale on a node scaled differently per axis");
  return scaleX_;
}

void Node::setRotation(float degreesClockwise) {
  rotation_ = degreesClockwise;
  transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  transformDirty_ = true;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
  ENGINE_ASSERT(child, "addChild of null");
  ENGINE_ASSERT((!child || !child->parent_), "child already has a parent");
  ENGINE_ASSERT(child != this, "a node cannot be its own child");
  // Repeats the asserted conditions, so that if execution continues past them the tree stays
  // unchanged.
  if (!child || child->parent_ || child == this) return;
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrival_++;
  child->parent_ = this;
  // Kept sorted by (z, arrival): a new child goes after every child of equal z.
  auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                             [](int z, const RefPtr<Node>& c) { return z < c->zOrder_; });
  // With children at z -1, 0, 0 and 5, a new child at z 0 lands at index 3, just before the 5.
  children_.insert(at, RefPtr<Node>(child));
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const RefPtr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  RefPtr<Node> keep = *it;  // alive until the exit and cleanup calls are done
  // Exit and cleanup run while the parent link is still set, so overrides can still reach the
  // parent.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit may have changed the list.
  it = std::find_if(children_.begin(), children_.end(),
                    [&](const RefPtr<Node>& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
  // removeChild edits the list being emptied, hence the copy. A child that is already gone by its
  // turn is ignored there.
  const std::vector<RefPtr<Node>> children = children_;
  for (const auto& child : children) removeChild(child.get(), true);
}

void Node::reorderChild(Node* child, int zOrder) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const RefPtr<Node>& c) { return c.get() == child; });
  ENGINE_ASSERT(it != children_.end(), "reorderChild of a node that is not a child");
  if (it == children_.end()) return;
  // Erasing the entry may drop the last reference, so the child is held until it is inserted
  // again.
  RefPtr<Node> keep = *it;
  children_.erase(it);
  child->zOrder_ = zOrder;
  // The child goes behind its equals in the list even when its z is unchanged, so reordering to
  // the same z draws it after those siblings.
  child->arrival_ = nextArrival_++;
  auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                             [](int z, const RefPtr<Node>& c) { return z < c->zOrder_; });
  children_.insert(at, keep);
}

void Node::setZOrder(int zOrder) {
  if (parent_) {
    // The parent has to move the entry in its list, because the drawing and insertion code relies
    // on sorted order.
    parent_->reorderChild(this, zOrder);
  } else {
    zOrder_ = zOrder;
  }
}

// Returns the first match in draw order. Tags need not be unique, and -1 is the default, so asking
// for -1 finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
  for (const auto& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

void Node::sortChildrenIfNeeded() {
  // Children are kept sorted on every change; nothing to do.
  childrenDirty_ = false;
}

// ---------------------------------------------------------------- transforms

AffineTransform Node::nodeToParentTransform() const {
  // Setters of position, anchor, size, scale and rotation mark the matrix dirty; any new field
  // used below must do the same or a stale matrix is returned.
  if (!transformDirty_) return transform_;
  const Vec2 pivot(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
  // Nodes that ignore the anchor for positioning keep their origin at `position` but still
  // scale and turn about the anchor.
  const Vec2 placed = ignoreAnchor_ ? position_ + pivot : position_;
  // The factors apply from right to left: pivot to origin, scale, turn, then place. For a 100 by
  // 40 node with anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the pivot is
  // (50, 20), and corner (0, 0) goes to (-50, -20), then (-100, -40), then (100, 60).
  transform_ = AffineTransform::translation(placed.x, placed.y) *
               AffineTransform::rotationClockwise(rotation_) *
               AffineTransform::scaling(scaleX_, scaleY_) *
               AffineTransform::translation(-pivot.x, -pivot.y);
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Each ancestor multiplies on the left, so a point passes through the nearest parent first and
  // the root last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Rect Node::boundingBox() const {
  // The box encloses the turned rectangle: a 100 by 40 node rotated by 90 degrees at scale 1 gives
  // a box 40 wide and 100 high.
  return nodeToParentTransform().applyToRect(Rect({0, 0}, contentSize_));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  ENGINE_ASSERT(touch, "convertTouchToNodeSpace of null");
  if (!touch) return {};
  return convertToNodeSpace(touch->getLocation());
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
  // Set before the children enter, so a child added by an override during this walk is entered by
  // addChild itself.
  running_ = true;
  resumeSchedulerAndActions();
  const std::vector<RefPtr<Node>> children = children_;
  for (const auto& child : children) {
    // Skips a child that has since been removed, and one that is already running, which would
    // otherwise enter twice.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  const std::vector<RefPtr<Node>> children = children_;
  for (const auto& child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child added meanwhile is not entered into a scene this
  // node is leaving.
  running_ = false;
  const std::vector<RefPtr<Node>> children = children_;
  for (const auto& child : children) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

// Cancels work but leaves the tree and the running flag alone; removeChild does the exit and the
// detaching.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  unscheduleUpdate();
  const std::vector<RefPtr<Node>> children = children_;
  for (const auto& child : children) child->cleanup();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
  ENGINE_ASSERT(action, "runAction of null");
  EngineContext* ctx = context();
  ENGINE_ASSERT(ctx, "runAction without an engine context");
  if (!action || !ctx) return action;
  // An action started before the node enters the scene is added paused, and onEnter resumes it.
  ctx->actionManager().addAction(action, this, paused_);
  return action;
}

void Node::stopAllActions() {
  if (EngineContext* ctx = context()) ctx->actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (EngineContext* ctx = context()) ctx->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (EngineContext* ctx = context()) ctx->actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  EngineContext* ctx = context();
  return ctx ? ctx->actionManager().getActionByTag(tag, this) : nullptr;
}

int Node::numberOfRunningActions() const {
  EngineContext* ctx = context();
  return ctx ? ctx->actionManager().numberOfRunningActionsInTarget(this) : 0;
}

// ---------------------------------------------------------------- scheduler

void Node::scheduleCallback(NodeCallback op, float interval, unsigned repeat, float delay) {
  EngineContext* ctx = context();
  ENGINE_ASSERT(ctx, "schedule without an engine context");
  // Timers follow the same rule as actions: on a paused node they are registered but held until
  // resumed.
  if (ctx) ctx->scheduler().schedule(this, op, interval, repeat, delay, paused_);
}

void Node::unscheduleCallback(NodeCallback op) {
  if (EngineContext* ctx = context()) ctx->scheduler().unschedule(this, op);
}

bool Node::isCallbackScheduled(NodeCallback op) const {
  EngineContext* ctx = context();
  return ctx && ctx->scheduler().isScheduled(this, op);
}

void Node::unscheduleAllCallbacks() {
  if (EngineContext* ctx = context()) ctx->scheduler().unscheduleAllCallbacksForTarget(this);
}

void Node::scheduleUpdate() {
  EngineContext* ctx = context();
  ENGINE_ASSERT(ctx, "scheduleUpdate without an engine context");
  if (ctx) ctx->scheduler().scheduleUpdate(this, paused_);
}

void Node::unscheduleUpdate() {
  if (EngineContext* ctx = context()) ctx->scheduler().unscheduleUpdate(this);
}

// Does nothing by default. An override is called by the scheduler once scheduleUpdate has
// registered the node.
void Node::update(float dt) { (void)dt; }

void Node::pauseSchedulerAndActions() {
  // Recorded even without a context, because later actions and timers take their initial paused
  // state from this flag.
  paused_ = true;
  if (EngineContext* ctx = context()) {
    ctx->scheduler().pauseTarget(this);
    ctx->actionManager().pauseTarget(this);
  }
}

void Node::resumeSchedulerAndActions() {
  paused_ = false;
  if (EngineContext* ctx = context()) {
    ctx->scheduler().resumeTarget(this);
    ctx->actionManager().resumeTarget(this);
  }
}

// ---------------------------------------------------------------- drawing

void Node::visit(Canvas& canvas, const AffineTransform& parentTransform) {
  // Hiding a node hides its whole subtree, whatever the children's own flags say.
  if (!visible_) return;
  const AffineTransform world = parentTransform * nodeToParentTransform();
  // A node visited again inside its own visit (onto another canvas) gets its outer mark back.
  const Canvas* const outerCanvas = visitingCanvas_;
  const AffineTransform outerTransform = visitingTransform_;
  visitingCanvas_ = &canvas;
  visitingTransform_ = world;
  // A snapshot, as drawing code may change the tree: kept between frames so that a steady
  // frame allocates nothing; a visit inside the visit takes its own.
  if (outerCanvas) {
    // The outer visit is still looping over visitSnapshot_, so refilling that vector here would
    // break its iteration.
    const std::vector<RefPtr<Node>> children = children_;
    visitChildren(children, canvas, world);
  } else {
    visitSnapshot_ = children_;
    visitChildren(visitSnapshot_, canvas, world);
    // Releases the references to the children, so those removed while drawing can be destroyed,
    // while the vector's storage stays for the next frame.
    visitSnapshot_.clear();
  }
  // Restores the outer visit's values, or null for the canvas when this was the outermost visit.
  visitingCanvas_ = outerCanvas;
  visitingTransform_ = outerTransform;
}

void Node::visitChildren(const std::vector<RefPtr<Node>>& children, Canvas& canvas,
                         const AffineTransform& world) {
  std::size_t i = 0;
  // Relies on the children being sorted by z. With z values -1, 0 and 3, the first child draws,
  // then this node, then the other two, as the index carries on into the second loop.
  for (; i < children.size() && children[i]->zOrder_ < 0; ++i) children[i]->visit(canvas, world);
  draw(canvas, world);
  for (; i < children.size(); ++i) children[i]->visit(canvas, world);
}

void Node::draw(Canvas& canvas, const AffineTransform& worldTransform) {
  (void)canvas;
  (void)worldTransform;
}

}  // namespace engine
