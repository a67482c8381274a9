/*
 * Sends touches through TouchFilter and compares what the fake driver records. Whether a finger
 * passes is settled when it goes down, from the driver's multi-touch flag and the fingers already
 * delivered; its later moves, ends and cancels follow that decision.
 */
#include <gtest/gtest.h>

#include "FakeGameDriver.h"
#include "TouchFilter.h"

namespace desktop {
namespace {

using Strings = std::vector<std::string>;

TEST(TouchFilter, PassesEveryFingerWithMultiTouchOn) {
  FakeGameDriver driver;
  TouchFilter filter(driver);
  filter.begin({0, 1, 1});
  filter.begin({1, 2, 2});
  filter.move({{0, 3, 3}, {1, 4, 4}});
  filter.cancel({{1, 4, 4}});
  filter.end({0, 3, 3});
  EXPECT_EQ(driver.calls, (Strings{"begin 0 1 1", "begin 1 2 2", "move 0 3 3|1 4 4", "cancel 1 4 4",
                                   "end 0 3 3"}));
}

TEST(TouchFilter, WithMultiTouchOffASecondFingerIsDroppedForItsWholeLife) {
  FakeGameDriver driver;
  driver.multiTouch = false;
  TouchFilter filter(driver);
  filter.begin({0, 1, 1});
  filter.begin({1, 2, 2});
  // A move that holds only the dropped finger causes no call at all, while the mixed move below is
  // cut down to finger 0.
  filter.move({{1, 4, 4}});
  filter.end({1, 4, 4});
  filter.move({{0, 3, 3}, {1, 4, 4}});
  filter.end({0, 3, 3});
  filter.begin({1, 5, 5});  // the only finger now: it passes
  EXPECT_EQ(driver.calls, (Strings{"begin 0 1 1", "move 0 3 3", "end 0 3 3", "begin 1 5 5"}));
  EXPECT_TRUE(filter.isDelivered(1));
}

TEST(TouchFilter, SwitchingOnMidTouchLetsLaterFingersIn) {
  FakeGameDriver driver;
  driver.multiTouch = false;
  TouchFilter filter(driver);
  filter.begin({0, 1, 1});
  // The flag is read anew at each begin, so the change takes effect without a new filter.
  driver.multiTouch = true;
  filter.begin({1, 2, 2});
  EXPECT_EQ(driver.calls, (Strings{"begin 0 1 1", "begin 1 2 2"}));
}

TEST(TouchFilter, IgnoresFingersItNeverSawGoDown) {
  FakeGameDriver driver;
  TouchFilter filter(driver);
  filter.move({{3, 1, 1}});
  filter.end({3, 1, 1});
  filter.cancel({{3, 1, 1}});
  filter.begin({0, 1, 1});
  // A repeated begin for a finger that is already down is swallowed too.
  filter.begin({0, 1, 1});
  EXPECT_EQ(driver.calls, Strings{"begin 0 1 1"});
}

}  // namespace
}  // namespace desktop
