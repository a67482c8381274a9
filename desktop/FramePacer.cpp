#include "FramePacer.h"

namespace desktop {

namespace {
// A present that blocked on vsync makes the frame last about one period; anything clearly
// shorter did not wait.
constexpr double kVsyncShare = 0.8;
constexpr double kDefaultHz = 60.0;
}  // namespace

FramePacer::FramePacer(double refreshHz)
    : period_(1.0 / (refreshHz >= 20.0 && refreshHz <= 500.0 ? refreshHz : kDefaultHz)) {}

double FramePacer::sleepAfter(double frameStart, double now) {
  const double took = now - frameStart;
  if (took >= kVsyncShare * period_) {
    // Presenting waited (or the frame ran long): the cadence starts again from here.
    deadline_ = now;
    return 0.0;
  }
  // After a stall (or at the start) the cadence restarts at this frame rather than rushing
  // through frames to catch up.
  if (deadline_ <= 0.0 || deadline_ < frameStart - period_ || took < 0.0) deadline_ = frameStart;
  deadline_ += period_;
  return deadline_ > now ? deadline_ - now : 0.0;
}

}  // namespace desktop
