/*
 * Checks that Repeat stops after its count and RepeatForever goes on without losing time. The
 * tests note the frame of each run or read the node's position and rotation after a known number
 * of frames.
 */
#include <gtest/gtest.h>

#include "NodeOnSceneTest.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/Sequence.h"
#include "scene/Scene.h"

namespace engine {
namespace {

using testing::NodeOnSceneTest;

class RepeatTest : public NodeOnSceneTest<> {
 protected:
  // Makes an instant action that notes the current frame. It captures the fixture, so it must not
  // run after the test.
  RefPtr<CallFunc> mark() {
    return CallFunc::create([this] { frames_.push_back(unsigned(context().scheduler().frame())); });
  }
  std::vector<unsigned> frames_;
};

TEST_F(RepeatTest, RepeatRunsTheActionTimesInARow) {
  // Half a second is 30 frames. The clock runs to 200, so a fourth run at 120 would show.
  node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.5f), mark()), 3));
  frames(200);
  EXPECT_EQ(frames_, (std::vector<unsigned>{30, 60, 90}));
}

TEST_F(RepeatTest, RepeatRestartsRelativeMoves) {
  node->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
  frames(60);
  EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(RepeatTest, ForeverKeepsGoingWithoutDrift) {
  // 0.2 s is 12 frames, so 600 frames hold 50 runs. The last one falls exactly on 600, which lost
  // time at each restart would push later.
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.2f), mark())));
  frames(600);
  ASSERT_EQ(frames_.size(), 50u);
  EXPECT_EQ(frames_.front(), 12u);
  EXPECT_EQ(frames_.back(), 600u);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(RepeatTest, ForeverSwayReturnsToItsStart) {
  node->setPosition(523, 482);
  node->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.5f, {5, 0}), MoveBy::create(0.5f, {-5, 0}))));
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 528, 1e-3);
  // Together with the first 30 frames this makes 660, or eleven full sways of 60.
  frames(30 + 600);
  EXPECT_NEAR(node->getPositionX(), 523, 1e-2);
}

TEST_F(RepeatTest, ForeverShakeRotatesBetweenItsEnds) {
  node->runAction(RepeatForever::create(
      Sequence::create(RotateTo::create(0.2f, 10), RotateTo::create(0.2f, -10))));
  frames(12);
  EXPECT_NEAR(node->getRotation(), 10, 1e-3);
  frames(12);
  EXPECT_NEAR(node->getRotation(), -10, 1e-3);
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

}  // namespace
}  // namespace engine
