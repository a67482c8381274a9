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

double FramePacer::sleepAfter(double frameStart, double now) const {
  const double took = now - frameStart;
  if (took < 0.0) return period_;
  if (took >= kVsyncShare * period_) return 0.0;
  return period_ - took;
}

}  // namespace desktop
