#pragma once

#include <string>
#include <vector>

#include "core/AffineTransform.h"
#include "core/Canvas.h"
#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Ref.h"

namespace engine {

class Action;
class Node;
class Touch;

// A member operation of a node, used to schedule and cancel timed callbacks by the operation
// itself (no string names).
using NodeCallback = void (Node::*)();

// Base of everything in the scene graph.
//
// Ownership: a parent owns its children through RefPtr; the parent link is a plain
// back-pointer. A node's actions and scheduled callbacks end when it is cleaned up (removed with
// cleanup, or destroyed) and pause while it is not in the running scene.
//
// Geometry: position in the parent's space (design units), anchor point as a fraction of the
// content size (the pivot of scale and rotation, and the point placed at `position` unless the
// node ignores the anchor for positioning), rotation in degrees clockwise, scale per axis.
class Node : public Ref {
 public:
  static RefPtr<Node> create();
  ~Node() override;

  // Geometry.
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition({x, y}); }
  void setPositionX(float x);
  void setPositionY(float y);
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  // Uniform scale; asserts (and returns scaleX) when the axes differ.
  float getScale() const;
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degreesClockwise);
  float getRotation() const { return rotation_; }
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  // Appearance. Opacity and colour belong to the node itself (no cascade to children).
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  std::uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

  // Tree. Children draw in z order, equal z in the order of adding; z < 0 draws before the
  // parent itself.
  void addChild(Node* child);
  void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  template <class N>
  void addChild(const RefPtr<N>& child) {
    addChild(static_cast<Node*>(child.get()));
  }
  template <class N>
  void addChild(const RefPtr<N>& child, int zOrder) {
    addChild(static_cast<Node*>(child.get()), zOrder);
  }
  template <class N>
  void addChild(const RefPtr<N>& child, int zOrder, int tag) {
    addChild(static_cast<Node*>(child.get()), zOrder, tag);
  }
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  void removeAllChildren();
  void reorderChild(Node* child, int zOrder);
  void setZOrder(int zOrder);
  int getZOrder() const { return zOrder_; }
  Node* getChildByTag(int tag) const;
  const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
  Node* getParent() const { return parent_; }

  // Transforms.
  AffineTransform nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  // Content rectangle mapped into the parent's space, as an axis-aligned box.
  Rect boundingBox() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // Touch location (GL design coordinates) into this node's space.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;

  // Lifecycle: called when the node enters or leaves the running scene (children follow).
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  // Stops the node's actions and callbacks for good (children follow).
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // Actions (owned by the engine's action manager while they run).
  Action* runAction(Action* action);
  template <class A>
  A* runAction(const RefPtr<A>& action) {
    runAction(static_cast<Action*>(action.get()));
    return action.get();
  }
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  int numberOfRunningActions() const;

  // Timed callbacks on member operations. repeat n runs n + 1 times; kRepeatForever repeats
  // without end. Scheduling an operation that is already pending keeps its pending time.
  static constexpr unsigned kRepeatForever = 0xfffffffe;
  template <class T>
  void schedule(void (T::*op)(), float interval) {
    scheduleCallback(static_cast<NodeCallback>(op), interval, kRepeatForever, 0.0f);
  }
  template <class T>
  void schedule(void (T::*op)(), float interval, unsigned repeat, float delay) {
    scheduleCallback(static_cast<NodeCallback>(op), interval, repeat, delay);
  }
  template <class T>
  void scheduleOnce(void (T::*op)(), float delay) {
    scheduleCallback(static_cast<NodeCallback>(op), 0.0f, 0, delay);
  }
  template <class T>
  void unschedule(void (T::*op)()) {
    unscheduleCallback(static_cast<NodeCallback>(op));
  }
  template <class T>
  bool isScheduled(void (T::*op)()) const {
    return isCallbackScheduled(static_cast<NodeCallback>(op));
  }
  void unscheduleAllCallbacks();
  // Per-frame update: update(dt) runs every frame after actions, before timed callbacks.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);

  // Pause and resume this node's actions and callbacks (used by enter/exit).
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();
  // True while the node's actions and callbacks are held (not in the running scene, or paused).
  bool isSchedulerPaused() const { return paused_; }

  // Drawing: visit() draws the subtree; draw() draws this node alone with its world transform.
  virtual void visit(Canvas& canvas, const AffineTransform& parentTransform);
  virtual void draw(Canvas& canvas, const AffineTransform& worldTransform);
  // While Node::visit draws this node's subtree: the canvas and the node's world transform it
  // draws with (null otherwise); the children after the one drawing now follow onto that canvas.
  const Canvas* visitingCanvas() const { return visitingCanvas_; }
  const AffineTransform& visitingTransform() const { return visitingTransform_; }

  // Class name for logs and the event log of the headless runner.
  virtual std::string className() const { return "Node"; }

 protected:
  Node();

  void scheduleCallback(NodeCallback op, float interval, unsigned repeat, float delay);
  void unscheduleCallback(NodeCallback op);
  bool isCallbackScheduled(NodeCallback op) const;
  void sortChildrenIfNeeded();

 private:
  void visitChildren(const std::vector<RefPtr<Node>>& children, Canvas& canvas,
                     const AffineTransform& world);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  int tag_ = -1;
  int zOrder_ = 0;
  unsigned arrival_ = 0;
  bool running_ = false;
  bool paused_ = true;  // actions and callbacks held until the node enters the running scene
  bool childrenDirty_ = false;
  unsigned nextArrival_ = 0;
  Node* parent_ = nullptr;
  std::vector<RefPtr<Node>> children_;

  const Canvas* visitingCanvas_ = nullptr;
  AffineTransform visitingTransform_;
  std::vector<RefPtr<Node>> visitSnapshot_;  // the children being drawn, storage kept

  // Cached node-to-parent matrix.
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;
};

}  // namespace engine
