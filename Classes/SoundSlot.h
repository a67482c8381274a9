#pragma once

#include <string>
#include <utility>

#include "audio/AudioEngine.h"

// One sound that repeats while the finger moves: started unless it already plays, stopped by its
// id. Looped sounds play until stopped; one-shot ones are cut by a scheduled stop (startFor).
class SoundSlot {
 public:
  explicit SoundSlot(std::string file, bool looped = false)
      : file_(std::move(file)), looped_(looped) {}

  // Starts the sound unless it plays; true when it started now.
  bool start(engine::AudioEngine& audio);
  // Stops it (when playing) and clears the playing flag.
  void stop(engine::AudioEngine& audio);
  bool isPlaying() const { return playing_; }
  unsigned effectId() const { return effectId_; }
  const std::string& file() const { return file_; }

  // "Start unless playing, stop after n s": starts the slot and schedules the layer's stop
  // operation (which calls stop()) once after `seconds`; a pending stop keeps its time.
  template <class L>
  bool startFor(L* layer, engine::AudioEngine& audio, void (L::*stopOp)(), float seconds) {
    const bool started = start(audio);
    layer->scheduleOnce(stopOp, seconds);
    return started;
  }

  // Moves a pending stop to `seconds` from now (a release that shortens the sound).
  template <class L>
  static void restopAfter(L* layer, void (L::*stopOp)(), float seconds) {
    layer->unschedule(stopOp);
    layer->scheduleOnce(stopOp, seconds);
  }

 private:
  std::string file_;
  bool looped_;
  bool playing_ = false;
  unsigned effectId_ = 0;
};
