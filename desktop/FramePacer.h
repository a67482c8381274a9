#pragma once

namespace desktop {

// Holds the window loop at the display's refresh rate when presenting does not wait for the
// vertical blank itself (no vsync, as under a virtual X server): a frame that took clearly less
// than one refresh period sleeps the rest of it.
class FramePacer {
 public:
  explicit FramePacer(double refreshHz);

  // Seconds to sleep after a frame that started at `frameStart` and presented at `now`.
  double sleepAfter(double frameStart, double now) const;
  double period() const { return period_; }

 private:
  double period_;
};

}  // namespace desktop
