/*
 * Guards one effect with a playing flag that only stop() clears, even after a one-shot sound has
 * ended.
 */
#include "SoundSlot.h"

bool SoundSlot::start(engine::AudioEngine& audio) {
  if (playing_) return false;
  effectId_ = audio.playEffect(file_, looped_);
  playing_ = true;
  return true;
}

void SoundSlot::stop(engine::AudioEngine& audio) {
  if (playing_) audio.stopEffect(effectId_);
  playing_ = false;
}
