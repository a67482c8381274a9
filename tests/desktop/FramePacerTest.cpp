/*
 * Checks how long FramePacer sleeps after a frame, given the times at which the frame began and
 * ended. Times are passed in as plain numbers, so nothing here really sleeps.
 */
#include <gtest/gtest.h>

#include "FramePacer.h"

namespace desktop {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, SleepsTheRestOfAPeriodWhenPresentingDidNotWait) {
  FramePacer pacer(60.0);
  EXPECT_NEAR(pacer.sleepAfter(10.0, 10.004), kPeriod - 0.004, 1e-9);
}

TEST(FramePacer, AnOvershotSleepIsMadeUpByTheNextFrame) {
  FramePacer pacer(60.0);
  const double first = pacer.sleepAfter(10.0, 10.004);
  const double woke = 10.004 + first + 0.0005;  // the sleep ran 0.5 ms long
  // The target stays at 10 s plus two periods, so this sleep comes out 0.5 ms shorter than the
  // first.
  const double second = pacer.sleepAfter(woke, woke + 0.004);
  EXPECT_NEAR(woke + 0.004 + second, 10.0 + 2 * kPeriod, 1e-9);
}

TEST(FramePacer, DoesNotSleepAfterAFrameThatWaitedForVsyncOrRanLong) {
  // 0.014 s is about 2.7 ms short of a period, yet it already counts as having waited.
  for (double took : {kPeriod, 0.014, 0.1}) {
    FramePacer pacer(60.0);
    EXPECT_EQ(pacer.sleepAfter(10.0, 10.0 + took), 0.0) << took;
  }
}

TEST(FramePacer, AfterAStallTheCadenceRestartsInsteadOfCatchingUp) {
  FramePacer pacer(60.0);
  pacer.sleepAfter(10.0, 10.004);
  // Nearly a second late, the pacer plans a full period from 11.0.
  EXPECT_NEAR(pacer.sleepAfter(11.0, 11.004), kPeriod - 0.004, 1e-9);
}

TEST(FramePacer, UnknownRefreshRatesMean60) {
  for (double hz : {0.0, -5.0, 1000.0}) EXPECT_DOUBLE_EQ(FramePacer(hz).period(), kPeriod);
  EXPECT_DOUBLE_EQ(FramePacer(144.0).period(), 1.0 / 144.0);
}

}  // namespace
}  // namespace desktop
