/*
 * Ties a sound effect to the life of a timed action: starting the action plays the file once and
 * keeps the effect id, and stop() uses that id to cut the sound.
 */
#include "SoundAction.h"

#include "audio/AudioEngine.h"
#include "scene/EngineContext.h"

engine::RefPtr<SoundAction> SoundAction::create(const std::string& fileName, float duration) {
  engine::RefPtr<SoundAction> action(new SoundAction());
  if (!action->init(fileName, duration)) return nullptr;
  return action;
}

bool SoundAction::init(const std::string& fileName, float duration) {
  if (!initWithDuration(duration)) return false;
  fileName_ = fileName;
  return true;
}

void SoundAction::startWithTarget(engine::Node* target) {
  ActionInterval::startWithTarget(target);
  effectId_ = engine::EngineContext::current()->audio().playEffect(fileName_, false);
}

void SoundAction::stop() {
  ActionInterval::stop();
  if (auto* context = engine::EngineContext::current()) context->audio().stopEffect(effectId_);
}

// The sound is not played backwards: the reverse is a fresh action with the same file and
// duration.
engine::RefPtr<engine::Action> SoundAction::reverse() const {
  return create(fileName_, getDuration());
}

engine::RefPtr<engine::Action> SoundAction::clone() const {
  return create(fileName_, getDuration());
}
