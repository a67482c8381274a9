/*
 * Plays the whole kitchen as a chain of taps and drags and checks what the steps change, say,
 * celebrate and point at. The chain table is the shared script: its entries hold the finger's
 * path, the wait before the next step and a check that the step took effect. reach leaves the
 * finger down at the moment of completion, play adds the release and the wait, and playUntil and
 * playChainWith run the table from its start. Tables in the tests refer to steps by name and count
 * times from completion, so names, order and waits must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameState.h"
#include "GameTest.h"
#include "HintAnimation.h"
#include "KIDS_PANVIEW.h"
#include "ParticleNode.h"
#include "ParticleSetup.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "levelscreen.h"
#include "scene/Sprite.h"

namespace {

using engine::Sprite;
using engine::Vec2;
using K = KIDS_PANVIEW;

// One step of the chain as a finger plays it: a tap, or a finger put down on the item and moved
// to where the item's box meets its target (the item follows at its drag offset); then the
// wait until the next step may be played, and what shows the step was done.
struct Step {
  // Key used by stepIndex and by the tables below; a name changed here must be changed there too.
  const char* name;
  Vec2 from;
  std::optional<Vec2> to;  // none: a tap
  // Seconds to wait after the release; this must outlast the step's locks and callbacks, or the
  // next press is ignored.
  double settle;
  // Tells from the kitchen's state whether the step took effect. play does not call it, so steps
  // made up on the spot may leave it empty.
  std::function<bool(const K&)> done;
};

// The whole kitchen, in the only order it can be played.
const std::vector<Step>& chain() {
  // Built once and shared by the tests, so the checks get the kitchen as an argument instead of
  // holding one.
  static const std::vector<Step> steps = {
      {"1 packet into the oven",
       {133, 266},
       Vec2{111, 474},
       11.6,
       [](const K& k) { return k.sprite(K::ovenDoor)->getTag() == 10; }},
      {"2 open the oven",
       {105, 537},
       std::nullopt,
       0.6,
       [](const K& k) { return k.sprite(K::popcornPacket)->getTag() == 11; }},
      {"3 popcorn out of the oven",
       {112, 543},
       Vec2{104, 181},
       0.1,
       [](const K& k) { return k.isBakedPopcornOnCounter(); }},
      {"4 popcorn into the bowl",
       {102, 286},
       Vec2{262, 179},
       5.05,
       [](const K& k) { return k.isPopcornDone() && k.sprite(K::milkBox)->getOpacity() == 255; }},
      {"5 milk", {516, 691}, Vec2{736, 486}, 4.35, [](const K& k) { return k.isMilkDone(); }},
      {"6 flour", {409, 686}, Vec2{740, 490}, 3.7, [](const K& k) { return k.isFlourDone(); }},
      {"7 egg over the bowl",
       {338, 655},
       Vec2{741, 545},
       0.1,
       [](const K& k) { return k.sprite(K::egg)->getOpacity() == 254; }},
      {"8 crack the egg", {730, 615}, std::nullopt, 2.45, [](const K& k) { return k.isEggDone(); }},
      {"9 blender",
       {898, 530},
       Vec2{790, 522},
       5.55,
       [](const K& k) { return k.sprite(K::batterBowl)->getTag() == 25; }},
      {"10 batter into the pan",
       {728, 496},
       Vec2{557, 459},
       6.7,
       [](const K& k) { return k.sprite(K::stoveButton)->getTag() == 75; }},
      {"11 stove on",
       {556, 432},
       std::nullopt,
       10.7,
       [](const K& k) { return k.sprite(K::stoveButton)->getTag() == 74; }},
      {"12 stove off", {556, 432}, std::nullopt, 0.1, [](const K& k) { return k.isStoveOff(); }},
      {"13 pan aside", {542, 490}, Vec2{436, 329}, 2.2, [](const K& k) { return k.isPanParked(); }},
      {"14 pancake 1",
       {358, 324},
       Vec2{525, 205},
       0.1,
       [](const K& k) { return k.platePancake(1)->isVisible(); }},
      {"14 pancake 2",
       {332, 340},
       Vec2{525, 205},
       0.1,
       [](const K& k) { return k.platePancake(2)->isVisible(); }},
      {"14 pancake 3",
       {295, 330},
       Vec2{525, 205},
       0.1,
       [](const K& k) { return k.platePancake(3)->isVisible(); }},
      {"14 pancake 4",
       {317, 313},
       Vec2{525, 205},
       0.1,
       [](const K& k) { return k.isPancakesDone(); }},
  };
  return steps;
}

// Index of the chain step named `name`.
int stepIndex(const std::string& name) {
  for (std::size_t i = 0; i < chain().size(); ++i)
    if (name == chain()[i].name) return int(i);
  // Marks the test as failed but lets it run on; returning 0 keeps the callers' indexing of the
  // chain within bounds.
  ADD_FAILURE() << "no step " << name;
  return 0;
}

class KIDS_PANVIEWTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto scene = K::scene();
    runScene(scene);
    kitchen = dynamic_cast<K*>(scene->getChildren().at(0).get());
    ASSERT_NE(kitchen, nullptr);
  }

  // Past the opening lines: touches are on.
  void open() { advance(4.1); }

  // Finger down on the item; for a drag, one frame later at once where the step completes,
  // still down.
  void reach(const Step& step) {
    press(0, step.from);
    if (!step.to) return;
    // Press and move fall in separate frames, so a frame runs with the item picked up before it
    // jumps. The single move then ends where the item's box meets the target.
    frames(1);
    move(0, *step.to);
  }
  void play(const Step& step) {
    reach(step);
    // A drag is let go at its target, a tap where it was pressed.
    release(0, step.to.value_or(step.from));
    advance(step.settle);
  }
  // Opens the kitchen and plays the steps before `name` (all of them for an empty name).
  void playUntil(const std::string& name = "") {
    // Opening belongs to this helper, so a test calls it once per kitchen and not after open.
    open();
    const int end = name.empty() ? int(chain().size()) : stepIndex(name);
    for (int i = 0; i < end; ++i) {
      play(chain()[i]);
      // Stops at the first step that had no effect, since the rest of the chain builds on it.
      ASSERT_TRUE(chain()[i].done(*kitchen)) << chain()[i].name;
    }
  }

  // Opens the kitchen and plays the whole chain; after each step is done (finger lifted) runs
  // `atStep` with the time it was done, then waits out the rest of the step's settle time.
  void playChainWith(const std::function<void(const Step&, double done)>& atStep) {
    open();
    for (const Step& step : chain()) {
      reach(step);
      // Taken before the release, as the step is done while the finger is still down; cue, change
      // and burst times count from here.
      const double done = context().time();
      release(0, step.to.value_or(step.from));
      atStep(step, done);
      // atStep may have used up part of the wait or all of it: step 6 settles in 3.7 s, but the
      // check of its 3.67 s change ends at 3.72 s. The remainder of -0.02 s is raised to 0.
      advance(std::max(0.0, done + step.settle - context().time()));
    }
  }
  // Runs frames until `seconds` after `since`.
  void advanceTo(double since, double seconds) { advance(since + seconds - context().time()); }

  int plays(const std::string& file) {
    int count = 0;
    for (const std::string& played : effectFilesPlayed()) count += played == file;
    return count;
  }
  // Virtual time of the first play of `file` at or after `since`.
  std::optional<double> playedAt(const std::string& file, double since = 0.0) {
    for (const engine::AudioEvent& event : soundEvents()) {
      // The small margin keeps a play logged at exactly since in spite of rounding, as with the
      // cues due 0 s after a step.
      if (event.time + 1e-6 < since || event.detail.rfind("play", 0) != 0) continue;
      if (event.detail.find("\"" + file + "\"") != std::string::npos) return event.time;
    }
    return std::nullopt;
  }
  Vec2 at(K::SpriteId id) { return kitchen->sprite(id)->getPosition(); }
  static Vec2 design(float x, float y) { return ScreenKit::design(x, y); }

  K* kitchen = nullptr;
};

// Positions pass through float arithmetic, so they are compared within 0.01 units instead of
// exactly.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Building

struct SpriteCase {
  K::SpriteId id;
  const char* image;
  Vec2 position;  // design units, or local points inside a sprite parent
  int z;
  engine::Node* (*parent)(const K&);  // null: the layer
  Vec2 scale;                         // scale factors as built (with POSX = POSY = 1)
  bool visible;
  std::uint8_t opacity;
};

engine::Node* inBlender(const K& k) { return k.sprite(K::blender); }
engine::Node* inPan(const K& k) { return k.sprite(K::fryPan); }
engine::Node* inClock(const K& k) { return k.sprite(K::clockFace); }
engine::Node* inBatterBowl(const K& k) { return k.sprite(K::batterBowl); }

TEST_F(KIDS_PANVIEWTest, BuildsTheNodesOfTheTable) {
  // Nodes are kept out of sight in three ways: some are invisible, some are visible but scaled to
  // 0 (the egg liquid, the batter stream, the pancakes in the pan), and the clock is visible but
  // off the left edge at x = -585. A step has to undo the right one to show its node.
  const SpriteCase cases[] = {
      {K::background, "Food_VIEW_IPad Size.png", {512, 384}, 0, nullptr, {1, 1}, true, 255},
      {K::milkBox, "Food_VIEW_1-Milk-Box.png", {516, 691}, 10, nullptr, {1, 1}, true, 254},
      {K::popcornPacket,
       "Food_VIEW_Popcorn-Packet.png",
       {133, 266},
       10,
       nullptr,
       {1, 1},
       true,
       255},
      {K::blenderOverlay, "Food_VIEW_3_Main_Use.png", {18, 33}, -1, inBlender, {1, 1}, true, 255},
      {K::ovenLight, "Food_VIEW_4 Red-Light.png", {196, 499}, 1, nullptr, {1.3f, 1.3f}, true, 255},
      {K::platePancakes4,
       "Food_VIEW_01_Pancake_BIG_.png",
       {517, 283},
       2,
       nullptr,
       {1, 1},
       false,
       255},
      {K::panPancakes3, "Food_VIEW_SMALL_PAN_ANIM_1.png", {36, 33}, 3, inPan, {0, 0}, true, 255},
      {K::clockFace, "Food_VIEW_1 Clock.png", {-585, 391}, 200, nullptr, {1, 1}, true, 255},
      {K::clockHand, "Food_VIEW_2 Clock hand.png", {44, 57}, 0, inClock, {1, 1}, true, 255},
      {K::eggLiquid,
       "Food_VIEW_EGG_Anim_Egg Liquid.png",
       {731, 622},
       5,
       nullptr,
       {1, 0},
       true,
       255},
      {K::batterBowl, "Food_VIEW_1-Bowl-Front.png", {728, 496}, 26, nullptr, {1, 1}, false, 255},
      {K::batterStream,
       "Food_VIEW_01_Use_mix_Item_flow.png",
       {9, 63},
       30,
       inBatterBowl,
       {1, 0},
       true,
       255},
      {K::popcornBowlFill,
       "KIDS_EATTING_POPCORN_BOWL_ANIM_1.png",
       {312, 240},
       4,
       nullptr,
       {1, 1},
       false,
       255},
  };
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.image);
    Sprite* sprite = kitchen->sprite(c.id);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->name(), c.image);
    EXPECT_EQ(sprite->getParent(), c.parent ? c.parent(*kitchen) : kitchen);
    // Children of a sprite use its local points as they are; nodes on the layer are given in
    // design units, which design turns into layer positions.
    expectNear(sprite->getPosition(), c.parent ? c.position : design(c.position.x, c.position.y));
    EXPECT_EQ(sprite->getZOrder(), c.z);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale.x);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale.y);
    EXPECT_EQ(sprite->isVisible(), c.visible);
    EXPECT_EQ(sprite->getOpacity(), c.opacity);
  }
  EXPECT_EQ(kitchen->sprite(K::clockHand)->getAnchorPoint(), (Vec2{0.5f, 0.2f}));
  EXPECT_FLOAT_EQ(kitchen->sprite(K::batterStream)->getRotation(), 40.0f);
  EXPECT_TRUE(ScreenKit::isParked(kitchen->sprite(K::bakedPopcorn)));
  EXPECT_TRUE(ScreenKit::isParked(kitchen->sprite(K::pancakeInHand)));
  EXPECT_EQ(kitchen->getSettingPanel()->getZOrder(), 500);
  EXPECT_EQ(kitchen->getHintLayer()->getZOrder(), 200);
  EXPECT_EQ(kitchen->getParticleLayer()->getZOrder(), 200);
  for (int k = 1; k <= K::kPancakes; ++k) {
    EXPECT_EQ(kitchen->fryingParticle(k)->file(), "P12_acfuelOverload11.plist");
    EXPECT_FALSE(kitchen->fryingParticle(k)->isActive());
    EXPECT_EQ(kitchen->fryingParticle(k)->getZOrder(), 10000);
  }
  // The pick rectangle starts at (312, 325) and is 40 × 30, so its centre (332, 340) is where the
  // chain presses for pancake 2.
  EXPECT_EQ(kitchen->pancakePickRect(2), (engine::Rect{design(312, 325), {40, 30}}));
  // The item on offer pulses: at the start the packet does, while the milk box rests at opacity
  // 254 until its turn.
  EXPECT_GT(kitchen->sprite(K::popcornPacket)->numberOfRunningActions(), 0);  // shelf pulse
  EXPECT_EQ(kitchen->sprite(K::milkBox)->numberOfRunningActions(), 0);
}

TEST_F(KIDS_PANVIEWTest, ReportsItsScreenAndSaysTheOpeningLines) {
  if (hostAvailable()) {
    EXPECT_EQ(eventsOf("analytics "),
              std::vector<std::string>{"analytics sendScreen Vellamoor_Pancakeview"});
  }
  advance(4.0);
  const std::optional<double> first = playedAt("time to make some snakes .mp3");
  const std::optional<double> second = playedAt("let's make some pop corns .mp3");
  ASSERT_TRUE(first && second);
  EXPECT_NEAR(*first, 0.5, 0.02);
  // The second line follows the first by 1.82 s, so it starts at 2.32 s, well inside the opening
  // lock of about 4 s.
  EXPECT_NEAR(*second, 0.5 + 1.82, 0.02);
}

TEST_F(KIDS_PANVIEWTest, TouchesInTheFirstSecondsDoNothing) {
  advance(4.0);
  EXPECT_FALSE(kitchen->isTouchEnabled());
  play(chain()[0]);
  EXPECT_EQ(plays("TAP.mp3"), 0);
  // The door's tag is still -1, not the 10 that a finished baking gives it.
  EXPECT_EQ(kitchen->sprite(K::ovenDoor)->getTag(), -1);
  advance(0.1);  // 4.04 s have passed: the same drag now bakes
  play(chain()[0]);
  EXPECT_TRUE(chain()[0].done(*kitchen));
}

// ---------------------------------------------------------------------------------------------
// The chain

TEST_F(KIDS_PANVIEWTest, TheWholeKitchenEndsWithTheClosingLineAndTheParty) {
  playUntil();
  const double last = context().time();  // 0.1 s after the fourth pancake
  // 0.1 + 0.85 gives 0.95 s after the fourth pancake, and a further 0.1 s gives 1.05 s: the
  // closing line is due between them, at 1 s.
  advance(0.85);
  EXPECT_FALSE(playedAt("wow snakes are ready for my friends .mp3"));
  advance(0.1);
  EXPECT_TRUE(playedAt("wow snakes are ready for my friends .mp3", last));
  EXPECT_FALSE(kitchen->isTouchEnabled());
  advance(3.34);
  EXPECT_FALSE(logContains("the party table is not built yet"));
  advance(1.1);  // the party table slides in over 1 s
  frames(1);
  EXPECT_EQ(runningLayerName(), "KIDS_EATVIEW");
}

// The host shrinks the scene for a banner: the finger still meets the items where they are drawn.
TEST_F(KIDS_PANVIEWTest, AShrunkSceneTakesTheStepsWhereTheItemsAreShown) {
  runningScene()->setAnchorPoint({0.5f, 1.0f});
  runningScene()->setScale(1.0f, 0.8f);  // host value 78
  open();
  for (const char* name : {"1 packet into the oven", "2 open the oven"}) {
    const Step& step = chain()[stepIndex(name)];
    // Turns a point of the layer into the place where it is drawn in the shrunken scene, so the
    // finger goes to the picture and not to the unscaled coordinates.
    const auto shown = [this](Vec2 p) { return kitchen->convertToWorldSpace(p); };
    // The same step with its finger path moved; the check stays empty because the original step's
    // check is used below.
    play({name, shown(step.from), step.to ? std::optional<Vec2>(shown(*step.to)) : std::nullopt,
          step.settle, nullptr});
    EXPECT_TRUE(step.done(*kitchen)) << name;
  }
}

// Sounds and voice lines of each step, seconds after the step was done.
struct Cue {
  const char* step;
  const char* file;
  double after;
};

TEST_F(KIDS_PANVIEWTest, EveryStepSaysItsLinesAtTheirTimes) {
  const Cue cues[] = {
      {"1 packet into the oven", "OVEN.mp3", 0},
      {"1 packet into the oven", "POP CORN IN OVEN.mp3", 0},
      {"1 packet into the oven", "TIMER.mp3", 1},
      {"1 packet into the oven", "open the door and remove the pop corn .mp3", 9},
      {"2 open the oven", "OVEN DOOR OPEN.mp3", 0},
      {"3 popcorn out of the oven", "take out the pop corn in the bowl .mp3", 0},
      {"4 popcorn into the bowl", "pop corn pour.mp3", 1},
      {"4 popcorn into the bowl", "pour some milk in the bowl .mp3", 4},
      {"5 milk", "MILK.mp3", 1.4},
      {"5 milk", "add some flour to it .mp3", 2.45},
      {"6 flour", "POUR FLOUR.mp3", 0.9},
      {"6 flour", "put an egg in to it .mp3", 2},
      {"8 crack the egg", "egg.mp3", 0},
      {"8 crack the egg", "mix the batter well .mp3", 0.8},
      {"9 blender", "BLENDER.mp3", 0.3},
      {"9 blender", "pour it in the pan .mp3", 3},
      {"10 batter into the pan", "pour mixture.mp3", 0.5},
      {"10 batter into the pan", "switch on the gas stove .mp3", 4.5},
      {"11 stove on", "wait for sometime .mp3", 0.3},
      {"11 stove on", "FRYING.mp3", 0.5},
      {"11 stove on", "switch off the gas stove .mp3", 9},
      {"13 pan aside", "remove the pan cakles in the plate .mp3", 0},
      {"13 pan aside", "pile them 1 by 1 .mp3", 2.16},
  };
  // One entry per step in chain order, so a step's index also finds its time.
  std::vector<double> doneAt;
  // A single run collects the completion times of the entire chain; the cues are looked up
  // afterwards in the recorded sounds.
  playChainWith([&](const Step&, double done) { doneAt.push_back(done); });
  for (const Cue& cue : cues) {
    SCOPED_TRACE(std::string(cue.step) + ": " + cue.file);
    const double done = doneAt[std::size_t(stepIndex(cue.step))];
    // Searching from the step's own time skips earlier plays of the same sound.
    const std::optional<double> played = playedAt(cue.file, done);
    ASSERT_TRUE(played);
    EXPECT_NEAR(*played - done, cue.after, 0.02);
  }
}

// What a step's timed animations and callbacks have changed by a time after the step: not yet
// 0.05 s before, done 0.05 s after.
struct Change {
  const char* step;
  double after;
  const char* what;
  std::function<bool(const K&)> happened;
};

bool visible(const K& k, K::SpriteId id) { return k.sprite(id)->isVisible(); }

TEST_F(KIDS_PANVIEWTest, EveryStepChangesTheSceneAtItsTimes) {
  // Rows for one step must lie at least 0.1 s apart, since a check runs from 0.05 s before its
  // time to 0.05 s after it: for milk, the 3.9 s row ends at 3.95 s and the 4.3 s row starts at
  // 4.25 s.
  const Change changes[] = {
      {"2 open the oven", 0.5, "packet baked",
       [](const K& k) { return k.sprite(K::popcornPacket)->getTag() == 11; }},
      {"4 popcorn into the bowl", 0.5, "stream",
       [](const K& k) { return visible(k, K::popcornStream); }},
      {"4 popcorn into the bowl", 1.8, "bowl fills",
       [](const K& k) { return visible(k, K::popcornBowlFill); }},
      {"4 popcorn into the bowl", 3.4, "stream ends",
       [](const K& k) { return !visible(k, K::popcornStream); }},
      {"5 milk", 3.9, "milk shadow", [](const K& k) { return visible(k, K::milkBoxShadow); }},
      {"5 milk", 4.3, "milk done", [](const K& k) { return k.isMilkDone(); }},
      {"6 flour", 1.4, "flour in the bowl", [](const K& k) { return visible(k, K::flourInBowl); }},
      {"6 flour", 3.67, "flour done", [](const K& k) { return k.isFlourDone(); }},
      {"8 crack the egg", 1, "egg done", [](const K& k) { return k.isEggDone(); }},
      {"9 blender", 4.5, "batter bowl", [](const K& k) { return visible(k, K::batterBowl); }},
      {"9 blender", 4.8, "blender shadow", [](const K& k) { return visible(k, K::blenderShadow); }},
      {"9 blender", 5.5, "batter bowl offered",
       [](const K& k) { return k.sprite(K::batterBowl)->getTag() == 25; }},
      {"10 batter into the pan", 5, "stove may go on",
       [](const K& k) { return k.sprite(K::stoveButton)->getTag() == 75; }},
      {"11 stove on", 0.5, "stove on",
       [](const K& k) { return k.sprite(K::stoveButton)->getTag() == 74; }},
  };
  playChainWith([&](const Step& step, double done) {
    for (const Change& change : changes) {
      if (std::string(change.step) != step.name) continue;
      SCOPED_TRACE(std::string(change.step) + ": " + change.what);
      advanceTo(done, change.after - 0.05);
      EXPECT_FALSE(change.happened(*kitchen));
      advance(0.1);
      EXPECT_TRUE(change.happened(*kitchen));
    }
  });
  EXPECT_TRUE(kitchen->isPancakesDone());
}

// Celebration bursts: where, and how long after the step.
struct Burst {
  const char* step;
  double after;
  Vec2 at;  // design units
};

TEST_F(KIDS_PANVIEWTest, EveryStepCelebratesWhereAndWhenItShould) {
  const Burst bursts[] = {
      {"1 packet into the oven", 0, {108, 547}},
      {"1 packet into the oven", 9, {108, 547}},
      {"3 popcorn out of the oven", 0, {99, 273}},
      {"4 popcorn into the bowl", 4, {312, 240}},
      {"5 milk", 2.45, {730, 515}},
      {"6 flour", 2, {730, 515}},
      {"8 crack the egg", 0.8, {730, 515}},
      {"9 blender", 3, {728, 513}},
      {"10 batter into the pan", 4.5, {506, 484}},
      {"11 stove on", 9, {505, 480}},
      {"13 pan aside", 0, {320, 318}},
      {"14 pancake 1", 0, {514, 252}},
      {"14 pancake 4", 0, {514, 252}},
  };
  // A live reference: the list grows as bursts are added, and its last child is the newest.
  const auto& shown = kitchen->getParticleLayer()->getChildren();
  playChainWith([&](const Step& step, double done) {
    for (const Burst& burst : bursts) {
      if (std::string(burst.step) != step.name) continue;
      SCOPED_TRACE(std::string(burst.step) + " after " + std::to_string(burst.after));
      // A burst at 0 s has no moment before it to wait for; the count is then read right after the
      // release, and the burst has to join the layer within the next 0.05 s.
      if (burst.after > 0) advanceTo(done, burst.after - 0.05);
      const std::size_t before = shown.size();
      advanceTo(done, burst.after + 0.05);
      // Exactly one more child: the window of about 0.1 s must hold no second burst and no removal
      // of an old one.
      ASSERT_EQ(shown.size(), before + 1);
      expectNear(shown.back()->getPosition(), design(burst.at.x, burst.at.y));
    }
  });
}

// The round hint: where it points while an item is held (none: a tap step), and where it points
// later (delay 0: no later hint).
struct Hint {
  const char* step;
  // Filled for the drag steps in the table, because the test reads it whenever the step has a
  // target; the tap steps leave it empty.
  std::optional<Vec2> whileHeld;
  double later;
  Vec2 laterAt;
};

TEST_F(KIDS_PANVIEWTest, TheHintPointsAtEachTargetAndGoesWhenTheStepIsDone) {
  const Hint hints[] = {
      {"1 packet into the oven", Vec2{111, 555}, 10, {108, 547}},
      {"2 open the oven", std::nullopt, 0, {}},
      {"3 popcorn out of the oven", Vec2{102, 260}, 0, {}},
      {"4 popcorn into the bowl", Vec2{241, 294}, 0, {}},
      {"5 milk", Vec2{735, 562}, 0, {}},
      {"6 flour", Vec2{735, 562}, 0, {}},
      {"7 egg over the bowl", Vec2{735, 615}, 0, {}},
      {"9 blender", Vec2{735, 562}, 0, {}},
      {"10 batter into the pan", Vec2{555, 527}, 5, {558, 431}},
      {"11 stove on", std::nullopt, 9, {558, 431}},
      {"12 stove off", std::nullopt, 0, {}},
      {"13 pan aside", Vec2{332, 317}, 0, {}},
      {"14 pancake 1", Vec2{511, 252}, 0, {}},
  };
  const Sprite* circle = kitchen->getHintLayer()->getCircle();
  open();
  for (const Hint& hint : hints) {
    SCOPED_TRACE(hint.step);
    for (int i = 0; i < stepIndex(hint.step); ++i) {
      if (!chain()[i].done(*kitchen)) play(chain()[i]);
    }
    const Step& step = chain()[stepIndex(hint.step)];
    press(0, step.from);
    if (step.to) {
      frames(2);
      // Opacity tells whether the hint is shown: 255 when it is, 0 when it is hidden.
      EXPECT_EQ(circle->getOpacity(), 255);
      expectNear(circle->getPosition(), design(hint.whileHeld->x, hint.whileHeld->y));
      move(0, *step.to);
    }
    const double done = context().time();
    // Read before the release: the hint goes the moment the item reaches its target or, for a tap
    // step, when the finger comes down.
    EXPECT_EQ(circle->getOpacity(), 0);
    release(0, step.to.value_or(step.from));
    if (hint.later > 0) {
      // For step 1 the later hint is due at 10 s, so it is looked for at 9.95 s and at 10.05 s;
      // both lie within the step's 11.6 s settle time.
      advanceTo(done, hint.later - 0.05);
      EXPECT_EQ(circle->getOpacity(), 0);
      advance(0.1);
      EXPECT_EQ(circle->getOpacity(), 255);
      expectNear(circle->getPosition(), design(hint.laterAt.x, hint.laterAt.y));
    }
    advance(std::max(0.0, done + step.settle - context().time()));
    EXPECT_TRUE(step.done(*kitchen));
  }
}

TEST_F(KIDS_PANVIEWTest, ADragCompletesWithTheFingerStillDown) {
  open();
  reach(chain()[0]);
  EXPECT_EQ(kitchen->sprite(K::ovenDoor)->getTag(), 10);
  expectNear(at(K::popcornPacket), design(112, 543));
  EXPECT_FALSE(kitchen->isDragging());
  // The drag ended at the target, so this release far away must not count as letting go early.
  release(0, {400, 400});
  advance(1.0);
  expectNear(at(K::popcornPacket), design(112, 543));  // not sent home
  EXPECT_EQ(kitchen->sprite(K::popcornPacket)->getOpacity(), 254);
}

TEST_F(KIDS_PANVIEWTest, PickingUpShowsTheHintAndReachingHidesIt) {
  open();
  press(0, chain()[0].from);
  EXPECT_TRUE(kitchen->isDragging());
  advance(0.1);
  EXPECT_EQ(kitchen->getHintLayer()->getCircle()->getOpacity(), 255);
  expectNear(kitchen->getHintLayer()->getCircle()->getPosition(), design(111, 555));
  move(0, *chain()[0].to);
  EXPECT_EQ(kitchen->getHintLayer()->getCircle()->getOpacity(), 0);
  release(0, *chain()[0].to);
  advance(10.05);  // the oven is done: the hint points at the door
  EXPECT_EQ(kitchen->getHintLayer()->getCircle()->getOpacity(), 255);
  expectNear(kitchen->getHintLayer()->getCircle()->getPosition(), design(108, 547));
}

// Touching an item before it is offered: nothing happens.
struct EarlyCase {
  const char* before;  // the chain is played up to this step
  Vec2 from;           // the item touched and dragged to its target
  Vec2 to;
  K::SpriteId item;
};

TEST_F(KIDS_PANVIEWTest, ItemsBeforeTheyAreOfferedDoNothing) {
  const EarlyCase cases[] = {
      {"2 open the oven", {516, 691}, {736, 486}, K::milkBox},  // milk during the popcorn
      {"5 milk", {409, 686}, {740, 490}, K::flourBox},
      {"6 flour", {338, 655}, {741, 545}, K::egg},
      {"8 crack the egg", {898, 530}, {790, 522}, K::blender},
      {"12 stove off", {542, 490}, {436, 329}, K::fryPan},
      {"13 pan aside", {358, 324}, {525, 205}, K::pancakeInHand},  // pancake 1, pan not aside
      {"14 pancake 1", {332, 340}, {525, 205}, K::pancakeInHand},  // pancake 2 first
      {"14 pancake 3", {317, 313}, {525, 205}, K::pancakeInHand},  // pancake 4 before 3
  };
  // Steps played so far on the one kitchen that the rows share. Rows must follow the chain's
  // order, and none may start at its first step, since 0 is also the sign that the kitchen has not
  // been opened yet.
  int played = 0;
  for (const EarlyCase& c : cases) {
    SCOPED_TRACE(c.before);
    const int end = stepIndex(c.before);
    if (played == 0) open();
    for (; played < end; ++played) play(chain()[played]);
    const int taps = plays("TAP.mp3");
    // Read just before the attempt, so the item must stay wherever the chain has left it, be that
    // a shelf or, for the pancake in hand, its parked place.
    const Vec2 home = at(c.item);
    play({c.before, c.from, c.to, 0.1, nullptr});
    EXPECT_EQ(plays("TAP.mp3"), taps);
    expectNear(at(c.item), home);
    EXPECT_FALSE(kitchen->isDragging());
  }
}

TEST_F(KIDS_PANVIEWTest, TheOpenOvenDoorNoLongerReacts) {
  playUntil("3 popcorn out of the oven");
  // Tag 21 marks the open door; with it a tap adds no second opening sound.
  EXPECT_EQ(kitchen->sprite(K::ovenDoor)->getTag(), 21);
  tap({180, 600});  // on the door, away from the packet
  advance(0.1);
  EXPECT_EQ(plays("OVEN DOOR OPEN.mp3"), 1);
  EXPECT_EQ(kitchen->sprite(K::ovenDoor)->getTag(), 21);
}

TEST_F(KIDS_PANVIEWTest, BakedPopcornLetGoBeforeTheCounterGoesBackIntoTheOven) {
  playUntil("3 popcorn out of the oven");
  press(0, {112, 543});
  frames(1);
  move(0, {200, 420});
  release(0, {200, 420});
  // The count goes from 1 for the opening to 2 because putting the popcorn back plays the door
  // sound as well.
  EXPECT_EQ(plays("OVEN DOOR OPEN.mp3"), 2);
  // The packet stays hidden while the popcorn from the hand returns; 0.55 s later the two have
  // swapped, and tag 11 means the packet can be taken out again.
  EXPECT_FALSE(kitchen->sprite(K::popcornPacket)->isVisible());
  advance(0.55);
  EXPECT_TRUE(ScreenKit::isParked(kitchen->sprite(K::bakedPopcorn)));
  EXPECT_TRUE(kitchen->sprite(K::popcornPacket)->isVisible());
  EXPECT_EQ(kitchen->sprite(K::popcornPacket)->getTag(), 11);
  play(chain()[stepIndex("3 popcorn out of the oven")]);
  EXPECT_TRUE(kitchen->isBakedPopcornOnCounter());
  expectNear(at(K::bakedPopcorn), design(102, 286));
}

TEST_F(KIDS_PANVIEWTest, ThePourLockEndsAfterFiveSecondsThoughTheMilkLocksAgain) {
  playUntil("4 popcorn into the bowl");
  reach(chain()[stepIndex("4 popcorn into the bowl")]);
  release(0, {262, 179});
  const double poured = context().time();
  advance(4.05);
  EXPECT_TRUE(playedAt("pour some milk in the bowl .mp3", poured));  // with its 1.8 s lock
  // The milk line comes at 4 s with a lock of 1.8 s, which alone would last until 5.8 s. The
  // pour's own unlock at 5 s opens touches first: they are off at 4.95 s and on at 5.05 s, the
  // settle time the chain uses for this step.
  EXPECT_FALSE(kitchen->isTouchEnabled());
  advance(0.9);
  EXPECT_FALSE(kitchen->isTouchEnabled());
  advance(0.1);
  EXPECT_TRUE(kitchen->isTouchEnabled());
  EXPECT_NEAR(context().time() - poured, 5.05, 0.02);
  // The first finish check, 5 s after the pour, does nothing.
  EXPECT_FALSE(playedAt("wow snakes are ready for my friends .mp3"));
  EXPECT_EQ(runningLayerName(), "KIDS_PANVIEW");
}

TEST_F(KIDS_PANVIEWTest, TheEggWaitsOverTheBowlUntilTapped) {
  playUntil("8 crack the egg");
  // However long the egg is left alone, here 3 s, it keeps pulsing uncracked; the tap is what
  // moves the step on.
  advance(3.0);
  expectNear(at(K::egg), design(730, 615));
  EXPECT_GT(kitchen->sprite(K::egg)->numberOfRunningActions(), 0);  // pulsing
  EXPECT_FALSE(kitchen->isEggDone());
  tap({730, 615});
  EXPECT_EQ(plays("egg.mp3"), 1);
  advance(1.05);
  EXPECT_TRUE(kitchen->isEggDone());
  EXPECT_TRUE(kitchen->sprite(K::eggInBowl)->isVisible());
}

TEST_F(KIDS_PANVIEWTest, TheStoveButtonReactsOnlyWhenItMayGoOnAndThenOff) {
  playUntil("10 batter into the pan");
  tap({556, 432});  // the batter is not in the pan yet
  EXPECT_EQ(plays("OVEN ON _ OFF.mp3"), 0);
  play(chain()[stepIndex("10 batter into the pan")]);
  play(chain()[stepIndex("11 stove on")]);
  play(chain()[stepIndex("12 stove off")]);
  // The button's tag decides what a tap does: 75 lets the stove go on, 74 lets it go off and 76
  // ends its use. So the switch sound plays twice in the whole run, once each way.
  EXPECT_EQ(kitchen->sprite(K::stoveButton)->getTag(), 76);
  EXPECT_EQ(kitchen->sprite(K::stoveButton)->getTexture()->name(),
            "Food_VIEW_STAVE_01_off_btn.png");
  tap({556, 432});
  advance(1.0);
  EXPECT_EQ(plays("OVEN ON _ OFF.mp3"), 2);
  EXPECT_EQ(kitchen->sprite(K::stoveButton)->getTag(), 76);
}

TEST_F(KIDS_PANVIEWTest, FryingRunsTheFourParticlesAndTheClockUntilTheStoveIsOff) {
  playUntil("11 stove on");
  tap({556, 432});
  // Three moments count from the tap: at 5 s the clock is on show, at 10 s it has gone off the
  // left edge and the frames rest on the fifth, and at 10.75 s, past the step's 10.7 s settle
  // time, the button can switch off.
  advance(5.0);
  for (int k = 1; k <= K::kPancakes; ++k) {
    EXPECT_TRUE(kitchen->fryingParticle(k)->isActive());
    EXPECT_EQ(kitchen->fryingParticle(k)->restarts(), 1);
  }
  expectNear(at(K::clockFace), design(472, 373));
  advance(5.0);  // past the clock's 8 s and the frames' 2 s each: the last frame stays
  EXPECT_EQ(kitchen->panPancake(2)->getTexture()->name(), "Food_VIEW_SMALL_PAN_ANIM_5.png");
  EXPECT_LT(at(K::clockFace).x, 0.0f);
  advance(0.75);
  tap({556, 432});
  for (int k = 1; k <= K::kPancakes; ++k) EXPECT_FALSE(kitchen->fryingParticle(k)->isActive());
}

// Letting go before the target: the item goes home, pulses again, and the step can be repeated.
struct ReleaseCase {
  const char* step;
  Vec2 letGo;
  K::SpriteId item;
  Vec2 home;  // design units
};

TEST_F(KIDS_PANVIEWTest, ItemsLetGoEarlyGoHomeAndTheStepCanBeRepeated) {
  const ReleaseCase cases[] = {
      {"1 packet into the oven", {300, 400}, K::popcornPacket, {133, 266}},
      {"4 popcorn into the bowl", {150, 420}, K::bakedPopcorn, {102, 286}},
      {"5 milk", {600, 500}, K::milkBox, {516, 691}},
      {"6 flour", {600, 500}, K::flourBox, {409, 686}},
      {"7 egg over the bowl", {500, 500}, K::egg, {338, 655}},
      {"9 blender", {850, 300}, K::blender, {898, 530}},
      {"10 batter into the pan", {700, 300}, K::batterBowl, {728, 496}},
      {"13 pan aside", {700, 300}, K::fryPan, {542, 490}},
  };
  open();
  int played = 0;
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.step);
    for (const int end = stepIndex(c.step); played < end; ++played) play(chain()[played]);
    press(0, chain()[played].from);
    frames(1);
    move(0, c.letGo);
    release(0, c.letGo);
    EXPECT_FALSE(kitchen->isDragging());
    EXPECT_FALSE(chain()[played].done(*kitchen));
    advance(1.9);  // home, and past the longest lock (1.8 s)
    expectNear(at(c.item), design(c.home.x, c.home.y));
    EXPECT_GT(kitchen->sprite(c.item)->numberOfRunningActions(), 0);  // the return pulse
    play(chain()[played]);
    EXPECT_TRUE(chain()[played].done(*kitchen));
    // Each row first breaks its step off and then plays it properly, so the step counts as played
    // and the next row continues from there. The rows must therefore follow the chain's order.
    ++played;
  }
}

TEST_F(KIDS_PANVIEWTest, APancakeLetGoEarlyGoesBackIntoThePan) {
  playUntil("14 pancake 2");
  press(0, {332, 340});
  frames(1);
  // While held, the pancake in the pan is scaled to 0; let go early, it grows back and pulses
  // above 1. Once it has reached the plate it is made invisible instead.
  EXPECT_FLOAT_EQ(kitchen->panPancake(2)->getScaleX(), 0.0f);
  move(0, {400, 400});
  release(0, {400, 400});
  EXPECT_TRUE(ScreenKit::isParked(kitchen->sprite(K::pancakeInHand)));
  EXPECT_FALSE(kitchen->platePancake(2)->isVisible());
  advance(0.1);
  EXPECT_GT(kitchen->panPancake(2)->getScaleX(), 1.0f);  // the pancake pulse
  play(chain()[stepIndex("14 pancake 2")]);
  EXPECT_TRUE(kitchen->platePancake(2)->isVisible());
  EXPECT_FALSE(kitchen->panPancake(2)->isVisible());
}

// The back key, in states with touches on and off and during the closing line.
TEST_F(KIDS_PANVIEWTest, BackInAnyStateStopsEverySoundAndShowsTheActivities) {
  const struct {
    const char* state;
    std::function<void()> reach;
  } cases[] = {
      {"opening lines", [this] { advance(1.0); }},
      {"baking, touches locked", [this] { playUntil("2 open the oven"); }},
      {"dragging the milk",
       [this] {
         playUntil("5 milk");
         press(0, {516, 691});
       }},
      {"frying",
       [this] {
         playUntil("11 stove on");
         tap({556, 432});
         advance(2.0);
       }},
      {"closing line",
       [this] {
         playUntil();
         advance(1.5);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    runScene(K::scene());
    // Each state starts in a new kitchen, and the helpers work through this member, so it must
    // point at the new layer before reach runs.
    kitchen = runningLayer<K>();
    ASSERT_NE(kitchen, nullptr);
    c.reach();
    back();
    // The sounds stop at the key press, one frame before the scenes change.
    EXPECT_TRUE(audio().effectsPlaying().empty());
    frames(1);  // the director swaps scenes at the next frame, without a transition
    EXPECT_EQ(runningLayerName(), "levelscreen");
    // Lifts the finger that the milk state left down, so the next state starts without a touch in
    // progress; the other states hold nothing.
    release(0, {516, 691});
    advance(0.1);
  }
}

TEST_F(KIDS_PANVIEWTest, ATouchEndWritesItsScreenPosition) {
  open();
  clearLog();
  tap({300, 200});
  const std::string rule(44, '=');
  // A rule of 44 signs stands above and below the point, which is written in whole units.
  EXPECT_EQ(logLines(), (std::vector<std::string>{rule, "ccp(POSX*300,POSY*200)", rule}));
}

}  // namespace
