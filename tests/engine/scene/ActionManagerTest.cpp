/*
 * Runs actions on nodes for a counted number of frames and checks when they start, pause and stop.
 * Probes write their start and stop into a journal shared with the test, while MoveBy shows
 * progress through the node's position. Frames last a sixtieth of a second, so durations turn
 * directly into frame counts. Several tests change the node or its actions from inside a running
 * action.
 */
#include <gtest/gtest.h>

#include "ActionProbe.h"
#include "NodeOnSceneTest.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "scene/ActionManager.h"
#include "scene/Scene.h"

namespace engine {
namespace {

using testing::ActionProbe;
using testing::NodeOnSceneTest;

class ActionManagerTest : public NodeOnSceneTest<> {
 protected:
  // Probes keep a plain pointer to this vector, so it must outlive any probe that may still write
  // to it.
  std::vector<std::string> journal;
};

TEST_F(ActionManagerTest, StopRunsWhenTheActionFinishes) {
  node->runAction(ActionProbe::create(0.5f, "a", &journal));
  // Half a second is 30 frames: after 29 the probe still runs, and the next one ends it.
  frames(29);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a"}));
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, StopRunsWhenStoppedOrRemovedWithTheNode) {
  struct Case {
    const char* name;
    void (*end)(Node& node, Action* action);
  };
  const Case cases[] = {
      {"stopAction", [](Node& n, Action* a) { n.stopAction(a); }},
      {"stopActionByTag", [](Node& n, Action*) { n.stopActionByTag(7); }},
      {"stopAllActions", [](Node& n, Action*) { n.stopAllActions(); }},
      {"removed with cleanup", [](Node& n, Action*) { n.removeFromParentAndCleanup(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    // A fresh node for each case, since the last case takes its node off the scene.
    RefPtr<Node> target = Node::create();
    scene->addChild(target);
    Action* action = target->runAction(ActionProbe::create(5.0f, "a", &journal));
    action->setTag(7);
    // Three frames are far short of five seconds, so the stop can only come from the case's own
    // call.
    frames(3);
    c.end(*target, action);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
    target->removeFromParent();
  }
}

TEST_F(ActionManagerTest, StopRunsWhenTheNodeIsDestroyed) {
  {
    RefPtr<Node> doomed = Node::create();
    // The node is never on a scene and no frame runs, so the start line shows that runAction
    // starts the action at once.
    doomed->runAction(ActionProbe::create(5.0f, "a", &journal));
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
}

TEST_F(ActionManagerTest, ExitPausesWithoutStopping) {
  node->runAction(ActionProbe::create(1.0f, "a", &journal));
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  frames(30);
  node->removeFromParentAndCleanup(false);
  // Time spent off the scene must not count: the move stays at 30 of its 60 units and takes up the
  // remaining half second after the node returns.
  frames(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a"}));
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
  scene->addChild(node);
  frames(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(ActionManagerTest, ActionMayStopEverythingOfItsNodeWhileRunning) {
  // A plain pointer, because a counted one in the callback would make the node and its own action
  // keep each other alive.
  Node* raw = node.get();
  node->runAction(ActionProbe::create(5.0f, "other", &journal));
  node->runAction(Sequence::create(DelayTime::create(0.1f),
                                   CallFunc::create([raw] { raw->stopAllActions(); }),
                                   ActionProbe::create(1.0f, "never", &journal)));
  // The delay ends after about 6 frames, so ten leave room for the third step to start if the
  // sequence wrongly went on.
  frames(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"start other", "stop other"}));
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, ActionMayRemoveItsOwnNode) {
  RefPtr<Node> child = Node::create();
  scene->addChild(child);
  Node* raw = child.get();
  child->runAction(Sequence::create(DelayTime::create(0.1f),
                                    CallFunc::create([raw] { raw->removeFromParent(); }),
                                    ActionProbe::create(1.0f, "never", &journal)));
  // Gives up the test's own reference, so the removal inside the callback may drop the last one
  // while the action is still running.
  child.reset();
  frames(10);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(scene->getChildren().size(), 1u);
}

TEST_F(ActionManagerTest, ActionRunFromAnActionStartsNextFrame) {
  Node* raw = node.get();
  node->runAction(CallFunc::create([raw] { raw->runAction(MoveBy::create(1.0f, {60, 0})); }));
  frames(1);
  // The new move has not advanced in the frame that created it. In the next frame it covers 60 /
  // 60 = 1 unit.
  EXPECT_EQ(node->getPositionX(), 0);
  frames(1);
  EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
}

// The check the game's storm tests rely on: an action of a node that left the running scene
// counts until the node is cleaned up or comes back.
TEST_F(ActionManagerTest, ActionsOnStoppedTargetsCountsWhatIsLeftBehind) {
  ActionManager& actions = context().actionManager();
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  RefPtr<Node> loose = Node::create();
  loose->runAction(MoveBy::create(1.0f, {60, 0}));
  EXPECT_EQ(actions.actionsOnStoppedTargets(), 1u) << "a node never added";
  node->removeFromParentAndCleanup(false);
  EXPECT_EQ(actions.actionsOnStoppedTargets(), 2u) << "a node removed without cleanup";
  scene->addChild(node);
  loose->cleanup();
  EXPECT_EQ(actions.actionsOnStoppedTargets(), 0u) << "back on the scene, or cleaned up";
  runScene(Scene::create());
  EXPECT_EQ(actions.actionsOnStoppedTargets(), 0u) << "a replaced scene stops everything";
}

}  // namespace
}  // namespace engine
