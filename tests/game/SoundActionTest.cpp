/*
 * Runs a sound effect as a timed slot of a node's actions and checks in the audio event log when
 * it starts and stops. The fixture puts one node in a running scene; the tests start actions on
 * it, move time on with advance and then ask the audio engine about the id.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameState.h"
#include "SoundAction.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

using engine::RefPtr;

constexpr const char* kVoice = "particle.mp3";

class SoundActionTest : public engine::testing::EngineTest {
 protected:
  SoundActionTest() {
    resetGameState();
    scene = engine::Scene::create();
    node = engine::Node::create();
    scene->addChild(node);
    runScene(scene);
  }

  // Id of the one effect that played so far (0 when none).
  unsigned playedId() {
    for (const auto& event : soundEvents()) {
      if (event.kind == engine::AudioEvent::Effect && event.detail.rfind("play ", 0) == 0) {
        // "play " is five characters and stoul stops at the first character that is not a digit,
        // so a detail of play 7 "particle.mp3" gives 7.
        return unsigned(std::stoul(event.detail.substr(5)));
      }
    }
    return 0;
  }

  RefPtr<engine::Scene> scene;
  RefPtr<engine::Node> node;
};

TEST_F(SoundActionTest, StartsWithTheSlotAndIsCutAtItsDuration) {
  node->runAction(
      engine::Sequence::create(engine::DelayTime::create(0.5f), SoundAction::create(kVoice, 2.2f)));
  advance(0.45);
  EXPECT_EQ(playedId(), 0u);
  advance(0.1);
  const unsigned id = playedId();
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(audio().isEffectPlaying(id));
  // The slot ends at 0.5 + 2.2 = 2.7 s, so the checks at 2.65 and 2.75 s stand on either side of
  // it.
  advance(2.1);  // 2.65 s
  EXPECT_TRUE(audio().isEffectPlaying(id));
  advance(0.1);  // 2.75 s
  EXPECT_FALSE(audio().isEffectPlaying(id));
  EXPECT_EQ(soundTimeline(), (std::vector<std::string>{
                                 "0.500 effect play " + std::to_string(id) + " \"particle.mp3\"",
                                 "2.700 effect stop " + std::to_string(id)}));
}

TEST_F(SoundActionTest, KeepsTheIdOfItsEffect) {
  auto action = SoundAction::create(kVoice, 1.0f);
  EXPECT_EQ(action->getID(), 0u);
  node->runAction(action);
  EXPECT_EQ(action->getID(), playedId());
  EXPECT_EQ(action->getFileName(), kVoice);
}

struct EndCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*end)(engine::Scene& scene, engine::Node& node);
};

const EndCase kEnds[] = {
    {"actions stopped", [](engine::Scene&, engine::Node& node) { node.stopAllActions(); }},
    {"node removed", [](engine::Scene& scene, engine::Node& node) { scene.removeChild(&node); }},
};

TEST_F(SoundActionTest, EndingTheSlotEarlySilencesTheSoundAtOnce) {
  for (const EndCase& end : kEnds) {
    SCOPED_TRACE(end.name);
    audio().clearEvents();
    // Removing the node leaves it without a parent, so it goes back for whichever case comes next.
    if (!node->getParent()) scene->addChild(node);
    auto action = SoundAction::create(kVoice, 2.2f);
    node->runAction(action);
    advance(1.0);
    ASSERT_TRUE(audio().isEffectPlaying(action->getID()));
    // No time passes before the check, so the ending itself must stop the sound, 1.0 s into its
    // 2.2 s.
    end.end(*scene, *node);
    EXPECT_FALSE(audio().isEffectPlaying(action->getID()));
  }
}

TEST_F(SoundActionTest, ReverseAndCloneAreTheSameSlot) {
  auto action = SoundAction::create(kVoice, 2.2f);
  for (const RefPtr<engine::Action>& copy : {action->reverse(), action->clone()}) {
    auto* sound = dynamic_cast<SoundAction*>(copy.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound, action.get());
    EXPECT_EQ(sound->getFileName(), kVoice);
    EXPECT_FLOAT_EQ(sound->getDuration(), 2.2f);
  }
}

TEST_F(SoundActionTest, FollowsTheEffectVolume) {
  audio().setEffectsVolume(0.0f);
  node->runAction(SoundAction::create(kVoice, 1.0f));
  // Zero volume mutes the effect but does not skip it: it still gets an id, inside runAction and
  // before any frame.
  EXPECT_NE(playedId(), 0u);
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
}

}  // namespace
