#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Canvas.h"
#include "core/Geometry.h"
#include "core/Ref.h"
#include "input/Touch.h"

namespace engine {

class EngineContext;
class Scene;
class TransitionScene;

// Runs one scene at a time and owns the frame: window (frame) size in pixels, the design canvas,
// scene changes, the main loop step and the entry points for touches and keys.
class Director {
 public:
  // Exact fit: the design canvas is stretched to the frame on both axes.
  enum class ResolutionPolicy { ExactFit };
  using SceneObserver = std::function<void(Scene* scene)>;

  explicit Director(EngineContext& context);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // Window size in pixels (1024 × 768 until set).
  void setFrameSize(Size pixels);
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return designSize_; }
  // The design canvas in design units.
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {}; }
  // View point (frame pixels, origin top-left) → design units (origin bottom-left), and back.
  Vec2 convertToGL(Vec2 viewPoint) const;
  Vec2 convertToUI(Vec2 glPoint) const;

  // The first scene enters at once.
  void runWithScene(Scene* scene);
  // The old scene exits (and is cleaned up) and the new one enters at the start of the next
  // frame. A transition scene brings its scene in over its duration; touches are ignored until
  // it is in place.
  void replaceScene(Scene* scene);
  template <class S>
  void runWithScene(const RefPtr<S>& scene) {
    runWithScene(static_cast<Scene*>(scene.get()));
  }
  template <class S>
  void replaceScene(const RefPtr<S>& scene) {
    replaceScene(static_cast<Scene*>(scene.get()));
  }
  // Whether a scene change was asked for and has not taken effect yet. Meanwhile the back key
  // and new touches are ignored: the screen that asked is leaving and must not ask again.
  bool isSceneChangePending() const { return next_ != nullptr; }
  // replaceScene calls so far: tests check that one tap or key asks for one change.
  unsigned getSceneRequests() const { return sceneRequests_; }
  // The scene that runs: during a transition, the transition scene.
  Scene* getRunningScene() const { return running_.get(); }
  bool isSendCleanupToScene() const { return true; }
  bool isInTransition() const;
  // Ends the running scene (exit and cleanup) and drops a pending one.
  void end();
  // Called with each scene when it starts running (in place, after any transition).
  void setSceneObserver(SceneObserver observer) { observer_ = std::move(observer); }

  // While stopped, mainLoop does nothing at all (the app is in the background).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // While paused, time, actions and callbacks stand still; scene changes still apply.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Seconds per frame the host aims for (1/60).
  float getAnimationInterval() const { return animationInterval_; }
  void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
  unsigned getTotalFrames() const { return totalFrames_; }

  // One step of dt seconds: advance the virtual clock, apply a pending scene change, move a
  // transition on, then the scheduler's frame (actions, per-frame updates, timed callbacks).
  void mainLoop(float dt);
  // Draws the running scene (both scenes during a transition).
  void drawScene(Canvas& canvas);

  // Input from the host, in view pixels (origin top-left).
  void handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
  void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
  void handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
  void handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
  void handleBackKey();
  void handleMenuKey();

 private:
  void applyPendingScene();
  void startTransition(RefPtr<Scene> transition);
  void finishTransition();
  // Once a scene change is complete: unused pictures beyond the budget go, freed memory returns.
  void settleMemory();
  void enterScene(RefPtr<Scene> scene);
  TransitionScene* transition() const;
  TouchSet trackTouches(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints,
                        bool begin);
  void endTouches(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints, bool cancelled);

  EngineContext& context_;
  Size frameSize_{1024, 768};
  Size designSize_{1024, 768};
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
  SceneObserver observer_;
  bool animating_ = true;
  bool paused_ = false;
  float animationInterval_ = 1.0f / 60.0f;
  unsigned totalFrames_ = 0;
  unsigned sceneRequests_ = 0;
  std::map<int, std::unique_ptr<Touch>> touches_;
};

}  // namespace engine
