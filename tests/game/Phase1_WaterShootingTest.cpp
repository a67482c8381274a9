/*
 * Plays the water shooting game in virtual time and checks its nodes, candy rows, aiming, scoring,
 * praise, clock, ending and back key. The fixture tests build the scene directly, close the
 * instructions with a tap and measure from that moment, taking sounds and their times from the
 * audio event list. To score without waiting for moving candies they place idle ones under the
 * finger. The second half replays text scripts from the launch through the menus, compares the
 * events with expectation files, and holds a planner that computes the winning script by replaying
 * the game once for each shot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameState.h"
#include "GameTest.h"
#include "ParticleSetup.h"
#include "Phase1_WaterShooting.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "levelscreen.h"
#include "render/Screenshot.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;

// The popup layers are as large as the screen, so at full scale a button's position inside its
// popup is also the point to tap.
constexpr Vec2 kHintClose{851, 660};
constexpr Vec2 kResultClose{791, 634};
constexpr Vec2 kOpenSpot{700, 300};  // no candy, no side area, no button

// Candies no row sends within a game: each row sends one every 2–4 s, at most 11 in 22 s.
constexpr int kIdleCandies[] = {12, 13, 14, 15, 16, 17, 18, 19, 32, 33, 34, 35,
                                36, 37, 38, 39, 52, 53, 54, 55, 56, 57, 58, 59};

// Returns an empty string for a null sprite or one without a texture, so a wrong node shows up as
// a failed comparison and not as a crash.
std::string pictureOf(const Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

class Phase1_WaterShootingTest : public gametest::GameTest {
 protected:
  // The game layer is the first child of its scene. at(0) throws on an empty scene, and the cast
  // gives null if another type stands there; game is a raw pointer that lasts as long as the
  // running scene.
  Phase1_WaterShooting* build() {
    auto scene = Phase1_WaterShooting::scene();
    runScene(scene);
    game = dynamic_cast<Phase1_WaterShooting*>(scene->getChildren().at(0).get());
    return game;
  }

  // Builds, waits out the first second and closes the instructions; returns the start time.
  double start() {
    build();
    advance(1.0);
    tap(kHintClose);
    return context().time();
  }

  // A start plus the second in which touches stay off.
  double startAndWait() {
    // t0 is taken before the extra second, so times measured from it count from the closing tap.
    const double t0 = start();
    advance(1.0);
    return t0;
  }

  Sprite* candy(int index) { return game->getCandy(index); }

  // Puts an idle candy where the finger goes and taps it.
  void placeAndTap(int index, Vec2 at) {
    // The position holds only because an idle candy has no travel action running that would
    // overwrite it.
    candy(index)->setPosition(at);
    tap(at);
  }

  // Hits idle candies one after another, 0.35 s apart (past the 0.3 s lock).
  void hitIdleCandies(int count) {
    for (int i = 0; i < count; ++i) {
      // Ten candies to a line, using integer division: i = 13 gives x = 200 + 60 * 3 = 380 and y =
      // 450 + 60 * 1 = 510. All points lie in the open, clear of the side areas.
      placeAndTap(kIdleCandies[i], {200.0f + 60.0f * float(i % 10), 450.0f + 60.0f * (i / 10)});
      advance(0.35);
    }
  }

  // Virtual time of the n-th play of `file` (0-based), if any.
  std::optional<double> playTime(const std::string& file, int n = 0) {
    // Only play events count, since stops are listed too. The name is searched with its quotes, so
    // a file whose name merely ends the same way does not match. n counts down on each match: with
    // n = 2 two matches are passed over and the third is returned.
    for (const engine::AudioEvent& event : soundEvents()) {
      if (event.kind != engine::AudioEvent::Effect) continue;
      if (event.detail.find("play") != 0) continue;
      if (event.detail.find("\"" + file + "\"") == std::string::npos) continue;
      if (n-- == 0) return event.time;
    }
    return std::nullopt;
  }

  int playCount(const std::string& file) {
    int count = 0;
    // The comparison adds 1 for each play of the file and 0 otherwise.
    for (const std::string& played : effectFilesPlayed()) count += played == file;
    return count;
  }

  bool onLevelScreen() { return runningLayer<levelscreen>() != nullptr; }

  // Bursts stay children after they have played, so this counts the ones started so far, not those
  // still showing.
  int burstsOf(const std::string& file) {
    int count = 0;
    for (const auto& child : game->getParticles()->getChildren())
      count += ScreenKit::particleFile(child.get()) == file;
    return count;
  }

  Phase1_WaterShooting* game = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Building

struct SpriteCase {
  const char* name;
  // A function and not a pointer, so that a row can name its node without holding the game itself.
  std::function<Node*(Phase1_WaterShooting*)> node;
  const char* image;
  Vec2 position;
  Vec2 scale;
  std::function<Node*(Phase1_WaterShooting*)> parent;  // null: the layer itself
  int z;
  Vec2 anchor;
};

TEST_F(Phase1_WaterShootingTest, BuildsEveryNodeOfTheTable) {
  build();
  const float base = BaseScale();
  auto layer = [](Phase1_WaterShooting* g) -> Node* { return g; };
  // Positions are in the parent's space: the spray's {40, 80} is measured inside the pipe and the
  // hand's {45, 55} inside the clock. The spray starts at scale 0, and its bottom-centre anchor
  // lets it grow away from the nozzle end. As a child of the pipe it turns with it, so only the
  // pipe needs aiming.
  const SpriteCase cases[] = {
      {"piece 1",
       [](auto* g) { return g->getBackground(0); },
       "Phase1_background1.png",
       {512, 539},
       {1, 1},
       layer,
       1,
       {0.5f, 0.5f}},
      {"piece 2",
       [](auto* g) { return g->getBackground(1); },
       "Phase1_background2.png",
       {505, 434},
       {1, 1},
       layer,
       2,
       {0.5f, 0.5f}},
      {"piece 6",
       [](auto* g) { return g->getBackground(5); },
       "Phase1_background6.png",
       {88, 384},
       {1, 1},
       layer,
       6,
       {0.5f, 0.5f}},
      {"piece 8",
       [](auto* g) { return g->getBackground(7); },
       "Phase1_background8.png",
       {512, 74},
       {1, 1},
       layer,
       8,
       {0.5f, 0.5f}},
      {"pipe",
       [](auto* g) { return g->getPipe(); },
       "phase1_01_Machine_Shooting_pipe.png",
       {500, 181},
       {1, 1},
       layer,
       12,
       {0.5f, 0.0f}},
      {"stand",
       [](auto* g) { return g->getStand(); },
       "phase1_02_Machine_Stand.png",
       {499, 178},
       {base, base},
       layer,
       13,
       {0.5f, 0.5f}},
      {"spray",
       [](auto* g) { return g->getWaterSpray(); },
       "Phase1_WaterAnim1.png",
       {40, 80},
       {0, 0},
       [](auto* g) -> Node* { return g->getPipe(); },
       -1,
       {0.5f, 0.0f}},
      {"clock",
       [](auto* g) { return g->getClock(); },
       "phase1_01_Timer.png",
       {967, 705},
       {1, 1},
       layer,
       14,
       {0.5f, 0.5f}},
      {"hand",
       [](auto* g) { return g->getClockHand(); },
       "phase1_04_Clock-hand.png",
       {45, 55},
       {1, 1},
       [](auto* g) -> Node* { return g->getClock(); },
       2,
       {0.45f, 0.19f}},
      {"result text",
       [](auto* g) { return g->getResultText(); },
       "winPopUp_You-Lose-_Text.png",
       {512, 410},
       {1, 1},
       [](auto* g) -> Node* { return g->getResultPopup(); },
       0,
       {0.5f, 0.5f}},
      {"result close",
       [](auto* g) { return g->getResultCloseButton(); },
       "winPopUp_Close-Button.png",
       {791, 634},
       {base, base},
       [](auto* g) -> Node* { return g->getResultPopup(); },
       0,
       {0.5f, 0.5f}},
      {"hint close",
       [](auto* g) { return g->getHintCloseButton(); },
       "winPopUp_Close-Button.png",
       {851, 660},
       {1, 1},
       [](auto* g) -> Node* { return g->getHintPopup(); },
       0,
       {0.5f, 0.5f}},
  };
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast also yields null for a null node, so the assertion stops the test before anything
    // is read from it.
    auto* sprite = dynamic_cast<Sprite*>(c.node(game));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(pictureOf(sprite), c.image);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getPosition(), c.position);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale.x);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale.y);
    EXPECT_EQ(sprite->getParent(), c.parent(game));
    EXPECT_EQ(sprite->getZOrder(), c.z);
    EXPECT_EQ(sprite->getAnchorPoint(), c.anchor);
  }
}

TEST_F(Phase1_WaterShootingTest, ReportsTheScreenToAnalyticsWhenBuilt) {
  // The analytics event can be seen only through the JVM host, so without one the test is skipped,
  // not failed.
  if (!hostAvailable()) GTEST_SKIP() << "no JVM test host";
  build();
  EXPECT_EQ(eventsOf("analytics "),
            std::vector<std::string>{"analytics sendScreen Vellamoor_WaterShooting"});
}

TEST_F(Phase1_WaterShootingTest, OverlaysComeFirstAndThePanelIsHidden) {
  build();
  std::vector<Node*> overlays;
  for (const auto& child : game->getChildren())
    if (child->getZOrder() == 100000) overlays.push_back(child.get());
  // The comparison includes the order: both have the same z, so the one added later, the particle
  // layer, is drawn on top.
  EXPECT_EQ(overlays, (std::vector<Node*>{game->getSettingPanel(), game->getParticles()}));
  EXPECT_FALSE(game->getSettingPanel()->getSettingsButton()->isVisible());
}

TEST_F(Phase1_WaterShootingTest, IndicatorsAndPopupsStartEmptyAndHidden) {
  build();
  engine::ProgressTimer* bar = game->getProgressBar();
  EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
  // A midpoint at the left edge with a change rate along x alone makes the bar fill from left to
  // right.
  EXPECT_EQ(bar->getMidpoint(), (Vec2{0.0f, 0.5f}));
  EXPECT_EQ(bar->getBarChangeRate(), (Vec2{1.0f, 0.0f}));
  EXPECT_EQ(bar->getPercentage(), 0.0f);
  EXPECT_EQ(bar->getPosition(), (Vec2{536, 724}));
  EXPECT_EQ(bar->getZOrder(), 11);
  engine::ProgressTimer* green = game->getClockGreenPart();
  EXPECT_EQ(green->getType(), engine::ProgressTimer::Type::Radial);
  EXPECT_EQ(green->getParent(), game->getClock());
  EXPECT_EQ(green->getZOrder(), 3);
  // A popup is hidden by scale 0, not by its visible flag, so the tests read the scale to tell
  // whether it is shown.
  EXPECT_EQ(game->getResultPopup()->getScaleX(), 0.0f);
  EXPECT_EQ(game->getHintPopup()->getScaleX(), 1.0f);
  EXPECT_EQ(game->getResultPopup()->getContentSize(), (engine::Size{1024, 768}));
  // The instructions are drawn above the result popup: same z, added later.
  EXPECT_EQ(game->getHintPopup()->getZOrder(), game->getResultPopup()->getZOrder());
}

TEST_F(Phase1_WaterShootingTest, CandiesWaitOffTheRightEdgeBehindTheirShelves) {
  build();
  // Each row owns twenty consecutive indices: 0 to 19 on top, 20 to 39 in the middle, 40 to 59 at
  // the bottom. x = 1200 lies beyond the 1024 wide screen.
  const struct {
    int first;
    float y;
    int z;
  } rows[] = {{0, 527, 1}, {20, 463, 2}, {40, 364, 3}};
  for (const auto& row : rows) {
    for (int i = row.first; i < row.first + 20; ++i) {
      EXPECT_EQ(candy(i)->getPosition(), (Vec2{1200, row.y})) << i;
      EXPECT_EQ(candy(i)->getZOrder(), row.z) << i;
    }
  }
}

TEST_F(Phase1_WaterShootingTest, CandyPicturesNeverRepeatTheirNeighbour) {
  // 0 → 1; 0 again → 1 is taken → 2; 0 → 1; 3 → 4; 3 → 4 taken → 5 wraps → 1; 2 → 3; 6 → 3 → 4.
  context().random().feed({0, 0, 0, 3, 3, 2, 6});
  // The numbers have to be fed before building, because the pictures are chosen while the candies
  // are made.
  build();
  const char* expected[] = {"Phase1_candy1.png", "Phase1_candy2.png", "Phase1_candy1.png",
                            "Phase1_candy4.png", "Phase1_candy1.png", "Phase1_candy3.png",
                            "Phase1_candy4.png"};
  // Seven fed numbers settle the first seven candies; the others are checked only against the one
  // before them.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pictureOf(candy(i)), expected[i]) << i;
  // The sequence runs on across the rows.
  for (int i = 1; i < Phase1_WaterShooting::kCandyCount; ++i)
    EXPECT_NE(pictureOf(candy(i)), pictureOf(candy(i - 1))) << i;
}

// ---------------------------------------------------------------------------------------------
// Starting

struct StartCase {
  const char* name;
  bool byBackKey;
};

class StartTest : public Phase1_WaterShootingTest,
                  public ::testing::WithParamInterface<StartCase> {};

// The button and the back key must have the same effect: the game starts with one click sound, the
// settings button appears, and touches go off for a second while the popup shrinks to nothing.
TEST_P(StartTest, ClosesTheInstructionsAndStartsTheGame) {
  build();
  advance(1.0);
  if (GetParam().byBackKey) {
    back();
  } else {
    tap(kHintClose);
  }
  EXPECT_TRUE(game->isPlayStarted());
  EXPECT_EQ(playCount("other buttonNW.mp3"), 1);
  EXPECT_TRUE(game->getSettingPanel()->getSettingsButton()->isVisible());
  EXPECT_FALSE(game->isTouchEnabled());
  advance(1.0);
  EXPECT_TRUE(game->isTouchEnabled());
  EXPECT_FLOAT_EQ(game->getHintPopup()->getScaleX(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Phase1_WaterShooting, StartTest,
                         ::testing::Values(StartCase{"button", false}, StartCase{"backKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Phase1_WaterShootingTest, InstructionsIgnoreTouchesForTheFirstSecondAndElsewhere) {
  build();
  // Half a second after building, the tap lands on the button but touches are still off. At one
  // second they are on, and the next tap misses the button instead.
  advance(0.5);
  tap(kHintClose);
  EXPECT_FALSE(game->isPlayStarted());
  advance(0.5);
  tap(kOpenSpot);
  EXPECT_FALSE(game->isPlayStarted());
  EXPECT_TRUE(effectFilesPlayed().empty());
}

TEST_F(Phase1_WaterShootingTest, TheOpeningLinePlaysATenthOfASecondAfterTheStart) {
  const double t0 = start();
  advance(0.2);
  // Asserted first because an empty optional must not be dereferenced below.
  ASSERT_TRUE(playTime("let's play a nice gam today.mp3"));
  EXPECT_NEAR(*playTime("let's play a nice gam today.mp3") - t0, 0.1, 0.02);
}

// ---------------------------------------------------------------------------------------------
// Candy rows

class CandyRowTest : public Phase1_WaterShootingTest {
 protected:
  // Virtual time at which each candy first leaves its waiting place during `seconds`.
  std::vector<std::optional<double>> watch(double seconds) {
    // An entry stays empty for a candy that never left. Positions are read once a frame, so a time
    // can be late by up to 1/60 s, which is why the checks allow 0.02 s.
    std::vector<std::optional<double>> left(Phase1_WaterShooting::kCandyCount);
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      frames(1);
      for (int i = 0; i < Phase1_WaterShooting::kCandyCount; ++i)
        if (!left[i] && candy(i)->getPositionX() < 1200.0f) left[i] = context().time();
    }
    return left;
  }
};

TEST_F(CandyRowTest, RowsStartOnTimeAndSendACandyEveryTwoToFourSeconds) {
  const double t0 = start();
  // Stops just short of 22 s, when the game ends and the candies are halted.
  const auto left = watch(21.9);
  ASSERT_TRUE(left[0] && left[20] && left[40]);
  EXPECT_NEAR(*left[20] - t0, 1.0, 0.02);
  EXPECT_NEAR(*left[40] - t0, 1.0, 0.02);
  // The top row starts 1 to 2 s after the others.
  EXPECT_GE(*left[0] - t0, 2.0 - 0.02);
  // The other rows start at 1 s and the top one 1 to 2 s later, which gives a window of 2 to 3 s
  // after the closing tap.
  EXPECT_LT(*left[0] - t0, 3.0 + 0.02);
  for (int first : {0, 20, 40}) {
    // Candies leave in index order, so the first one without a time ends the row; the assertion
    // inside makes sure that none was skipped.
    for (int i = first + 1; i < first + 20 && left[i]; ++i) {
      ASSERT_TRUE(left[i - 1]) << i;
      EXPECT_GE(*left[i] - *left[i - 1], 2.0 - 0.02) << i;
      EXPECT_LT(*left[i] - *left[i - 1], 4.0 + 0.02) << i;
    }
  }
}

TEST_F(CandyRowTest, EachCandyTravelsOnceAndTheLastOfARowNever) {
  build();
  // More calls than the twenty candies of a row, to show that extra calls neither send the last
  // candy nor give an earlier one a second trip.
  for (int i = 0; i < 25; ++i) {
    game->candyMoveTop();
    game->candyMoveMiddle();
    game->candyMoveBottom();
  }
  for (int i = 0; i < Phase1_WaterShooting::kCandyCount; ++i) {
    const bool last = i == 19 || i == 39 || i == 59;
    EXPECT_EQ(candy(i)->numberOfRunningActions(), last ? 0 : 1) << i;
  }
  // After its 7 s trip a candy is back at its waiting place and stays there.
  game->unscheduleAllCallbacks();
  advance(7.1);
  EXPECT_EQ(candy(0)->getPosition(), (Vec2{1200, 527}));
  EXPECT_EQ(candy(0)->numberOfRunningActions(), 0);
  advance(3.0);
  EXPECT_EQ(candy(0)->getPosition(), (Vec2{1200, 527}));
}

TEST_F(CandyRowTest, ACandyCrossesTheShelfInSevenSeconds) {
  build();
  game->candyMoveMiddle();
  advance(3.5);
  // Half of the 7 s trip: 1200 - 1300 * 0.5 = 550. The trip thus runs at constant speed from 1200
  // to -100.
  EXPECT_NEAR(candy(20)->getPositionX(), 550.0f, 1.0f);
  EXPECT_EQ(candy(20)->getPositionY(), 463.0f);
  advance(3.45);
  // At 6.95 s the candy is at about -90.7, just before the end of its trip.
  EXPECT_NEAR(candy(20)->getPositionX(), 1200.0f - 1300.0f * 6.95f / 7.0f, 1.0f);
  advance(0.1);  // at the far end it jumps back to its waiting place
  EXPECT_EQ(candy(20)->getPosition(), (Vec2{1200, 463}));
}

// ---------------------------------------------------------------------------------------------
// Aiming and spraying

TEST_F(Phase1_WaterShootingTest, AMissAimsThePipeAtTheTouchAndSprays) {
  startAndWait();
  const Vec2 target{700, 300};
  tap(target);
  // atan2 takes x first, so the angle is measured from straight up and grows to the right, as the
  // pipe turns. Here dx = 200 and dy = 119 give about 59.25 degrees; 57.29578 is the number of
  // degrees in a radian.
  const float expectedAngle = std::atan2(700.0f - 500.0f, 300.0f - 181.0f) * 57.29578f;
  EXPECT_FLOAT_EQ(game->getPipe()->getRotation(), expectedAngle);
  frames(1);
  // The length is measured from the stand at (499, 178), not from the pipe at (500, 181) that sets
  // the angle. The distance is about 235.1, so the scale is 235.1 / 320, about 0.73.
  const float distance = Vec2{499, 178}.distance(target);
  EXPECT_NEAR(game->getWaterSpray()->getScaleY(), distance / (120.0f + 200.0f), 1e-5);
  EXPECT_FLOAT_EQ(game->getWaterSpray()->getScaleX(), 1.0f);
  EXPECT_EQ(game->getScore(), 0u);
  EXPECT_TRUE(game->isTouchEnabled());  // a miss does not lock
  advance(0.3);
  // The spray has run its course: its length is back at 0 and the last of its pictures is left
  // showing.
  EXPECT_EQ(game->getWaterSpray()->getScaleY(), 0.0f);
  EXPECT_EQ(pictureOf(game->getWaterSpray()), "Phase1_WaterAnim5.png");
}

TEST_F(Phase1_WaterShootingTest, TouchesAtTheStandOrThePipeGiveNoSprayAndNoBadAngle) {
  startAndWait();
  tap({499, 178});  // distance 0: the spray stays at length 0
  frames(1);
  EXPECT_EQ(game->getWaterSpray()->getScaleY(), 0.0f);
  // Lets the first spray finish, so that the second tap is judged alone.
  advance(0.5);
  tap({500, 181});  // no direction at all: straight up
  EXPECT_EQ(game->getPipe()->getRotation(), 0.0f);
  EXPECT_FALSE(std::isnan(game->getPipe()->getRotation()));
}

TEST_F(Phase1_WaterShootingTest, EveryTapRestartsTheWaterSoundForFourTenths) {
  startAndWait();
  tap(kOpenSpot);
  advance(0.2);
  tap(kOpenSpot);
  EXPECT_EQ(playCount("WATER PIPE.mp3"), 2);
  // Other sounds may be running as well, so the voices are narrowed down to the water file.
  std::vector<unsigned> water;
  for (unsigned id : audio().effectsPlaying())
    if (audio().effectFile(id) == "WATER PIPE.mp3") water.push_back(id);
  ASSERT_EQ(water.size(), 1u);  // the first one was stopped by the second tap
  // Now 0.5 s after the first tap but only 0.3 s after the second. A stop timed from the first tap
  // would have come at 0.4 s, so a voice still playing proves that the time was restarted.
  advance(0.3);
  EXPECT_TRUE(audio().isEffectPlaying(water[0]));
  advance(0.15);
  EXPECT_FALSE(audio().isEffectPlaying(water[0]));
}

TEST_F(Phase1_WaterShootingTest, TouchEndsOnlyRecordThePointAndWriteNoPositionLog) {
  startAndWait();
  // Clears what building and starting logged, so only this gesture can fail the check below.
  clearLog();
  press(0, {300, 250});
  move(0, {320, 260});
  release(0, {340, 270});
  EXPECT_FALSE(logContains("ccp("));
  EXPECT_EQ(playCount("WATER PIPE.mp3"), 1);  // only the touch that began shoots
}

// ---------------------------------------------------------------------------------------------
// Hits and misses

TEST_F(Phase1_WaterShootingTest, AHitAimsBesideTheCandyScoresAndBursts) {
  startAndWait();
  const Vec2 at{400, 463};
  placeAndTap(20, at);
  EXPECT_EQ(game->getScore(), 5u);
  // The pipe aims 50 to the left of the candy's centre, not at the finger: dx = -150 and dy = 282
  // give about -28 degrees.
  const Vec2 aim{350, 463};
  EXPECT_FLOAT_EQ(game->getPipe()->getRotation(),
                  std::atan2(aim.x - 500.0f, aim.y - 181.0f) * 57.29578f);
  // A hit switches touches off at once, unlike a miss; they return 0.3 s later.
  EXPECT_FALSE(game->isTouchEnabled());
  frames(1);
  // Each hit is worth 5 points and the bar shows the score as a percentage, so twenty hits fill
  // it.
  EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 5.0f);
  advance(0.2);
  ASSERT_EQ(burstsOf("eventPartical1.plist"), 1);
  // The burst sits 20 above the aim point: 463 + 20 = 483.
  EXPECT_EQ(game->getParticles()->getChildren()[0]->getPosition(), (Vec2{350, 483}));
  advance(0.15);
  // About a third of a second after the hit the candy has faded out completely.
  EXPECT_EQ(candy(20)->getOpacity(), 0);
  EXPECT_FLOAT_EQ(candy(20)->getScaleX(), POSX());
}

struct MissCase {
  const char* name;
  Vec2 candyAt;
  // 255 is fully opaque. A candy at 254 has just begun to fade and already no longer counts, so
  // one candy cannot score twice.
  std::uint8_t opacity;
  Vec2 tapAt;
  bool scores;
};

class MissTest : public Phase1_WaterShootingTest, public ::testing::WithParamInterface<MissCase> {};

// A shot that does not score still plays the water sound and turns the pipe to the finger itself,
// not beside the candy, and it leaves touches on.
TEST_P(MissTest, OnlyAFullyOpaqueCandyInTheOpenScores) {
  const MissCase& c = GetParam();
  startAndWait();
  candy(33)->setPosition(c.candyAt);
  candy(33)->setOpacity(c.opacity);
  tap(c.tapAt);
  EXPECT_EQ(game->getScore(), c.scores ? 5u : 0u);
  EXPECT_EQ(playCount("WATER PIPE.mp3"), 1);
  if (!c.scores) {
    const Vec2 d = c.tapAt - Vec2{500, 181};
    EXPECT_FLOAT_EQ(game->getPipe()->getRotation(), std::atan2(d.x, d.y) * 57.29578f);
    EXPECT_TRUE(game->isTouchEnabled());
  }
}

// In the edge pairs the candy stays put and only the finger moves, so the touch point decides: on
// the right 900 is blocked and 899 scores, on the left 101 is blocked and 111 scores. The last row
// shows that the blocked areas do not reach down to y = 250.
INSTANTIATE_TEST_SUITE_P(
    Phase1_WaterShooting, MissTest,
    ::testing::Values(MissCase{"open", {400, 463}, 255, {400, 463}, true},
                      MissCase{"fading", {400, 463}, 254, {400, 463}, false},
                      MissCase{"faded", {400, 463}, 0, {400, 463}, false},
                      MissCase{"offScreen", {1200, 463}, 255, {1010, 463}, false},
                      MissCase{"leftArea", {60, 463}, 255, {60, 463}, false},
                      MissCase{"leftEdgeMet", {120, 463}, 255, {101, 463}, false},
                      MissCase{"leftEdgeClear", {120, 463}, 255, {111, 463}, true},
                      MissCase{"rightArea", {950, 463}, 255, {950, 463}, false},
                      MissCase{"rightEdgeMet", {880, 463}, 255, {900, 463}, false},
                      MissCase{"rightEdgeClear", {880, 463}, 255, {899, 463}, true},
                      MissCase{"belowTheAreas", {60, 250}, 255, {60, 250}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Phase1_WaterShootingTest, TwoCandiesUnderTheFingerTheHigherIndexIsHit) {
  startAndWait();
  candy(33)->setPosition({400, 450});
  candy(53)->setPosition({400, 450});
  candy(32)->setPosition({420, 450});
  // The finger at x = 410 is within reach of all three candies, so the result depends on index
  // alone: 53, then 33, and 32 is left.
  tap({410, 450});
  // Longer than the 0.3 s lock and enough for the fade to finish, so the next tap is received and
  // passes over candy 53.
  advance(0.35);
  EXPECT_EQ(candy(53)->getOpacity(), 0);
  EXPECT_EQ(candy(33)->getOpacity(), 255);
  EXPECT_EQ(candy(32)->getOpacity(), 255);
  tap({410, 450});
  advance(0.35);
  EXPECT_EQ(candy(33)->getOpacity(), 0);  // the later candy of the same row first
  EXPECT_EQ(candy(32)->getOpacity(), 255);
}

TEST_F(Phase1_WaterShootingTest, TapsWithinThreeTenthsAfterAHitAreNotReceived) {
  startAndWait();
  placeAndTap(33, {300, 450});
  // Still inside the 0.3 s lock. The water sound plays on each received tap during play, so a
  // count of 1 below shows that this one never arrived.
  advance(0.25);
  placeAndTap(34, {500, 450});
  EXPECT_EQ(game->getScore(), 5u);
  EXPECT_EQ(playCount("WATER PIPE.mp3"), 1);
  // 0.25 + 0.05 = 0.3 s after the hit, when touches are back.
  advance(0.05);
  placeAndTap(34, {500, 450});
  EXPECT_EQ(game->getScore(), 10u);
}

// ---------------------------------------------------------------------------------------------
// Praise

TEST_F(Phase1_WaterShootingTest, PraiseWaitsNineSecondsThenOneAndAHalfAfterEach) {
  const double t0 = startAndWait();
  // Two early hits, both before the 9 s mark, must earn no praise.
  hitIdleCandies(2);
  // Advances by whatever is left until 9 s after the start, however long the steps before took.
  advance(t0 + 9.0 - context().time());
  placeAndTap(kIdleCandies[2], {500, 450});
  EXPECT_EQ(game->getPraiseCount(), 1u);
  // Too soon: 1 s is less than the 1.5 s pause, so this hit adds nothing. The 0.55 s that follow
  // bring the gap to 1.55 s.
  advance(1.0);
  placeAndTap(kIdleCandies[3], {600, 450});
  EXPECT_EQ(game->getPraiseCount(), 1u);
  advance(0.55);
  placeAndTap(kIdleCandies[4], {300, 450});
  EXPECT_EQ(game->getPraiseCount(), 2u);
  EXPECT_EQ(playCount("you going good .mp3"), 1);
  EXPECT_EQ(playCount("a few more .mp3"), 1);
}

TEST_F(Phase1_WaterShootingTest, TheEighthPraiseOpportunityIsSilent) {
  const double t0 = startAndWait();
  advance(t0 + 9.0 - context().time());
  const char* lines[] = {"you going good .mp3",        "a few more .mp3",
                         "a aw you missing them .mp3", "good job .mp3",
                         "wow what an aim .mp3",       "you are too good at that .mp3",
                         "very weldone .mp3"};
  // Hits 1.55 s apart each clear the 1.5 s pause. The eighth comes at about 9 + 7 * 1.55 = 19.85
  // s, and the loop ends before the game's 22 s are over.
  for (int i = 0; i < 8; ++i) {
    placeAndTap(kIdleCandies[i], {200.0f + 70.0f * float(i), 450.0f});
    advance(1.55);
  }
  // The counter goes up on the eighth hit as well, although there are only seven lines to play.
  EXPECT_EQ(game->getPraiseCount(), 8u);
  for (const char* line : lines) EXPECT_EQ(playCount(line), 1) << line;
  EXPECT_FALSE(game->isGameOver());
}

// ---------------------------------------------------------------------------------------------
// The clock

TEST_F(Phase1_WaterShootingTest, TheClockFillsOverTheLastTwentySecondsAndShakesFrom17) {
  const double t0 = start();
  // The hand begins to move at 2 s and needs 20 s for a full turn, so 10 s later both it and the
  // green part are halfway.
  advance(2.0);
  EXPECT_NEAR(game->getClockHand()->getRotation(), 0.0f, 0.5f);
  advance(10.0);
  EXPECT_NEAR(game->getClockGreenPart()->getPercentage(), 50.0f, 0.5f);
  EXPECT_NEAR(game->getClockHand()->getRotation(), 180.0f, 1.0f);
  EXPECT_EQ(game->getClock()->getRotation(), 0.0f);
  // Just past 17 s, when the shaking begins. Until then the clock's own rotation stays 0; only its
  // hand turns.
  advance(t0 + 17.1 - context().time());
  EXPECT_GT(game->getClock()->getRotation(), 0.0f);
  EXPECT_EQ(game->getClock()->numberOfRunningActions(), 1);
}

TEST_F(Phase1_WaterShootingTest, TheClockTicksSixTimes) {
  const double t0 = start();
  // Runs beyond the end of the game to show that no seventh tick follows. The last one comes at 2
  // + 5 * 3.23 = 18.15 s.
  advance(30.0);
  ASSERT_EQ(playCount("TIMER.mp3"), 6);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(*playTime("TIMER.mp3", i) - t0, 2.0 + 3.23 * i, 0.02);
}

// ---------------------------------------------------------------------------------------------
// The end

TEST_F(Phase1_WaterShootingTest, TheTwentiethHitWinsAtOnce) {
  const double t0 = startAndWait();
  // 19 * 5 = 95 points, one hit short of the 100 that win.
  hitIdleCandies(19);
  EXPECT_FALSE(game->isGameOver());
  const int last = kIdleCandies[19];
  // Above the two lines that hitIdleCandies() used, away from the candies already hit.
  placeAndTap(last, {500, 600});
  const double end = context().time();
  EXPECT_TRUE(game->isGameOver());
  EXPECT_EQ(game->getScore(), 100u);
  EXPECT_LT(end - t0, 22.0);
  // The winning tap started the water sound too, so the end must silence even that.
  EXPECT_EQ(audio().effectsPlaying().size(), 0u);
  EXPECT_FALSE(game->getSettingPanel()->getSettingsButton()->isVisible());
  EXPECT_FALSE(game->isScheduled(&Phase1_WaterShooting::levelTimer));
  EXPECT_FALSE(game->isScheduled(&Phase1_WaterShooting::zoomInOut));
  // The shake can stop in mid-swing, so the end has to set the clock upright again.
  EXPECT_EQ(game->getClock()->getRotation(), 0.0f);
  frames(1);
  EXPECT_EQ(pictureOf(game->getResultText()), "winPopUp_You-Won-Text.png");
  advance(0.5);
  EXPECT_EQ(candy(last)->getOpacity(), 255);  // its fade was stopped
  EXPECT_FLOAT_EQ(candy(last)->getScaleX(), POSX());
  // Half a second after the end the popup has not begun to grow; 2.1 s after it, it stands at full
  // size.
  EXPECT_EQ(game->getResultPopup()->getScaleX(), 0.0f);
  advance(1.6);
  EXPECT_FLOAT_EQ(game->getResultPopup()->getScaleX(), 1.0f);
  advance(4.0);
  ASSERT_TRUE(playTime("aw look what a score marvelous .mp3"));
  ASSERT_TRUE(playTime("very good .mp3"));
  EXPECT_NEAR(*playTime("aw look what a score marvelous .mp3") - end, 2.0, 0.02);
  EXPECT_NEAR(*playTime("very good .mp3") - end, 5.0, 0.02);
  // The win comes before the time runs out, so the losing line must not be heard even though more
  // time has passed.
  EXPECT_FALSE(playTime("the time is over .mp3"));
}

TEST_F(Phase1_WaterShootingTest, TimeOverAt95PointsIsLostWithItsThreeLines) {
  const double t0 = startAndWait();
  hitIdleCandies(19);
  ASSERT_EQ(game->getScore(), 95u);
  // Lands a hundredth of a second past the 22 s limit, so that the closing timer has fired.
  advance(t0 + 22.0 - context().time() + 0.01);
  EXPECT_TRUE(game->isGameOver());
  // Covers the three lines at 22, 24 and 26 s and the growth of the popup.
  advance(5.0);
  EXPECT_EQ(pictureOf(game->getResultText()), "winPopUp_You-Lose-_Text.png");
  ASSERT_TRUE(playTime("the time is over .mp3"));
  ASSERT_TRUE(playTime("better luck next time .mp3"));
  ASSERT_TRUE(playTime("you can try again .mp3"));
  EXPECT_NEAR(*playTime("the time is over .mp3") - t0, 22.0, 0.02);
  EXPECT_NEAR(*playTime("better luck next time .mp3") - t0, 24.0, 0.02);
  EXPECT_NEAR(*playTime("you can try again .mp3") - t0, 26.0, 0.02);
  EXPECT_FLOAT_EQ(game->getResultPopup()->getScaleX(), 1.0f);
  for (int i = 0; i < Phase1_WaterShooting::kCandyCount; ++i)
    EXPECT_EQ(candy(i)->numberOfRunningActions(), 0) << i;
}

TEST_F(Phase1_WaterShootingTest, TouchesStayOffForASecondAfterTheEnd) {
  start();
  advance(22.0);
  ASSERT_TRUE(game->isGameOver());
  EXPECT_FALSE(game->isTouchEnabled());
  // Touches return one second after the end: at 0.95 s they are still off, at 1.05 s they are on.
  advance(0.95);
  EXPECT_FALSE(game->isTouchEnabled());
  advance(0.1);
  EXPECT_TRUE(game->isTouchEnabled());
  tap(kOpenSpot);  // a tap beside the close button does nothing
  EXPECT_EQ(playCount("WATER PIPE.mp3"), 0);
  // The one click heard is the one that closed the instructions.
  EXPECT_EQ(playCount("other buttonNW.mp3"), 1);
}

TEST_F(Phase1_WaterShootingTest, TheCloseButtonAnswersWhereItIsDrawnWhileThePopupGrows) {
  start();
  // 1.5 s after the end: touches have been back for half a second and the popup is partly grown,
  // which the two bounds make sure of.
  advance(22.0 + 1.5);
  engine::Layer* popup = game->getResultPopup();
  ASSERT_GT(popup->getScaleX(), 0.3f);
  ASSERT_LT(popup->getScaleX(), 0.7f);
  // Where the button stands at full size, the growing popup shows nothing of it.
  tap(kResultClose);
  EXPECT_EQ(playCount("other buttonNW.mp3"), 1);
  // Maps the button's point through the popup's current scale to where it appears on the screen
  // now.
  const Vec2 drawn = popup->nodeToParentTransform().apply(kResultClose);
  tap(drawn);
  EXPECT_EQ(playCount("other buttonNW.mp3"), 2);
  EXPECT_FALSE(game->isTouchEnabled());
  // The growth was still running when the tap came. If it were not stopped, the popup would be
  // back at full size or on its way there.
  advance(1.05);
  EXPECT_FLOAT_EQ(popup->getScaleX(), 0.0f);  // closed for good, not grown back
}

TEST_F(Phase1_WaterShootingTest, ClosingTheResultCelebratesThenReturnsToTheActivities) {
  start();
  advance(24.0);
  tap(kResultClose);
  // Closing with the button leaves the game-over state set, whereas the back key clears it.
  EXPECT_TRUE(game->isGameOver());
  // The celebration comes 2 s after the close and the activities 4 s after that. The checks at
  // 5.95 s and 6.15 s enclose the 6 s mark.
  advance(2.05);
  EXPECT_EQ(burstsOf("PhaseCompleteParticle.plist"), 1);
  EXPECT_FALSE(onLevelScreen());
  advance(3.9);
  EXPECT_FALSE(onLevelScreen());
  advance(0.2);
  EXPECT_TRUE(onLevelScreen());
}

// ---------------------------------------------------------------------------------------------
// The back key

TEST_F(Phase1_WaterShootingTest, BackKeyDuringPlayLeavesAtOnce) {
  startAndWait();
  // Starts the water sound, so that there is something to silence when the screen is left.
  tap(kOpenSpot);
  back();
  EXPECT_EQ(soundEvents().back().toString(), "effect stopall");
  // The new scene takes over on the next frame, not inside back().
  frames(1);
  EXPECT_TRUE(onLevelScreen());
}

TEST_F(Phase1_WaterShootingTest, BackKeyAfterTheResultClosesItThenLeavesAtOnce) {
  start();
  advance(24.0);
  back();
  // The first press clears the game-over state, after which a second one leaves the screen as it
  // does during play.
  EXPECT_FALSE(game->isGameOver());
  EXPECT_FALSE(game->isTouchEnabled());
  // One click from closing the instructions and one from this press.
  EXPECT_EQ(playCount("other buttonNW.mp3"), 2);
  advance(1.05);
  EXPECT_FLOAT_EQ(game->getResultPopup()->getScaleX(), 0.0f);
  advance(1.0);
  EXPECT_EQ(burstsOf("PhaseCompleteParticle.plist"), 1);
  // Only about 2 s after the first press, well before the return at 6 s, so the change of screen
  // is due to this second press.
  back();
  frames(1);
  EXPECT_TRUE(onLevelScreen());
}

TEST_F(Phase1_WaterShootingTest, BackKeyAfterTheCloseButtonClosesOnceMore) {
  start();
  advance(24.0);
  tap(kResultClose);
  advance(0.5);
  back();
  EXPECT_FALSE(game->isGameOver());
  // The instructions, the close button and the back key each gave one click.
  EXPECT_EQ(playCount("other buttonNW.mp3"), 3);
  advance(1.6);  // the celebration keeps the time the close button gave it
  EXPECT_EQ(burstsOf("PhaseCompleteParticle.plist"), 1);
}

TEST_F(Phase1_WaterShootingTest, BackKeyBeforeTouchesReturnKeepsTheStoppedCandiesSafe) {
  start();
  advance(22.0);
  ASSERT_TRUE(game->isGameOver());
  // Before the touches would come back, one second after the end.
  advance(0.3);
  back();
  advance(1.0);
  // 1.3 s after the end the touches would normally be on again. The early press keeps them off, so
  // a tap on an idle candy neither scores nor sprays.
  EXPECT_FALSE(game->isTouchEnabled());
  placeAndTap(33, {400, 450});
  EXPECT_EQ(game->getScore(), 0u);
  EXPECT_EQ(playCount("WATER PIPE.mp3"), 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scripted plays: the headless runner's scripts tests/e2e/scripts/water_*.txt, replayed here from
// the launch the way the runner plays them (a tap is a press, one frame, a release).

namespace {

// One line of a script. Only a wait uses frames, only a tap uses point and only a screenshot uses
// name; the others keep their defaults.
struct PlayStep {
  enum Kind { Wait, Tap, Back, Screenshot } kind = Wait;
  int frames = 0;
  Vec2 point;
  std::string name;
};

std::vector<PlayStep> parsePlay(const std::string& text) {
  std::vector<PlayStep> steps;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Cuts the comment. Without a '#', find() returns npos and substr() keeps the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string command;
    if (!(words >> command)) continue;
    PlayStep step;
    if (command == "wait") {
      double seconds = 0;
      words >> seconds;
      // Rounds instead of truncating, because scripts keep four decimals: 23 frames are written as
      // 0.3833, and 0.3833 * 60 = 22.998 must become 23 again. A cut-off frame would shift the
      // taps that follow.
      step.frames = int(std::lround(seconds * 60.0));
    } else if (command == "tap") {
      step.kind = PlayStep::Tap;
      words >> step.point.x >> step.point.y;
    } else if (command == "back") {
      step.kind = PlayStep::Back;
    } else if (command == "screenshot") {
      step.kind = PlayStep::Screenshot;
      words >> step.name;
    } else {
      // Marks the test as failed but goes on; the unknown line becomes a wait of 0 frames.
      ADD_FAILURE() << "unknown command in a water play: " << line;
    }
    steps.push_back(step);
  }
  return steps;
}

// A file that cannot be opened gives an empty string, which the replay tests turn into a failure
// before they play anything.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Built from the directory of this source file, tests/game, so name lands in tests/e2e/scripts; a
// name that begins with ../expect/ reaches the expectation files.
std::string scriptPath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "../e2e/scripts" / name).string();
}

// From the launch to the instructions of the water game, as the scripts begin.
constexpr const char* kToTheWaterGame = R"(# From the launch to the water shooting game.
wait 1.7                # the splash hands over after 1.5 s
wait 3                  # the main screen settles
tap 529 390             # play
wait 4                  # the activity selection screen with its buttons in place
tap 323 492             # activity 1: the water shooting game, 1.0 s later
wait 2.5                # built; touches come on 1 s after building
screenshot water_instructions
tap 851 660             # closes the instructions: the game runs
)";

// Makes the game fixture usable as an ordinary object, so that one test can run several games in
// turn. The empty TestBody() is needed because the base declares it pure virtual, and the using
// lines make protected members callable from outside.
class WaterPlay : public gametest::GameTest {
 public:
  void TestBody() override {}
  using gametest::GameTest::events;
  using gametest::GameTest::eventsOf;
  using gametest::GameTest::runningLayerName;
  using gametest::GameTest::SetUp;
  using gametest::GameTest::TearDown;

  void play(const std::vector<PlayStep>& steps) {
    for (const PlayStep& step : steps) {
      switch (step.kind) {
        case PlayStep::Wait:
          frames(step.frames);
          break;
        case PlayStep::Tap:
          press(0, step.point);
          // Time passes only between press and release, so a tap takes exactly one frame. The
          // planner counts on this when it adds up the frames.
          frames(1);
          release(0, step.point);
          break;
        case PlayStep::Back:
          back();
          break;
        case PlayStep::Screenshot:
          shoot(step.name);
          break;
      }
    }
  }

  Phase1_WaterShooting* water() { return runningLayer<Phase1_WaterShooting>(); }
  double now() { return context().time(); }
  void step() { frames(1); }
  bool booted() { return boot(); }

 private:
  void shoot(const std::string& name) {
    const char* dir = std::getenv("VELLAMOOR_SHOT_DIR");
    // Without the directory variable a screenshot step does nothing. Since saving runs no frames
    // either, taps fall at the same time with or without pictures.
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::Screenshot::save(entry().frame(), std::string(dir) + "/" + name + ".png"));
  }
};

// Runs `steps` from the launch in a fresh game and hands it to `look` before it goes.
void replay(const std::vector<PlayStep>& steps, const std::function<void(WaterPlay&)>& look) {
  WaterPlay game;
  // The test framework does not run this object, so set-up and tear-down are called by hand; look
  // must come before the tear-down, while the game still exists.
  game.SetUp();
  ASSERT_TRUE(game.booted());
  game.play(steps);
  look(game);
  game.TearDown();
}

// The next candy to aim at, earliest deadline first: from frame `earliest` on, the first frame
// at which some candy is in the open and can be hit, and among those the one that leaves first.
struct Shot {
  // -1 means that no candy can be hit in the given span. Otherwise it is the number of frames to
  // wait after the last step played.
  int frame = -1;
  Vec2 point;
};

// Works in two passes: it first runs the game up to frame last and records where each candy is in
// each frame, then searches the record. The game is used up by this, so the caller plans each shot
// in a fresh replay. Frame 0 is the state right after the script's last step.
Shot planShot(WaterPlay& game, int earliest, int last) {
  // Where at least half of a candy shows between the side pieces of the stall.
  constexpr float kOpenLeft = 180.0f, kOpenRight = 850.0f;
  std::vector<std::vector<Vec2>> track(Phase1_WaterShooting::kCandyCount);
  std::vector<bool> hittable(Phase1_WaterShooting::kCandyCount, true);
  for (int f = 0; f <= last; ++f) {
    for (int i = 0; i < Phase1_WaterShooting::kCandyCount; ++i) {
      const Sprite* c = game.water()->getCandy(i);
      // A hit candy starts fading 0.1 s after the hit, before the next tap may come.
      if (f == earliest) hittable[i] = c->getOpacity() == 255;
      track[i].push_back(c->getPosition());
    }
    // Positions are read before stepping, so entry f belongs to the moment after f frames of
    // waiting.
    game.step();
  }
  auto open = [&](int i, int f) { return track[i][f].x > kOpenLeft && track[i][f].x < kOpenRight; };
  for (int f = earliest; f <= last; ++f) {
    int best = -1, bestEnd = 0;
    for (int i = 0; i < Phase1_WaterShooting::kCandyCount; ++i) {
      // A candy that was not fully opaque at the earliest frame has already been hit and can no
      // longer score.
      if (!hittable[i] || !open(i, f)) continue;
      int end = f;
      while (end < last && open(i, end + 1)) ++end;
      // If one candy stays open until frame 300 and another until 180, the second is taken,
      // because the first can still be hit later. On a tie the lower index stays.
      if (best < 0 || end < bestEnd) best = i, bestEnd = end;
    }
    if (best >= 0) return {f, track[best][f]};
  }
  return {};
}

// 21 frames become "wait 0.3500". Four decimals are enough for parsePlay() to round back to the
// same number of frames.
std::string formatWait(int frames) {
  char text[32];
  std::snprintf(text, sizeof text, "wait %.4f", frames / 60.0);
  return text;
}

// Writes water_win.txt: every tap aims at a candy in the open, 0.35 s or more after the last.
TEST(WaterPlayScript, DISABLED_PlanTheWinningPlay) {
  std::string script = kToTheWaterGame;
  // Starts at 1 because the closing tap itself takes one frame after touching down.
  int sinceStart = 1;  // frames since the closing tap touched down
  for (int shot = 0; shot < 20; ++shot) {
    Shot next;
    // The whole script so far is replayed, so the plan sees the candies already hit by earlier
    // taps.
    replay(parsePlay(script), [&](WaterPlay& game) {
      ASSERT_NE(game.water(), nullptr);
      // The first shot has to wait the 60 frames in which touches are off after the start. Later
      // ones wait 21 frames, 0.35 s, which is more than the 0.3 s lock after a hit.
      const int earliest = shot == 0 ? 60 : 21;
      // The game ends 22 * 60 = 1320 frames after the start; taking off the frames used and 3 more
      // keeps the tap just inside that limit. For the first shot the last frame is 1316.
      next = planShot(game, earliest, 22 * 60 - sinceStart - 3);
    });
    // Leaves the test at the first shot that cannot be placed, so the script file is written only
    // when all twenty were found.
    ASSERT_GE(next.frame, 0) << "no candy left for shot " << shot;
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.1f %.1f", next.point.x, next.point.y);
    script += formatWait(next.frame) + "\n" + tap + "\n";
    // The wait plus the one frame of the tap: after a first wait of 60 frames the count is 1 + 60
    // + 1 = 62.
    sinceStart += next.frame + 1;
    // Halfway, the water on a candy as it comes out (it fades 0.1 s after the hit).
    if (shot == 10) script += "screenshot water_midgame\n";
  }
  script += R"(wait 2.5                # the popup has grown in
screenshot water_won
tap 791 634             # close: 2 s later the celebration, 4 s after that the activities
wait 3
screenshot water_celebration
wait 4
screenshot water_activities
)";
  // Replaces the existing script. The test is disabled by its name, so this happens only when it
  // is asked for explicitly.
  std::ofstream(scriptPath("water_win.txt"))
      << "# Water shooting game, won: every tap hits a candy "
         "in the open (planned from the seed 1 launch).\n"
      << script;
}

// The runner's expectations (tests/e2e/expect) against what the game did here: each line in
// order, `*` for one word; scene lines are the runner's own and are left out.
void expectEventsInOrder(WaterPlay& game, const std::string& expectFile) {
  std::istringstream lines(readFile(scriptPath("../expect/" + expectFile)));
  auto words = [](std::string text) {
    // Quotes are dropped on both sides before splitting, so a file name that contains spaces
    // counts as several words and needs as many words, or stars, in the expectation.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    std::istringstream in(text);
    return std::vector<std::string>(std::istream_iterator<std::string>(in), {});
  };
  auto matches = [&](const std::string& event, const std::vector<std::string>& want) {
    const std::vector<std::string> got = words(event);
    // The word counts must agree, since a star stands for exactly one word: "a * c" matches "a b
    // c" but not "a b b c".
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (want[i] != "*" && want[i] != got[i]) return false;
    return true;
  };
  // Moves forward only. Events between two expected lines are passed over, and each match is used
  // up, so a line given twice needs two events.
  std::size_t at = 0;
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    // Lines that begin with "never" name no position in the order and are passed over as well.
    if (line.rfind("scene ", 0) == 0 || line.rfind("never ", 0) == 0) continue;
    const std::vector<std::string> want = words(line);
    while (at < game.events().size() && !matches(game.events()[at], want)) ++at;
    ASSERT_LT(at, game.events().size()) << "missing, in this order: " << line;
    ++at;
  }
}

// Looks for the name with its quotes among the effect plays of the whole run, whatever the time or
// order.
bool heard(WaterPlay& game, const std::string& file) {
  for (const std::string& event : game.eventsOf("effect play"))
    if (event.find("\"" + file + "\"") != std::string::npos) return true;
  return false;
}

TEST(WaterPlayScript, TheWinningPlayWinsAndReturnsToTheActivities) {
  const std::string script = readFile(scriptPath("water_win.txt"));
  ASSERT_FALSE(script.empty());
  replay(parsePlay(script), [](WaterPlay& game) {
    // The script waits 7 s after closing the result, one more than the return to the activities
    // takes.
    EXPECT_EQ(game.runningLayerName(), "levelscreen");
    // The taps are fixed points and times, so a change in how the candies move or in what random
    // numbers they draw can make them miss.
    EXPECT_TRUE(heard(game, "aw look what a score marvelous .mp3"))
        << "the planned taps no longer win: run DISABLED_PlanTheWinningPlay again";
    EXPECT_TRUE(heard(game, "very good .mp3"));
    EXPECT_FALSE(heard(game, "the time is over .mp3"));
    expectEventsInOrder(game, "water_win.txt");
  });
}

TEST(WaterPlayScript, TheLosingPlayLosesAndReturnsToTheActivities) {
  const std::string script = readFile(scriptPath("water_lose.txt"));
  ASSERT_FALSE(script.empty());
  replay(parsePlay(script), [](WaterPlay& game) {
    EXPECT_EQ(game.runningLayerName(), "levelscreen");
    EXPECT_TRUE(heard(game, "the time is over .mp3"));
    EXPECT_TRUE(heard(game, "better luck next time .mp3"));
    EXPECT_TRUE(heard(game, "you can try again .mp3"));
    // The winning line must be absent, so a run that somehow reached 100 points cannot pass as a
    // loss.
    EXPECT_FALSE(heard(game, "aw look what a score marvelous .mp3"));
    expectEventsInOrder(game, "water_lose.txt");
  });
}

}  // namespace
