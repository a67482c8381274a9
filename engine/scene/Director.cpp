/*
 * Runs the scene life cycle and passes host input on to the dispatchers. A replacement waits in
 * next_ until mainLoop applies it; plain scenes swap at once, while a transition scene sits in
 * running_ until it hands over the incoming scene. Touch dispatch is off for that span. Host
 * touches are converted to design units and kept by id from begin to end, so later phases reuse
 * the same Touch object.
 */
#include "scene/Director.h"

#include "core/Assert.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "platform/HeapRelease.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/TransitionScene.h"

namespace engine {

Director::Director(EngineContext& context) : context_(context) {
  // The dispatcher gets a function rather than a flag, so it sees the state of next_ at the moment
  // it asks. The touch dispatcher must therefore exist before the director is built.
  context_.touchDispatcher().setEndsCancelledWhile([this] { return isSceneChangePending(); });
}

// A second end() finds running_ empty and returns early, so an owner may already have called it.
Director::~Director() { end(); }

void Director::setFrameSize(Size pixels) {
  ENGINE_ASSERT(pixels.width > 0 && pixels.height > 0, "frame size must be positive");
  if (pixels.width <= 0 || pixels.height <= 0) return;
  frameSize_ = pixels;
  // The scales depend on both sizes, so a new frame size recomputes them against the unchanged
  // design size.
  setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::ExactFit);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  (void)policy;
  ENGINE_ASSERT(width > 0 && height > 0, "design size must be positive");
  if (width <= 0 || height <= 0) return;
  designSize_ = {width, height};
  // Frame pixels per design unit: a 2048 pixel wide frame over a 1024 unit design gives 2. The
  // axes are scaled independently, so the picture may be stretched.
  scaleX_ = frameSize_.width / width;
  scaleY_ = frameSize_.height / height;
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
  // The y axis flips after scaling. With scale 2 and a design height of 768, view point (200, 100)
  // becomes (100, 718), and convertToUI turns that back into (200, 100).
  return {viewPoint.x / scaleX_, designSize_.height - viewPoint.y / scaleY_};
}

Vec2 Director::convertToUI(Vec2 glPoint) const {
  return {glPoint.x * scaleX_, (designSize_.height - glPoint.y) * scaleY_};
}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Scene* scene) {
  ENGINE_ASSERT(scene, "runWithScene of null");
  if (!scene) return;
  if (running_) {
    // With a scene already running the new one is not entered here but queued, so the caller's
    // scene stays alive until the next frame.
    replaceScene(scene);
    return;
  }
  enterScene(RefPtr<Scene>(scene));
}

void Director::replaceScene(Scene* scene) {
  ENGINE_ASSERT(scene, "replaceScene of null");
  if (!scene) return;
  ++sceneRequests_;
  // Only the latest request survives: two calls before the next frame count as two requests, but
  // just the second scene is entered.
  next_ = scene;
}

TransitionScene* Director::transition() const {
  return dynamic_cast<TransitionScene*>(running_.get());
}

bool Director::isInTransition() const { return transition() != nullptr; }

void Director::enterScene(RefPtr<Scene> scene) {
  // Set before onEnter, so code run by the entering scene already finds it as the running scene.
  // With no transition to wait for, both enter callbacks follow directly.
  running_ = std::move(scene);
  running_->onEnter();
  running_->onEnterTransitionDidFinish();
  if (observer_) observer_(running_.get());
}

void Director::applyPendingScene() {
  if (!next_) return;
  // A change asked for during a transition first completes the transition.
  if (isInTransition()) finishTransition();
  // Read after finishTransition, whose callbacks may have replaced the request, and cleared before
  // anything enters, so that a replaceScene made from onEnter stays queued for the next frame.
  RefPtr<Scene> next = std::move(next_);
  next_ = nullptr;
  // Asking for the scene that already runs must not exit and clean it up.
  if (next == running_) return;
  if (dynamic_cast<TransitionScene*>(next.get())) {
    startTransition(std::move(next));
    return;
  }
  // The old scene exits, is cleaned up and loses this reference at the end of the block, before
  // the new one enters.
  if (RefPtr<Scene> old = std::move(running_)) {
    old->onExit();
    old->cleanup();
  }
  enterScene(std::move(next));
  settleMemory();
}

void Director::startTransition(RefPtr<Scene> scene) {
  auto* t = static_cast<TransitionScene*>(scene.get());
  // The local reference keeps the outgoing scene alive until begin has been given it.
  RefPtr<Scene> old = std::move(running_);
  running_ = scene;
  context_.touchDispatcher().setDispatchEvents(false);
  t->onEnter();
  t->begin(old.get());
}

void Director::finishTransition() {
  // t is a raw pointer to the scene held by running_, which is cleared below, so this extra
  // reference keeps the transition alive meanwhile.
  RefPtr<Scene> keep = running_;
  TransitionScene* t = transition();
  if (!t) return;
  RefPtr<Scene> incoming = t->finish();
  t->onExit();
  t->cleanup();
  running_ = nullptr;
  context_.touchDispatcher().setDispatchEvents(true);
  // Without an incoming scene running_ stays null, which mainLoop and drawScene accept.
  if (!incoming) return;
  running_ = incoming;
  running_->onEnterTransitionDidFinish();
  if (observer_) observer_(running_.get());
  keep = nullptr;  // the outgoing scene goes with the transition
  settleMemory();
}

void Director::settleMemory() {
  // The old scene's pictures are no longer shown: keep only as many as the cache's budget, and
  // hand what the change freed back to the system instead of keeping its high-water mark.
  context_.textureCache().trimUnused();
  HeapRelease::returnFreePages();
}

void Director::end() {
  next_ = nullptr;
  RefPtr<Scene> old = std::move(running_);
  running_ = nullptr;
  if (!old) return;
  if (auto* t = dynamic_cast<TransitionScene*>(old.get())) {
    // In mid-transition there are two scenes to end: the incoming one, taken from the transition
    // here, and the transition itself below.
    if (RefPtr<Scene> incoming = t->finish()) {
      incoming->onExit();
      incoming->cleanup();
    }
  }
  if (old->isRunning()) old->onExit();
  old->cleanup();
  // A transition cut short here had switched dispatch off, and finishTransition will no longer run
  // to restore it.
  context_.touchDispatcher().setDispatchEvents(true);
}

// ---------------------------------------------------------------- frame

void Director::mainLoop(float dt) {
  if (!animating_) return;
  // Comes before the pause check so scene changes still apply while paused. Transitions, in
  // contrast, stand still then, as they advance below it.
  applyPendingScene();
  if (paused_) return;
  context_.advanceTime(dt);
  ++totalFrames_;
  if (TransitionScene* t = transition()) {
    t->advance(dt);
    // Finishing in the same step puts the incoming scene in place before the scheduler's update.
    if (t->isFinished()) finishTransition();
  }
  context_.scheduler().update(dt);
}

void Director::drawScene(Canvas& canvas) {
  if (running_) running_->visit(canvas, AffineTransform::identity());
}

// ---------------------------------------------------------------- input

TouchSet Director::trackTouches(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints,
                                bool begin) {
  ENGINE_ASSERT(ids.size() == viewPoints.size(), "one view point per touch id");
  TouchSet set;
  const std::size_t n = std::min(ids.size(), viewPoints.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 gl = convertToGL(viewPoints[i]);
    auto it = touches_.find(ids[i]);
    if (begin) {
      if (it != touches_.end()) continue;  // already down: a repeated begin is ignored
      auto touch = std::make_unique<Touch>(ids[i], viewPoints[i], gl);
      set.push_back(touch.get());
      // The map owns the Touch and the set only borrows it, which is why endTouches erases entries
      // after dispatching, not before.
      touches_[ids[i]] = std::move(touch);
    } else if (it != touches_.end()) {
      it->second->moveTo(viewPoints[i], gl);
      set.push_back(it->second.get());
    }
  }
  return set;
}

void Director::handleTouchesBegin(const std::vector<int>& ids,
                                  const std::vector<Vec2>& viewPoints) {
  // Not tracked either, so the rest of such a touch is ignored too.
  if (isSceneChangePending()) return;
  const TouchSet set = trackTouches(ids, viewPoints, true);
  if (!set.empty()) context_.touchDispatcher().touches(TouchDispatcher::Phase::Began, set);
}

void Director::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
  const TouchSet set = trackTouches(ids, viewPoints, false);
  if (!set.empty()) context_.touchDispatcher().touches(TouchDispatcher::Phase::Moved, set);
}

void Director::endTouches(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints,
                          bool cancelled) {
  const TouchSet set = trackTouches(ids, viewPoints, false);
  if (set.empty()) return;
  context_.touchDispatcher().touches(
      cancelled ? TouchDispatcher::Phase::Cancelled : TouchDispatcher::Phase::Ended, set);
  for (Touch* touch : set) touches_.erase(touch->getID());
}

void Director::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
  endTouches(ids, viewPoints, false);
}

void Director::handleTouchesCancel(const std::vector<int>& ids,
                                   const std::vector<Vec2>& viewPoints) {
  endTouches(ids, viewPoints, true);
}

void Director::handleBackKey() {
  if (isInTransition() || isSceneChangePending()) return;
  context_.keypadDispatcher().dispatchBackClicked();
}

void Director::handleMenuKey() {
  if (isInTransition()) return;
  context_.keypadDispatcher().dispatchMenuClicked();
}

}  // namespace engine
