/*
 * Checks when the scheduler runs timed callbacks and per-frame updates, and what pausing,
 * cancelling and cleanup do to them. A recording node notes the frame or order of its runs, and
 * the tests step the clock with frames() and compare. The expected frames count sixty to the
 * second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NodeOnSceneTest.h"
#include "actions/CallFunc.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace engine {
namespace {

using testing::NodeOnSceneTest;

// Records the frame of every run of its operations.
class Recorder : public Node {
 public:
  static RefPtr<Recorder> create() { return RefPtr<Recorder>(new Recorder()); }
  void tick() { ticks.push_back(frameNow()); }
  void other() { others.push_back(frameNow()); }
  void update(float) override { order.push_back('u'); }
  void timed() { order.push_back('t'); }
  // Reschedules itself once from inside its own run.
  void again() {
    ++agains;
    // Only the first run asks again, so the callback runs twice in all.
    if (agains == 1) scheduleOnce(&Recorder::again, 0.5f);
  }
  void cancelOther() {
    ticks.push_back(frameNow());
    unschedule(&Recorder::other);
  }
  unsigned frameNow() const { return unsigned(EngineContext::current()->scheduler().frame()); }

  std::vector<unsigned> ticks;
  std::vector<unsigned> others;
  std::string order;
  int agains = 0;
};

class SchedulerTest : public NodeOnSceneTest<Recorder> {};

struct ScheduleCase {
  const char* name;
  float interval;
  // Counts the runs after the first one: 2 means three runs.
  unsigned repeat;
  float delay;
  int framesRun;
  std::vector<unsigned> expected;
};

// Each run falls on the first frame at or after its due time, counted from the first run and not
// from the last. 3.23 s is 193.8 frames, so after 120 the times 313.8, 507.6 and 701.4 give 314,
// 508 and 702. The sixth is due at 120 + 5 × 193.8 = 1089; adding a rounded 194 each time would
// give 1090.
const ScheduleCase kScheduleCases[] = {
    {"one second once fires on frame 60", 0.0f, 0, 1.0f, 120, {60}},
    {"zero delay once fires on the next frame", 0.0f, 0, 0.0f, 10, {1}},
    {"every frame", 0.0f, Node::kRepeatForever, 0.0f, 3, {1, 2, 3}},
    {"repeat 2 runs three times", 0.5f, 2, 0.0f, 300, {30, 60, 90}},
    {"first delay then interval", 0.5f, 1, 2.0f, 300, {120, 150}},
    {"interval without drift", 3.23f, 5, 2.0f, 1500, {120, 314, 508, 702, 896, 1089}},
};

TEST_F(SchedulerTest, FiresOnTheVirtualClock) {
  for (const ScheduleCase& c : kScheduleCases) {
    SCOPED_TRACE(c.name);
    RefPtr<Recorder> recorder = Recorder::create();
    scene->addChild(recorder);
    // The clock runs on from case to case, so frames are taken relative to this start.
    const unsigned start = unsigned(context().scheduler().frame());
    recorder->schedule(&Recorder::tick, c.interval, c.repeat, c.delay);
    frames(c.framesRun);
    std::vector<unsigned> relative;
    for (unsigned f : recorder->ticks) relative.push_back(f - start);
    EXPECT_EQ(relative, c.expected);
    recorder->removeFromParent();
  }
}

TEST_F(SchedulerTest, PendingCallbackKeepsItsTime) {
  node->scheduleOnce(&Recorder::tick, 1.0f);
  frames(30);
  node->scheduleOnce(&Recorder::tick, 1.0f);  // asked again half-way: no reset
  // Runs to frame 90, where a restarted or second callback would also have fired.
  frames(60);
  EXPECT_EQ(node->ticks, (std::vector<unsigned>{60}));
}

TEST_F(SchedulerTest, CancelledByTheOperationItself) {
  node->schedule(&Recorder::tick, 0.1f);
  node->schedule(&Recorder::other, 0.1f);
  EXPECT_TRUE(node->isScheduled(&Recorder::tick));
  node->unschedule(&Recorder::tick);
  EXPECT_FALSE(node->isScheduled(&Recorder::tick));
  EXPECT_TRUE(node->isScheduled(&Recorder::other));
  frames(60);
  EXPECT_TRUE(node->ticks.empty());
  // 0.1 s is 6 frames, giving 10 runs in 60 and showing that cancelling one operation leaves the
  // node's other one alone.
  EXPECT_EQ(node->others.size(), 10u);
}

TEST_F(SchedulerTest, OneShotMayScheduleItselfAgain) {
  node->scheduleOnce(&Recorder::again, 0.5f);
  frames(30);
  EXPECT_EQ(node->agains, 1);
  // The request made inside the run must survive the end of that run.
  EXPECT_TRUE(node->isScheduled(&Recorder::again));
  frames(30);
  EXPECT_EQ(node->agains, 2);
  EXPECT_FALSE(node->isScheduled(&Recorder::again));
}

TEST_F(SchedulerTest, CallbackMayCancelAnotherDueInTheSameFrame) {
  // Both fall due on frame 30, and the first one cancels the second before its turn.
  node->scheduleOnce(&Recorder::cancelOther, 0.5f);
  node->scheduleOnce(&Recorder::other, 0.5f);
  frames(60);
  EXPECT_EQ(node->ticks.size(), 1u);
  EXPECT_TRUE(node->others.empty());
}

TEST_F(SchedulerTest, FrameRunsActionsThenUpdatesThenTimers) {
  // The three are registered in the reverse of the expected order, so registration order can't
  // produce the result.
  node->scheduleOnce(&Recorder::timed, 0.0f);
  node->scheduleUpdate();
  Recorder* raw = node.get();
  node->runAction(CallFunc::create([raw] { raw->order.push_back('a'); }));
  frames(1);
  EXPECT_EQ(node->order, "aut");
}

TEST_F(SchedulerTest, WorkAddedDuringAFrameStartsOnTheNextFrame) {
  Recorder* raw = node.get();
  // Actions run before timers, so without the next-frame rule this zero delay would already fire
  // in the first frame.
  node->runAction(CallFunc::create([raw] { raw->scheduleOnce(&Recorder::tick, 0.0f); }));
  frames(1);
  EXPECT_TRUE(node->ticks.empty());
  frames(1);
  EXPECT_EQ(node->ticks.size(), 1u);
}

TEST_F(SchedulerTest, PausedWhileOutOfTheSceneAndEndedByCleanup) {
  node->schedule(&Recorder::tick, 0.5f);
  frames(30);
  node->removeFromParentAndCleanup(false);
  // Time outside the scene doesn't count: these 120 frames would otherwise bring four more runs.
  frames(120);
  EXPECT_EQ(node->ticks.size(), 1u);
  scene->addChild(node);
  frames(30);
  EXPECT_EQ(node->ticks.size(), 2u);
  node->removeFromParentAndCleanup(true);
  EXPECT_FALSE(node->isScheduled(&Recorder::tick));
  EXPECT_EQ(context().scheduler().callbackCount(), 0u);
}

TEST_F(SchedulerTest, CallbacksOnStoppedTargetsCountsWhatIsLeftBehind) {
  Scheduler& scheduler = context().scheduler();
  node->schedule(&Recorder::tick, 0.5f);
  node->scheduleUpdate();
  EXPECT_EQ(scheduler.callbacksOnStoppedTargets(), 0u);
  // Removal without cleanup leaves both registered on a node that no longer runs, which is what
  // this count reports.
  node->removeFromParentAndCleanup(false);
  EXPECT_EQ(scheduler.callbacksOnStoppedTargets(), 2u) << "a timed callback and an update";
  // Cleanup also works on a node that is already out of the tree.
  node->cleanup();
  EXPECT_EQ(scheduler.callbacksOnStoppedTargets(), 0u);
}

}  // namespace
}  // namespace engine
