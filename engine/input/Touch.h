#pragma once

#include <vector>

#include "core/Geometry.h"

namespace engine {

// One finger. View locations are window pixels with the origin at the top-left; GL locations are
// design units with the origin at the bottom-left (converted by the director).
class Touch {
 public:
  Touch() = default;
  Touch(int id, Vec2 viewLocation, Vec2 glLocation)
      : id_(id),
        view_(viewLocation),
        previousView_(viewLocation),
        gl_(glLocation),
        previousGl_(glLocation) {}

  int getID() const { return id_; }
  Vec2 getLocation() const { return gl_; }
  Vec2 getPreviousLocation() const { return previousGl_; }
  Vec2 getLocationInView() const { return view_; }
  Vec2 getPreviousLocationInView() const { return previousView_; }

  void moveTo(Vec2 viewLocation, Vec2 glLocation) {
    previousView_ = view_;
    previousGl_ = gl_;
    view_ = viewLocation;
    gl_ = glLocation;
  }

 private:
  int id_ = 0;
  Vec2 view_, previousView_, gl_, previousGl_;
};

using TouchSet = std::vector<Touch*>;

// Receiver of touches. Single-touch receivers (targeted) get one touch at a time and claim it by
// returning true from touchBegan; all-touches receivers (standard) get the whole set.
class TouchDelegate {
 public:
  virtual ~TouchDelegate() = default;

  virtual bool touchBegan(Touch* touch) {
    (void)touch;
    return false;
  }
  virtual void touchMoved(Touch* touch) { (void)touch; }
  virtual void touchEnded(Touch* touch) { (void)touch; }
  virtual void touchCancelled(Touch* touch) { (void)touch; }

  virtual void touchesBegan(const TouchSet& touches) { (void)touches; }
  virtual void touchesMoved(const TouchSet& touches) { (void)touches; }
  virtual void touchesEnded(const TouchSet& touches) { (void)touches; }
  virtual void touchesCancelled(const TouchSet& touches) { (void)touches; }
};

}  // namespace engine
