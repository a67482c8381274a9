/*
 * Checks the layer that plays particle bursts on request: which effect file, place, depth and
 * sound a request gives, and how its delay works. A test calls ResetParticle(), lets virtual time
 * pass and then looks at the layer's children, each of which is one burst. Because bursts stay
 * children after they have played, the child count tells how many were started, not how many are
 * still visible.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "GameState.h"
#include "ParticleSetup.h"
#include "ScreenKit.h"
#include "scene/Scene.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

class ParticleSetupTest : public engine::testing::EngineTest {
 protected:
  ParticleSetupTest() {
    resetGameState();
    auto scene = engine::Scene::create();
    auto layer = ParticleSetup::create();
    // A raw pointer is enough here: the scene graph holds the layer once it has been added.
    particles = layer.get();
    scene->addChild(layer);
    runScene(scene);
  }

  const std::vector<RefPtr<engine::Node>>& bursts() const { return particles->getChildren(); }

  ParticleSetup* particles = nullptr;
};

TEST_F(ParticleSetupTest, StepBurstPlaysOnTheNextFrameWithTheChime) {
  particles->ResetParticle(false, {300.0f, 400.0f}, 0.0f);
  // Even with a delay of 0 the burst is not made inside the call but one frame later.
  EXPECT_TRUE(bursts().empty());
  frames(1);
  ASSERT_EQ(bursts().size(), 1u);
  const engine::Node* burst = bursts()[0].get();
  EXPECT_EQ(ScreenKit::particleFile(burst), "eventPartical1.plist");
  EXPECT_TRUE(ScreenKit::particleIsActive(burst));
  EXPECT_EQ(burst->getPosition(), (Vec2{300.0f, 400.0f}));
  EXPECT_EQ(burst->getZOrder(), 10000);
  EXPECT_FLOAT_EQ(burst->getScaleX(), POSX());
  EXPECT_FLOAT_EQ(burst->getScaleY(), POSY());
  EXPECT_EQ(effectFilesPlayed(), std::vector<std::string>{"particle.mp3"});
}

TEST_F(ParticleSetupTest, PhaseBurstSilencesEveryOtherEffectFirst) {
  const unsigned voice = audio().playEffect("particle.mp3", false);
  // Drops the event of the effect just started, so the list holds only what the request causes.
  audio().clearEvents();
  particles->ResetParticle(true, {0.0f, 0.0f}, 0.0f);
  frames(1);
  EXPECT_FALSE(audio().isEffectPlaying(voice));
  // The order matters: a stop that came after the chime would silence it too.
  ASSERT_EQ(soundEvents().size(), 2u);
  EXPECT_EQ(soundEvents()[0].toString(), "effect stopall");
  EXPECT_EQ(audio().lastEffectFile(), "particle.mp3");
  ASSERT_EQ(bursts().size(), 1u);
  const engine::Node* burst = bursts()[0].get();
  EXPECT_EQ(ScreenKit::particleFile(burst), "PhaseCompleteParticle.plist");
  // The requested point {0, 0} is ignored; a phase burst sits at the middle of the 1024 x 768
  // screen.
  EXPECT_EQ(burst->getPosition(), (Vec2{512.0f, 384.0f}));
  EXPECT_EQ(burst->getZOrder(), 9990);
}

TEST_F(ParticleSetupTest, SecondRequestChangesWhatPlaysNotWhen) {
  struct Case {
    bool secondPhase;
    const char* file;
    Vec2 position;
  };
  const Case cases[] = {{false, "eventPartical1.plist", {700.0f, 200.0f}},
                        {true, "PhaseCompleteParticle.plist", {512.0f, 384.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Bursts of the previous case would otherwise still be counted.
    particles->removeAllChildren();
    particles->ResetParticle(false, {300.0f, 400.0f}, 0.5f);
    advance(0.1);
    particles->ResetParticle(c.secondPhase, {700.0f, 200.0f}, 0.5f);
    advance(0.38);  // 0.48 s after the first request
    EXPECT_TRUE(bursts().empty());
    // Now 0.53 s after the first request and 0.43 s after the second: the burst shows that the
    // first delay was kept.
    advance(0.05);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(ScreenKit::particleFile(bursts()[0].get()), c.file);
    EXPECT_EQ(bursts()[0]->getPosition(), c.position);
    // Runs well past 0.6 s, when the second request's own delay would have ended, to show that it
    // adds no burst.
    advance(1.0);
    EXPECT_EQ(bursts().size(), 1u);
  }
}

TEST_F(ParticleSetupTest, BurstsStayChildrenAfterwards) {
  particles->ResetParticle(false, {100.0f, 100.0f}, 0.0f);
  frames(1);
  particles->ResetParticle(false, {200.0f, 100.0f}, 0.2f);
  advance(5.0);
  EXPECT_EQ(bursts().size(), 2u);
}

TEST_F(ParticleSetupTest, RecordsTouchesWithoutSwallowing) {
  EXPECT_TRUE(particles->isTouchEnabled());
  tap({120.0f, 340.0f});
  EXPECT_EQ(particles->getTouchPoint(), (Vec2{120.0f, 340.0f}));
  // Fails only if both hold: the swallow flag is set and touches arrive one by one.
  EXPECT_FALSE(particles->isSwallowsTouches() &&
               particles->getTouchMode() == engine::Layer::TouchMode::OneByOne);
}

}  // namespace
