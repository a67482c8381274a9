/*
 * Turns sound steps into one sequence, adding a delay only for a positive wait: {0.5, file, 2}
 * becomes a 0.5 s delay and a 2 s sound.
 */
#include "Timeline.h"

#include "SoundAction.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"

engine::RefPtr<engine::ActionInterval> soundSequence(std::span<const SoundStep> steps) {
  engine::ActionList actions;
  for (const SoundStep& step : steps) {
    if (step.wait > 0.0f) actions.push_back(engine::DelayTime::create(step.wait));
    if (auto sound = SoundAction::create(step.file, step.seconds)) actions.push_back(sound);
  }
  if (actions.empty()) return nullptr;
  return engine::Sequence::create(actions);
}
