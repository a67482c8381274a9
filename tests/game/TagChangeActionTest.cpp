/*
 * Checks an action of zero duration that writes a number to its node's tag, whether it waits in a
 * sequence, is stopped before its turn, runs directly or is cloned. The fixture's node starts with
 * tag 3, so another value shows that the action has run.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameState.h"
#include "TagChangeAction.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

using engine::RefPtr;

class TagChangeActionTest : public engine::testing::EngineTest {
 protected:
  TagChangeActionTest() {
    resetGameState();
    scene = engine::Scene::create();
    node = engine::Node::create();
    node->setTag(3);
    scene->addChild(node);
    runScene(scene);
  }

  RefPtr<engine::Scene> scene;
  RefPtr<engine::Node> node;
};

TEST_F(TagChangeActionTest, ChangesTheTagWhenTheSequenceReachesIt) {
  node->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, {10.0f, 0.0f}),
                                           TagChangeAction::create(7)));
  advance(0.9);
  EXPECT_EQ(node->getTag(), 3);
  advance(0.2);
  EXPECT_EQ(node->getTag(), 7);
}

TEST_F(TagChangeActionTest, StoppedSequenceLeavesTheTag) {
  node->runAction(
      engine::Sequence::create(engine::DelayTime::create(1.0f), TagChangeAction::create(7)));
  advance(0.5);
  node->stopAllActions();
  // Goes on to 1.5 s, past the 1.0 s at which the tag would have changed.
  advance(1.0);
  EXPECT_EQ(node->getTag(), 3);
}

TEST_F(TagChangeActionTest, RunDirectlyItIsDoneOnTheNextFrame) {
  auto action = TagChangeAction::create(12);
  EXPECT_FLOAT_EQ(action->getDuration(), 0.0f);
  // getFileName gives back the tag number here, as an unsigned value.
  EXPECT_EQ(action->getFileName(), 12u);
  node->runAction(action);
  // The tag is written inside runAction; the frame below is needed only to drop the finished
  // action.
  EXPECT_EQ(node->getTag(), 12);
  frames(1);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(TagChangeActionTest, CloneKeepsTheTag) {
  auto copy = TagChangeAction::create(9)->clone();
  auto* tagChange = dynamic_cast<TagChangeAction*>(copy.get());
  ASSERT_NE(tagChange, nullptr);
  EXPECT_EQ(tagChange->getFileName(), 9u);
}

}  // namespace
