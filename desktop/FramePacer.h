#pragma once

namespace desktop {

// Holds the window loop at the display's refresh rate when presenting does not wait for the
// vertical blank itself (no vsync, as under a virtual X server). Frames keep a fixed cadence:
// each one ends at a deadline one period after the last, so a sleep that overshoots is made up
// by the next one instead of slowing the loop.
class FramePacer {
 public:
  explicit FramePacer(double refreshHz);

  // Seconds to sleep after a frame that started at `frameStart` and presented at `now`
  // (seconds on one steady clock).
  double sleepAfter(double frameStart, double now);
  double period() const { return period_; }

 private:
  double period_;
  double deadline_ = 0.0;  // end of the last paced frame; 0 before the first
};

}  // namespace desktop
