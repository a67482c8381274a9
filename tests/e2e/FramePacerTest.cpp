/*
 * Checks how long FramePacer sleeps after a frame, given its start and end times in seconds, and
 * which refresh rates it accepts.
 */
#include <gtest/gtest.h>

#include "FramePacer.h"

namespace desktop {
namespace {

TEST(FramePacer, SleepsTheRestOfAPeriodWhenPresentingDidNotWait) {
  const FramePacer pacer(60.0);
  EXPECT_NEAR(pacer.sleepAfter(10.0, 10.004), 1.0 / 60.0 - 0.004, 1e-9);
}

TEST(FramePacer, DoesNotSleepAfterAFrameThatWaitedForVsyncOrRanLong) {
  const FramePacer pacer(60.0);
  EXPECT_EQ(pacer.sleepAfter(10.0, 10.0 + 1.0 / 60.0), 0.0);
  // About 2.7 ms of the 16.7 ms period remain here, yet a remainder this short is not slept.
  EXPECT_EQ(pacer.sleepAfter(10.0, 10.014), 0.0);
  EXPECT_EQ(pacer.sleepAfter(10.0, 10.1), 0.0);
}

TEST(FramePacer, UnknownRefreshRatesMean60) {
  for (double hz : {0.0, -5.0, 1000.0}) EXPECT_DOUBLE_EQ(FramePacer(hz).period(), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(FramePacer(144.0).period(), 1.0 / 144.0);
}

}  // namespace
}  // namespace desktop
