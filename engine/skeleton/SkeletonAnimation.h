#pragma once

#include <string>
#include <vector>

#include "core/Texture2D.h"
#include "scene/Node.h"
#include "scene/OpaqueCover.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace engine {

// A skeleton in the scene, animated every frame while in the running scene. The skeleton's y-up,
// counter-clockwise bone space is the node's own space: the node's position, scale and rotation
// place it. The node's colour and opacity tint every region.
class SkeletonAnimation : public Node {
 public:
  // Loads the skeleton JSON and its atlas (page images through the texture cache); `scale`
  // multiplies the skeleton's lengths at load. Null and one log line when either file is
  // missing or malformed.
  static RefPtr<SkeletonAnimation> createWithFile(const std::string& jsonFile,
                                                  const std::string& atlasFile, float scale = 1);
  // Reads the files as createWithFile does (once per context) and names their atlas pages'
  // pictures, so that a screen can decode them together with its others; empty when the files
  // do not load (logged once).
  static std::vector<std::string> pagePictures(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale = 1);

  // Track entries stay valid until the track changes or the next update.
  AnimationState::TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  AnimationState::TrackEntry* addAnimation(int track, const std::string& name, bool loop,
                                           float delay = 0);
  // Stops the track's animations; the skeleton keeps its pose.
  void clearTrack(int track = 0);
  void clearTracks();
  // Bones, slots and world transforms back to the setup pose.
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setTimeScale(float scale) { state_.setTimeScale(scale); }
  float getTimeScale() const { return state_.timeScale(); }
  // Kept for callers that switch it; bones are never drawn.
  void setDebugBones(bool on) { debugBones_ = on; }
  bool getDebugBones() const { return debugBones_; }

  // A sprite drawn after this skeleton in the same pass whose opaque picture hides part of it:
  // what it certainly paints over is left out (null: none).
  void setCover(Sprite* cover) { cover_ = OpaqueCover(cover); }
  Sprite* getCover() const { return cover_.sprite(); }

  Skeleton& skeleton() { return skeleton_; }
  AnimationState& state() { return state_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(Canvas& canvas, const AffineTransform& worldTransform) override;
  std::string className() const override { return "SkeletonAnimation"; }

 protected:
  SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::vector<RefPtr<Texture2D>> pages);

 private:
  Skeleton skeleton_;
  AnimationState state_;
  std::vector<RefPtr<Texture2D>> pages_;  // one per atlas page; null when it did not load
  std::vector<const Image*> images_;
  bool debugBones_ = false;
  OpaqueCover cover_;
};

}  // namespace engine
