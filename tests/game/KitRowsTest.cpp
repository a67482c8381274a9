/*
 * Drives table-based helpers for layers (opacity thresholds, guarded sounds, timed calls, sound
 * sequences) and the named sprite opacities. The fixture puts a fresh Counter in a running scene;
 * the timed tests then start a helper, move the engine clock with advance() and read what the
 * layer recorded or the audio played. Waits end a little past a deadline, so each check falls
 * clearly after its event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Opacity.h"
#include "SoundSlot.h"
#include "Thresholds.h"
#include "Timeline.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

// A layer that counts its operations and owns a guarded sound.
struct Counter : engine::Layer {
  void done() { ++doneRuns; }
  // Each call adds its own letter, so the string shows the order of calls as well as their number.
  void first() { order += "a"; }
  void second() { order += "b"; }
  void stopRub() { rub.stop(engine::EngineContext::current()->audio()); }
  int doneRuns = 0;
  std::string order;
  SoundSlot rub{"towel rub.mp3"};
};

constexpr ThresholdRow<Counter> kSoap[] = {
    {10, 60}, {20, 100}, {30, 180}, {40, 255, &Counter::done}};

class KitRowsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    layer = new Counter;
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    runScene(scene);
  }
  engine::RefPtr<Counter> layer;
};

TEST_F(KitRowsTest, ACountReachingARowSetsItsOpacityAndRunsItsOperation) {
  struct Case {
    int count;
    int opacity;  // after the call, from 255
    int doneRuns;
    bool matched;
  };
  // A count must equal a row's count: 31 is past the row for 30 yet matches nothing. At 40 the
  // opacity is 255 either way, so only doneRuns and the result tell a hit from a miss.
  const Case cases[] = {{9, 255, 0, false},  {10, 60, 0, true},  {20, 100, 0, true},
                        {31, 255, 0, false}, {40, 255, 1, true}, {41, 255, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // A new sprite starts at 255 again, but the layer is shared by the cases, so its counter is
    // reset by hand.
    auto mask = engine::Sprite::create("mainscreen_multi.png");
    layer->doneRuns = 0;
    const bool matched = applyThreshold(*layer, mask.get(), kSoap, c.count) != nullptr;
    EXPECT_EQ(matched, c.matched);
    EXPECT_EQ(mask->getOpacity(), c.opacity);
    EXPECT_EQ(layer->doneRuns, c.doneRuns);
  }
  EXPECT_NE(applyThreshold(*layer, nullptr, kSoap, 40), nullptr);  // no target: only the action
}

TEST_F(KitRowsTest, AGuardedSoundStartsOnceAndStopsAfterItsTime) {
  EXPECT_TRUE(layer->rub.startFor(layer.get(), audio(), &Counter::stopRub, 0.8f));
  advance(0.5);
  // Refused while the sound plays. A restart here would move the stop from 0.8 s to 1.3 s, and the
  // checks at 0.81 s would fail.
  EXPECT_FALSE(layer->rub.startFor(layer.get(), audio(), &Counter::stopRub, 0.8f));
  EXPECT_TRUE(audio().isEffectPlaying(layer->rub.effectId()));
  advance(0.31);  // the first stop keeps its time
  EXPECT_FALSE(layer->rub.isPlaying());
  EXPECT_FALSE(audio().isEffectPlaying(layer->rub.effectId()));
  EXPECT_EQ(effectFilesPlayed(), std::vector<std::string>{"towel rub.mp3"});

  layer->rub.startFor(layer.get(), audio(), &Counter::stopRub, 4.0f);
  // Replaces the stop due after 4 s with one due after 0.1 s.
  SoundSlot::restopAfter(layer.get(), &Counter::stopRub, 0.1f);
  advance(0.11);
  EXPECT_FALSE(layer->rub.isPlaying());
}

TEST_F(KitRowsTest, ALoopedSoundPlaysUntilStopped) {
  SoundSlot shower("Shower.ogg", true);
  EXPECT_TRUE(shower.start(audio()));
  EXPECT_FALSE(shower.start(audio()));
  advance(10.0);
  EXPECT_TRUE(audio().isEffectPlaying(shower.effectId()));
  EXPECT_EQ(effectFilesPlayed(), std::vector<std::string>{"Shower.ogg"});
  shower.stop(audio());
  EXPECT_FALSE(audio().isEffectPlaying(shower.effectId()));
  shower.stop(audio());  // stopping again is harmless
}

TEST_F(KitRowsTest, TimelineRowsRunAtTheirDelays) {
  // The rows are out of time order, since delays count from the runTimeline call and not from the
  // row before. The checks fall at 0.3, 0.6 and 1.1 s.
  static constexpr TimelineRow<Counter> kRows[] = {
      {0.5f, &Counter::second}, {0.2f, &Counter::first}, {1.0f, &Counter::done}};
  runTimeline(layer.get(), kRows);
  advance(0.3);
  EXPECT_EQ(layer->order, "a");
  advance(0.3);
  EXPECT_EQ(layer->order, "ab");
  EXPECT_EQ(layer->doneRuns, 0);
  advance(0.5);
  EXPECT_EQ(layer->doneRuns, 1);
}

TEST_F(KitRowsTest, SoundStepsPlayInSequenceEachCutAtItsSlot) {
  // The first number is the wait after the previous step ends, the last is the playing time: 0.5
  // to 1.5 s, then 2.0 to 2.5 s.
  static constexpr SoundStep kSteps[] = {{0.5f, "pour mixture.mp3", 1.0f},
                                         {0.5f, "FRYING.mp3", 0.5f}};
  layer->runAction(soundSequence(kSteps));
  advance(0.4);
  EXPECT_TRUE(effectFilesPlayed().empty());
  advance(0.2);
  EXPECT_EQ(effectFilesPlayed(), std::vector<std::string>{"pour mixture.mp3"});
  advance(1.0);  // 1.6 s: the first cut at 1.5, the second starts at 2.0
  EXPECT_TRUE(audio().effectsPlaying().empty());
  advance(0.5);
  EXPECT_EQ(effectFilesPlayed().size(), 2u);
  // No steps give null rather than an empty action.
  EXPECT_EQ(soundSequence(std::span<const SoundStep>()), nullptr);
}

TEST_F(KitRowsTest, NamedOpacitiesMarkOfferedUsedAndDimmedItems) {
  auto item = engine::Sprite::create("mainscreen_multi.png");
  EXPECT_TRUE(Opacity::isOffered(item.get()));
  // The opacity itself holds the state, so a used item at 254 looks almost like an offered one.
  Opacity::use(item.get());
  EXPECT_EQ(item->getOpacity(), 254);
  EXPECT_TRUE(Opacity::isUsed(item.get()));
  Opacity::dim(item.get());
  EXPECT_EQ(item->getOpacity(), 150);
  EXPECT_TRUE(Opacity::isDimmed(item.get()));
  Opacity::offer(item.get());
  EXPECT_FALSE(Opacity::isDimmed(item.get()));
}

}  // namespace
