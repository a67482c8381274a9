#pragma once

#include <string>

#include "core/Ref.h"
#include "scene/Node.h"

namespace engine {
class SkeletonAnimation;
}

// The screens' skeleton node: the engine's skeleton (scale 1, setup pose, one animation on
// track 0, none when the name is empty) as its only child, and the animation it was started with. A
// missing or bad file leaves an empty holder.
class SkeletonNode : public engine::Node {
 public:
  static engine::RefPtr<SkeletonNode> create(const std::string& jsonFile,
                                             const std::string& atlasFile,
                                             const std::string& animation, bool loop);

  const std::string& animation() const { return startAnimation; }
  // The engine's skeleton; null when its files did not load (the calls below then do nothing).
  engine::SkeletonAnimation* skeleton() const { return animated; }
  void setAnimation(int track, const std::string& name, bool loop);
  void addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
  void clearTrack(int track = 0);
  void setTimeScale(float scale);

  std::string className() const override { return "SkeletonAnimation"; }

 private:
  SkeletonNode() = default;

  std::string startAnimation;
  engine::SkeletonAnimation* animated = nullptr;  // owned as the child
};
