#pragma once

#include <string>
#include <vector>

#include "core/Ref.h"
#include "scene/SpriteFrame.h"

namespace engine {

// Frames for a frame animation and the time each is shown. A frame whose image is missing keeps
// its slot (the timing stays) and shows nothing new.
class Animation : public Ref {
 public:
  static RefPtr<Animation> create();
  static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit);

  void addSpriteFrame(SpriteFrame* frame);
  // Adds the whole picture of an image file as the next frame (loaded through the cache).
  void addSpriteFrameWithFileName(const std::string& imageFile);
  // Seconds each frame is shown.
  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  // When true the sprite gets its earlier frame back when the animation ends (off by default).
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
  float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

 private:
  Animation() = default;

  std::vector<RefPtr<SpriteFrame>> frames_;  // null: the image was missing
  float delayPerUnit_ = 0.0f;
  bool restoreOriginalFrame_ = false;
};

}  // namespace engine
