#pragma once

#include <string>

#include "scene/Action.h"

// Plays a sound effect for a fixed slot inside an action sequence: the effect starts when the
// action starts and is stopped when the action ends (slot over, sequence moved on, the node's
// actions stopped or the node gone), so a longer sound is cut at the end of its slot.
class SoundAction : public engine::ActionInterval {
 public:
  // Duration in seconds; null if initialisation fails.
  static engine::RefPtr<SoundAction> create(const std::string& fileName, float duration);

  bool init(const std::string& fileName, float duration);
  void startWithTarget(engine::Node* target) override;
  void stop() override;
  engine::RefPtr<engine::Action> reverse() const override;
  engine::RefPtr<engine::Action> clone() const override;

  const std::string& getFileName() const { return fileName_; }
  unsigned getID() const { return effectId_; }

 private:
  std::string fileName_;
  unsigned effectId_ = 0;
};
