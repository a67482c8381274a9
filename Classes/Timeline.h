#pragma once

#include <cstddef>
#include <span>

#include "core/Ref.h"
#include "scene/Action.h"

// Timed operations as data: {delay, operation} rows scheduled once on the layer.
//
//   static constexpr TimelineRow<Kitchen> kOvenDone[] = {
//       {9.0f, &Kitchen::FloreparticleSTART}, {0.5f, &Kitchen::popcorntoolCMPT}};
//   runTimeline(this, kOvenDone);
template <class L>
struct TimelineRow {
  float delay;
  void (L::*operation)();
};

// Schedules every row once (an operation already pending keeps its time).
template <class L>
void runTimeline(L* layer, std::span<const TimelineRow<L>> rows) {
  for (const TimelineRow<L>& row : rows) layer->scheduleOnce(row.operation, row.delay);
}

template <class L, std::size_t N>
void runTimeline(L* layer, const TimelineRow<L> (&rows)[N]) {
  runTimeline(layer, std::span<const TimelineRow<L>>(rows, N));
}

// Voice lines and sounds in sequence: wait, then the file for its slot (cut at `seconds`).
struct SoundStep {
  float wait;
  const char* file;
  float seconds;
};

// One action that plays the steps in order (run it on the layer); null for no steps.
engine::RefPtr<engine::ActionInterval> soundSequence(std::span<const SoundStep> steps);

template <std::size_t N>
engine::RefPtr<engine::ActionInterval> soundSequence(const SoundStep (&steps)[N]) {
  return soundSequence(std::span<const SoundStep>(steps, N));
}
