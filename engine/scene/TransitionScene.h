#pragma once

#include "scene/Scene.h"

namespace engine {

// A scene that brings another in over a duration while the outgoing one stays on screen. The
// director runs it like a scene; touches are ignored until the incoming scene is in place and
// becomes the running scene.
class TransitionScene : public Scene {
 public:
  Scene* getInScene() const { return in_.get(); }
  Scene* getOutScene() const { return out_.get(); }
  float getDuration() const { return duration_; }
  bool isFinished() const { return elapsed_ >= double(duration_) - 1e-6; }

  // Director side: begin with the scene that is leaving (may be null), then advance by dt
  // seconds each frame until finished.
  void begin(Scene* outgoing);
  void advance(float dt);
  // Detaches both scenes and returns the incoming one.
  RefPtr<Scene> finish();

  void visit(Canvas& canvas, const AffineTransform& parentTransform) override;
  std::string className() const override { return "TransitionScene"; }

 protected:
  TransitionScene() = default;
  bool initWithDuration(float seconds, Scene* incoming);
  // Places the scenes for progress p in [0, 1].
  virtual void layout(float progress) = 0;

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;

 private:
  float duration_ = 0.0f;
  double elapsed_ = 0.0;
};

}  // namespace engine
