/*
 * Runs chained and parallel actions on a node in a live scene and checks the frame in which their
 * effects show. Marks and probes append to one journal while frames(n) moves the clock on, so a
 * single comparison covers both order and timing. The expected numbers rest on 60 frames a second:
 * 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include "ActionProbe.h"
#include "NodeOnSceneTest.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "scene/Scene.h"

namespace engine {
namespace {

using testing::ActionProbe;
using testing::NodeOnSceneTest;

class SequenceTest : public NodeOnSceneTest<> {
 protected:
  // The callback keeps the bare pointer, so the text must outlive the action; the tests pass
  // literals. The frame number is read when the call fires, not when it is built.
  RefPtr<CallFunc> mark(const char* what) {
    return CallFunc::create([this, what] {
      journal.push_back(std::string(what) + "@" + std::to_string(context().scheduler().frame()));
    });
  }
  std::vector<std::string> journal;
};

TEST_F(SequenceTest, DelayThenCallFiresInTheFrameTheDelayEnds) {
  node->runAction(
      Sequence::create(DelayTime::create(0.5f), mark("a"), DelayTime::create(1.0f), mark("b")));
  frames(200);
  EXPECT_EQ(journal, (std::vector<std::string>{"a@30", "b@90"}));
}

TEST_F(SequenceTest, CallsInARowFireTogether) {
  node->runAction(Sequence::create(mark("a"), mark("b"), DelayTime::create(0.1f), mark("c")));
  frames(10);
  // The leading calls use up no time, so the 0.1 s delay still counts frame 1 and ends in frame 6.
  EXPECT_EQ(journal, (std::vector<std::string>{"a@1", "b@1", "c@6"}));
}

TEST_F(SequenceTest, EachStepStartsAndStopsInTurn) {
  node->runAction(Sequence::create(ActionProbe::create(0.5f, "a", &journal),
                                   ActionProbe::create(0.5f, "b", &journal)));
  frames(29);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a"}));
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start b"}));
  frames(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start b", "stop b"}));
}

TEST_F(SequenceTest, StoppingTheSequenceStopsTheRunningStepOnly) {
  node->runAction(Sequence::create(ActionProbe::create(0.5f, "a", &journal),
                                   ActionProbe::create(0.5f, "b", &journal)));
  // Frame 40 is 10 frames into b: the stop must reach b and must not stop a a second time.
  frames(40);
  node->stopAllActions();
  EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start b", "stop b"}));
}

TEST_F(SequenceTest, MovesChainFromWhereThePreviousEnded) {
  // MoveBy has to take its start when its turn comes; measured from the node's place at creation,
  // it would lose the 100 in x.
  node->runAction(Sequence::create(MoveTo::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 50})));
  frames(60);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

TEST_F(SequenceTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
  node->runAction(Spawn::create(MoveTo::create(1.0f, {60, 0}), ScaleTo::create(0.5f, 2.0f),
                                ActionProbe::create(0.25f, "short", &journal)));
  frames(15);
  EXPECT_EQ(journal, (std::vector<std::string>{"start short", "stop short"}));
  // At 30 frames the scale is finished, while the move is halfway: 60 * 0.5 = 30.
  frames(15);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
  // The spawn counts as one running action, and its longest part keeps it alive until frame 60.
  frames(29);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  frames(1);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(SequenceTest, DelayInsideASpawnThenCall) {
  // "at the same time wait 0.1 s and fade out": the wait-then-call half fires at 0.1 s.
  node->runAction(Spawn::create(ScaleTo::create(0.2f, 0.9f),
                                Sequence::create(DelayTime::create(0.1f), mark("fade"))));
  frames(12);
  EXPECT_EQ(journal, (std::vector<std::string>{"fade@6"}));
}

}  // namespace
}  // namespace engine
