#pragma once

#include <optional>

#include "scene/Layer.h"

namespace engine {

// A vertical scroll view: a view rectangle (0, 0)–viewSize in this node's space, and a content
// container inside it that the finger drags up and down. On release the content glides on and
// slows down; content dragged past its ends springs back. Drawing is clipped to the view.
// Touches: a single-touch receiver at priority 0 that claims touches starting inside the view and
// never swallows them, so receivers inside the content (a touch-down menu) still get them.
class ScrollView : public Layer {
 public:
  // Glide: the speed keeps this share per 1/60 s frame; below kStopSpeed it stops.
  static constexpr float kDeceleration = 0.95f;
  static constexpr float kStopSpeed = 1.0f;  // design units per frame
  static constexpr float kBounceSeconds = 0.15f;

  // With no container an empty node is made. Null when viewSize is not positive.
  static RefPtr<ScrollView> create(Size viewSize, Node* container = nullptr);

  void setViewSize(Size viewSize);
  Size getViewSize() const { return viewSize_; }
  // The content: the container node, whose position is the content offset.
  Node* getContainer() const { return container_.get(); }
  void setContainer(Node* container);
  // Content size (the container's content size, design units).
  void setContainerSize(Size size);
  Size getContainerSize() const;

  // The container's position; animated moves take kBounceSeconds.
  void setContentOffset(Vec2 offset, bool animated = false);
  Vec2 getContentOffset() const;
  // Offsets within which the content covers the view (y only; x is never moved by a drag).
  float minOffsetY() const;
  float maxOffsetY() const { return 0.0f; }

  bool isDragging() const { return tracking_.has_value(); }
  bool isMoving() const { return mode_ != Mode::Idle; }

  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;

  void update(float dt) override;
  void visit(Canvas& canvas, const AffineTransform& parentTransform) override;
  std::string className() const override { return "ScrollView"; }

 protected:
  ScrollView() = default;
  bool init(Size viewSize, Node* container);
  void onTouchesStopped() override;

 private:
  enum class Mode { Idle, Dragging, Gliding, Settling };

  bool isVisibleInTree() const;
  float clampedY(float y) const;
  void letGo(bool glide);
  void settleInside();
  void animateTo(Vec2 offset);

  Size viewSize_;
  RefPtr<Node> container_;
  Mode mode_ = Mode::Idle;
  std::optional<int> tracking_;  // id of the finger that drags
  Vec2 lastTouch_;               // node space
  float speed_ = 0.0f;           // design units per 1/60 s frame, + moves content up
  Vec2 settleFrom_, settleTo_;
  float settleTime_ = 0.0f;
};

}  // namespace engine
