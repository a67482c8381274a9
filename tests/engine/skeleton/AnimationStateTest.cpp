/*
 * Drives an animation state with hand-picked time steps and checks which entry plays, how far it
 * has got and what pose reaches the skeleton. A track has one current entry and a queue behind it;
 * update moves time and may change the entry, while updateAndApply also writes the pose. Lengths
 * and steps are binary fractions, so sums such as 0.375 + 0.25 are exact and an entry change falls
 * just where it is expected. The three animations key different properties of one bone, so a value
 * shows which of them posed it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonJson.h"

using engine::AnimationState;
using engine::Skeleton;
using engine::testing::LogCapture;

namespace {

// "a" lasts 0.5 s and turns the bone 0 → 50°, "b" 1 s moving it 0 → 100, "c" 0.25 s.
const char* kJson = R"({"bones": [{"name": "root"}], "animations": {
  "a": {"bones": {"root": {"rotate": [{"angle": 0}, {"time": 0.5, "angle": 50}]}}},
  "b": {"bones": {"root": {"translate": [{"x": 0}, {"time": 1, "x": 100}]}}},
  "c": {"bones": {"root": {"scale": [{"x": 1}, {"time": 0.25, "x": 2}]}}}}})";

class AnimationStateTest : public ::testing::Test {
 protected:
  // Gives an empty name for a track with nothing current, whereas trackTime below needs a current
  // entry.
  std::string playing() const {
    const AnimationState::TrackEntry* e = state.current(0);
    return e ? e->animation->name : "";
  }
  float trackTime() const { return state.current(0)->trackTime; }

  // Must stay above skeleton and state: members are built in the order they are declared, and both
  // take this data.
  std::shared_ptr<const engine::SkeletonData> data =
      engine::SkeletonJson::read(kJson, nullptr, 1, "state.json");
  Skeleton skeleton{data};
  AnimationState state{data};
};

}  // namespace

TEST_F(AnimationStateTest, QueuedAnimationsPlayInOrderCarryingTheOvershoot) {
  state.setAnimation(0, "a", false);
  state.addAnimation(0, "b", false, 0);
  state.addAnimation(0, "c", false, 0);
  EXPECT_EQ(state.queuedCount(0), 2u);
  // Queue positions start at 0 behind the current entry: b is 0, c is 1, and asking past the end
  // gives null.
  EXPECT_EQ(state.queued(0, 1)->animation->name, "c");
  EXPECT_EQ(state.queued(0, 2), nullptr);
  state.update(0.375f);
  EXPECT_EQ(playing(), "a");
  // The time is now 0.625 s, 0.125 s past the end of a. That rest goes to b, so no time is lost at
  // the change.
  state.update(0.25f);
  EXPECT_EQ(playing(), "b");
  EXPECT_FLOAT_EQ(trackTime(), 0.125f);
  state.update(0.875f);
  EXPECT_EQ(playing(), "c");
  EXPECT_FLOAT_EQ(trackTime(), 0);
  state.update(1);
  EXPECT_EQ(playing(), "c");  // holds its last pose, stays current
  EXPECT_FLOAT_EQ(state.current(0)->animationTime(), 0.25f);
}

TEST_F(AnimationStateTest, OneLongFrameCanPassSeveralEntries) {
  state.setAnimation(0, "a", false);
  state.addAnimation(0, "b", false, 0);
  state.addAnimation(0, "c", false, 0);
  // 1.625 - 0.5 - 1 leaves 0.125 s for c, so a single update has to step through the queue more
  // than once.
  state.update(1.625f);
  EXPECT_EQ(playing(), "c");
  EXPECT_FLOAT_EQ(trackTime(), 0.125f);
  EXPECT_EQ(state.queuedCount(0), 0u);
}

TEST_F(AnimationStateTest, QueuedAfterALoopStartsAtTheEndOfTheCurrentLoop) {
  state.setAnimation(0, "a", true);
  state.update(0.625f);  // in the second loop
  EXPECT_FLOAT_EQ(state.current(0)->animationTime(), 0.125f);
  // The track is at 0.625 s and the second loop ends at 1 s. The change is due there, not at the
  // loop end already passed at 0.5 s: 0.875 s is still a, and 1.125 s is b at 0.125 s.
  state.addAnimation(0, "b", false, 0);
  state.update(0.25f);
  EXPECT_EQ(playing(), "a");
  state.update(0.25f);
  EXPECT_EQ(playing(), "b");
  EXPECT_FLOAT_EQ(trackTime(), 0.125f);
}

TEST_F(AnimationStateTest, DelaysCountFromThePreviousEntrysStartOrEnd) {
  struct Case {
    float delay;
    float startsAt;
  };
  // A positive delay counts from the start of a. A negative one counts back from its end, 0.5 -
  // 0.125 = 0.375, and one reaching before the start is cut to 0.
  for (const Case c : {Case{0.25f, 0.25f}, Case{-0.125f, 0.375f}, Case{-2, 0}}) {
    state.setAnimation(0, "a", false);
    state.addAnimation(0, "b", false, c.delay);
    // Stops one step short of the change. In the last case this is an update of 0 s, which must
    // already switch to b.
    state.update(std::max(0.0f, c.startsAt - 0.0625f));
    EXPECT_EQ(playing(), c.startsAt > 0 ? "a" : "b") << c.delay;
    state.update(0.0625f);
    EXPECT_EQ(playing(), "b") << c.delay;
  }
}

TEST_F(AnimationStateTest, QueuedBehindAFinishedEntryStartsOnTheNextFrame) {
  state.setAnimation(0, "a", false);
  state.update(3);
  // The finished entry has run 2.5 s past its end. None of that may count as overshoot, so b gets
  // just the 0.125 s of the next frame.
  state.addAnimation(0, "b", false, 0);
  state.update(0.125f);
  EXPECT_EQ(playing(), "b");
  EXPECT_FLOAT_EQ(trackTime(), 0.125f);
}

TEST_F(AnimationStateTest, DelayedFirstEntryPosesNothingUntilItStarts) {
  // Any value other than the setup pose will do; it shows that a waiting track leaves the skeleton
  // untouched rather than resetting it.
  skeleton.bones()[0].rotation = 33;
  state.addAnimation(0, "a", false, 0.25f);
  state.updateAndApply(skeleton, 0.125f);
  EXPECT_FALSE(state.isPosing());
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 33);
  // 0.5 s in total less the 0.25 s delay puts a halfway: 50 * 0.25 / 0.5 = 25.
  state.updateAndApply(skeleton, 0.375f);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 25);
}

TEST_F(AnimationStateTest, SetAnimationDropsTheQueue) {
  state.setAnimation(0, "a", false);
  state.addAnimation(0, "b", false, 0);
  state.setAnimation(0, "c", true);
  EXPECT_EQ(state.queuedCount(0), 0u);
  state.update(5);
  EXPECT_EQ(playing(), "c");
}

TEST_F(AnimationStateTest, ClearTrackStopsEverythingAndKeepsThePose) {
  state.setAnimation(0, "a", false);
  state.addAnimation(0, "b", false, 0);
  state.updateAndApply(skeleton, 0.25f);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 25);
  state.clearTrack(0);
  EXPECT_EQ(state.current(0), nullptr);
  EXPECT_EQ(state.queuedCount(0), 0u);
  // With no entry left the update must neither restore the setup pose nor let the dropped b move
  // x.
  state.updateAndApply(skeleton, 1);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 25);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].x, 0);
  skeleton.setToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 0);
}

TEST_F(AnimationStateTest, FramesStartFromTheSetupPose) {
  state.setAnimation(0, "b", false);
  state.updateAndApply(skeleton, 0.5f);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].x, 50);
  state.setAnimation(0, "a", false);  // keys no translation: x goes back to setup
  state.updateAndApply(skeleton, 0.25f);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].x, 0);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 25);
  // The world position is derived from the local one, so 0 here shows that it was worked out again
  // after the pose.
  EXPECT_FLOAT_EQ(skeleton.bones()[0].worldX, 0);
}

TEST_F(AnimationStateTest, TimeScalesMultiplyTheFrameTime) {
  state.setAnimation(0, "b", false);
  state.setTimeScale(2);
  state.update(0.125f);
  EXPECT_FLOAT_EQ(trackTime(), 0.25f);
  state.current(0)->timeScale = 0.5f;
  // Both scales apply to the step: 0.125 * 2 * 0.5 adds 0.125 to the 0.25 already there.
  state.update(0.125f);
  EXPECT_FLOAT_EQ(trackTime(), 0.375f);
  state.setTimeScale(0);
  state.update(10);
  EXPECT_FLOAT_EQ(trackTime(), 0.375f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideLowerOnes) {
  state.setAnimation(0, "a", false);
  state.setAnimation(1, "b", false);
  state.setAnimation(2, "a", false);
  // It reaches only -0.5 after the update. If it did pose, it would replace the 50 degrees of
  // track 0 with its own first key.
  state.current(2)->trackTime = -1;  // not started yet: poses nothing
  state.updateAndApply(skeleton, 0.5f);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 50);
  EXPECT_FLOAT_EQ(skeleton.bones()[0].x, 50);
  state.clearTracks();
  EXPECT_FALSE(state.isPosing());
}

TEST_F(AnimationStateTest, UnknownAnimationLogsOneLine) {
  LogCapture log;
  EXPECT_EQ(state.setAnimation(0, "nope", true), nullptr);
  EXPECT_EQ(state.addAnimation(0, "nope", true, 0), nullptr);
  // One line for each of the two calls, and a failed call leaves the track empty.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("state.json"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("nope"), std::string::npos);
  EXPECT_EQ(state.current(0), nullptr);
}
