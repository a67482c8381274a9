/*
 * Plays the party table with a simulated finger and checks servings, the friends' animations,
 * sounds and the way out. A test builds the scene, waits out the opening lock with ready, then
 * carries an item to a glass or a mouth. A mouth takes its serving while the finger is still down,
 * so lift records the friends' animation tracks before it lets go. The serving helpers then wait
 * until the next item can be picked up. Many checks rest on sums of these waits, so a changed
 * duration shifts the moments that later steps look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "HintAnimation.h"
#include "KIDS_EATVIEW.h"
#include "ParticleNode.h"
#include "ParticleSetup.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "SkeletonNode.h"
#include "levelscreen.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;

// Origins of 5 × 5 target rectangles, in friend order; carry adds 2.5 to reach their centres.
constexpr Vec2 kMouths[3] = {{281, 523}, {544, 523}, {755, 527}};
constexpr Vec2 kJugTargets[3] = {{259, 522}, {529, 515}, {836, 474}};
constexpr Vec2 kSyrupTarget{475, 393};
constexpr Vec2 kNowhere{900, 150};  // on the table, no item
// Seconds from the build until touches work: a tap at 7.65 s does nothing and a press at 7.80 s
// picks the jug up.
constexpr double kOpening = 7.75;

std::string pictureOf(const Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

class KIDS_EATVIEWTest : public gametest::GameTest {
 protected:
  KIDS_EATVIEW* build() {
    auto scene = KIDS_EATVIEW::scene();
    runScene(scene);
    view = dynamic_cast<KIDS_EATVIEW*>(scene->getChildren().at(0).get());
    return view;
  }

  // Built and past the opening lock.
  KIDS_EATVIEW* ready() {
    build();
    advance(kOpening + 0.05);
    return view;
  }

  // Picks `node` up at its centre and moves the finger so that the node, held `lift` above the
  // finger, covers `target` (a 5 × 5 rectangle's origin); the finger stays down.
  void carry(const Node* node, Vec2 lift, Vec2 target) {
    press(0, centreOf(node));
    frames(1);
    // The node hangs at the finger plus lift, so the finger goes to the target's centre minus
    // lift. For a glass and the first mouth, (281, 523) + 2.5 - (0, 80) puts the finger at (283.5,
    // 445.5) and the glass at (283.5, 525.5).
    move(0, target + Vec2(2.5f, 2.5f) - lift);
    frames(1);
  }
  // Lifts the finger; `reacted` keeps what each friend was given to play at that moment.
  void lift() {
    // Read before the release: the reaction began while the finger was down, and a later idle
    // sequence would replace it in the track.
    for (int f = 0; f < 3; ++f) reacted[f] = track(f);
    release(0, kNowhere);
    frames(1);
  }
  // Random praise 5 (silent, touches back after 0.3 s) for the next serving.
  void quietPraise() { context().random().feed({5}); }

  // Waits 4.5 s, by when the glass reads as full and the jug stands on the table again, so another
  // pour can follow at once.
  void pour(int glass) {
    carry(view->getJug(), {-55, -20}, kJugTargets[glass]);
    lift();
    advance(4.5);
  }
  // The random value must be fed before the carry, since the serving draws it by itself later on.
  // For a glass the praise comes 1.5 s after the serving, so touches return at 1.8 s, inside the
  // 2.2 s wait.
  void drink(int glass, int f) {
    quietPraise();
    carry(view->getGlass(glass), {0, 80}, kMouths[f]);
    lift();
    advance(2.2);
  }
  void eatPopcorn(int f) {
    quietPraise();
    carry(view->getSnackBowl(), {0, 75}, kMouths[f]);
    lift();
    advance(1.0);
  }
  void eatPancake(int f) {
    // Pancakes go from the top down: none served gives p = 3, three served gives p = 0. With four
    // served p would be -1, so call this at most four times per table.
    const int p = 3 - view->getPancakesServed();
    quietPraise();
    carry(view->getDishPancake(p), {0, p == 0 || p == 3 ? 80.0f : 70.0f}, kMouths[f]);
    lift();
    advance(1.2);
  }
  // One drink is enough: juice counts as done at the first drink after the third pour, even with
  // two glasses still full.
  void serveAllJuice() {
    for (int k = 0; k < 3; ++k) pour(k);
    drink(0, 0);
  }
  void serveAllPopcorn() {
    for (int i = 0; i < 10; ++i) eatPopcorn(i % 3);
  }
  void serveAllPancakes() {
    for (int i = 0; i < 4; ++i) eatPancake(i % 3);
  }

  std::string playing(int f) {
    const auto* entry = view->getFriend(f)->state().current(0);
    return entry ? entry->animation->name : "";
  }
  // The friend's current and queued animations.
  std::vector<std::string> track(int f) {
    std::vector<std::string> names;
    const engine::AnimationState& state = view->getFriend(f)->state();
    if (const auto* entry = state.current(0)) names.push_back(entry->animation->name);
    // The current entry comes first, then the queue in playing order; queued returns null past the
    // end, which stops the loop.
    for (std::size_t i = 0; const auto* entry = state.queued(0, i); ++i)
      names.push_back(entry->animation->name);
    return names;
  }

  int playCount(const std::string& file) {
    int count = 0;
    for (const std::string& played : effectFilesPlayed()) count += played == file;
    return count;
  }
  // Time of the first play of the file, or nothing if it was not played. The name is matched with
  // its quotes, so a longer file name that ends in it does not count.
  std::optional<double> playTime(const std::string& file) {
    for (const engine::AudioEvent& event : soundEvents()) {
      if (event.kind == engine::AudioEvent::Effect && event.detail.find("play") == 0 &&
          event.detail.find("\"" + file + "\"") != std::string::npos)
        return event.time;
    }
    return std::nullopt;
  }

  KIDS_EATVIEW* view = nullptr;
  // Track of each friend as the last lift found it; a new lift overwrites all three.
  std::vector<std::string> reacted[3];
};

// ---------------------------------------------------------------------------------------------
// Building

TEST_F(KIDS_EATVIEWTest, BuildsTheTableWithThreeFriendsInTheirSetupPose) {
  build();
  EXPECT_EQ(eventsOf("analytics "),
            std::vector<std::string>{"analytics sendScreen Vellamoor_Eatingview"});
  struct Case {
    Vec2 position;
    float scale;
  };
  const Case friends[] = {{{277, 231}, 0.4f}, {{540, 214}, 0.4f}, {{751, 253}, 0.5f}};
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(view->getFriend(k), nullptr) << k;
    const SkeletonNode* f = view->getFriendNode(k);
    EXPECT_EQ(f->getPosition(), friends[k].position) << k;
    EXPECT_FLOAT_EQ(f->getScaleX(), friends[k].scale) << k;
    EXPECT_EQ(f->getZOrder(), 1);
  }
  EXPECT_EQ(view->getJug()->getPosition(), Vec2(300, 373));
  EXPECT_EQ(view->getDishPancake(3)->getPosition(), Vec2(461, 372));
  EXPECT_FALSE(view->getPancakeSyrup(0)->isVisible());
  EXPECT_EQ(view->getPopcornPiece(9)->getParent(), view->getSnackBowl());
  // The jug in the hand is a sprite of its own, parked while the jug on the table is shown;
  // picking up swaps the two.
  EXPECT_TRUE(ScreenKit::isParked(view->getJugInHand()));
  EXPECT_TRUE(ScreenKit::isParked(view->getPopcornInHand()));
  EXPECT_FLOAT_EQ(view->getJuiceStream(0)->getScaleX(), 0);
  EXPECT_FLOAT_EQ(view->getGlassJuice(1)->getPercentage(), 0);
  EXPECT_EQ(view->getGlassJuice(1)->getParent(), view->getGlass(1));
  EXPECT_FALSE(view->getEatingParticle(0)->isActive());
  EXPECT_EQ(view->getFriend(0)->state().current(0)->animation->name, "idle_stand_iblink");
  for (const engine::testing::LogEntry& entry : logEntries()) {
    if (entry.tag.empty()) ADD_FAILURE() << entry.line;  // analytics writes its own tagged lines
  }
}

TEST_F(KIDS_EATVIEWTest, OpeningLinesPlayInSequence) {
  build();
  advance(8);
  EXPECT_NEAR(*playTime("wow i am so happy to have my friends at my home.mp3"), 0, 0.02);
  EXPECT_NEAR(*playTime("hey my friends are here .mp3"), 3.52, 0.05);
  EXPECT_NEAR(*playTime("let me serve some refreshments .mp3"), 5.40, 0.05);
}

TEST_F(KIDS_EATVIEWTest, SkeletonFilesAreReadOnceForEveryBuild) {
  build();
  const auto data = view->getFriend(0)->skeleton().sharedData();
  auto again = KIDS_EATVIEW::create();
  EXPECT_EQ(again->getFriend(0)->skeleton().sharedData(), data);
  EXPECT_NE(again->getFriend(0), view->getFriend(0));
}

TEST_F(KIDS_EATVIEWTest, TouchesDuringTheFirstSecondsDoNothing) {
  build();
  advance(kOpening - 0.1);
  tap(centreOf(view->getJug()));
  EXPECT_TRUE(view->getJug()->isVisible());
  EXPECT_EQ(playCount("TAP.mp3"), 0);
  advance(0.15);
  press(0, centreOf(view->getJug()));
  EXPECT_FALSE(view->getJug()->isVisible());
  EXPECT_EQ(playCount("TAP.mp3"), 1);
  EXPECT_EQ(playCount("let me pour in the glass .mp3"), 1);
}

TEST_F(KIDS_EATVIEWTest, TheBackKeyLeavesInEveryState) {
  const std::vector<std::function<void()>> states = {
      [] {},                                // opening
      [this] { advance(kOpening + 0.1); },  // idle
      [this] {
        advance(kOpening + 0.1);
        press(0, centreOf(view->getJug()));
      },                        // dragging
      [this] { advance(40); },  // sad
  };
  for (std::size_t i = 0; i < states.size(); ++i) {
    build();
    states[i]();
    // Drops the events of the state just set up, so the one stopall counted below belongs to
    // leaving.
    clearEvents();
    back();
    frames(1);
    EXPECT_TRUE(runningLayer<levelscreen>()) << i;
    EXPECT_EQ(eventsOf("effect stopall").size(), 1u) << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Juice

TEST_F(KIDS_EATVIEWTest, ThreePoursThenTheJugIsEmptyDimmedAndStill) {
  ready();
  // Picture of the jug after pours 1, 2 and 3.
  const char* pictures[] = {"KIDS_EATING_VIEW_Jug-Liquid-2.png",
                            "KIDS_EATING_VIEW_jug-Liquid-3.png", "KIDS_EATING_VIEW_Empty-Jug.png"};
  for (int k = 0; k < 3; ++k) {
    pour(k);
    EXPECT_TRUE(view->isGlassFull(k));
    EXPECT_FLOAT_EQ(view->getGlassJuice(k)->getPercentage(), 100);
    EXPECT_EQ(view->getJugPours(), k + 1);
    EXPECT_EQ(pictureOf(view->getJug()), pictures[k]);
    EXPECT_TRUE(view->getJug()->isVisible());
  }
  EXPECT_TRUE(view->isJugEmpty());
  EXPECT_EQ(view->getJug()->getOpacity(), 150);
  press(0, centreOf(view->getJug()));
  EXPECT_TRUE(view->getJug()->isVisible());  // no longer picked up
  release(0, kNowhere);
}

TEST_F(KIDS_EATVIEWTest, ADrunkGlassIsFilledAgainWhileJuiceIsLeft) {
  ready();
  pour(0);
  drink(0, 2);
  EXPECT_FALSE(view->isGlassFull(0));
  EXPECT_FALSE(view->isDrinksDone());
  // With the 2.2 s in drink this makes 2.7 s: by then the glass is back home and its juice
  // drained, ready for a refill.
  advance(0.5);
  EXPECT_EQ(view->getGlass(0)->getPosition(), Vec2(207, 435));
  EXPECT_FLOAT_EQ(view->getGlassJuice(0)->getPercentage(), 0);
  pour(0);
  EXPECT_TRUE(view->isGlassFull(0));
  EXPECT_EQ(view->getJugPours(), 2);
}

// Being done needs the empty jug and one drink after it: two pours and a drink are not enough, and
// after the third pour a single drink is, though nobody drank from glass 0.
TEST_F(KIDS_EATVIEWTest, JuiceIsDoneAtTheFirstDrinkAfterTheThirdPour) {
  ready();
  pour(0);
  pour(1);
  drink(1, 1);
  EXPECT_FALSE(view->isDrinksDone());
  pour(2);
  drink(2, 0);
  EXPECT_TRUE(view->isDrinksDone());
  EXPECT_TRUE(view->isGlassFull(0));  // the other glass is still full
}

TEST_F(KIDS_EATVIEWTest, AJugLetGoEarlyGoesHome) {
  ready();
  press(0, centreOf(view->getJug()));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(view->getHintLayer(k)->getCircle()->isVisible());
  move(0, {600, 250});
  release(0, {600, 250});
  advance(0.6);
  EXPECT_TRUE(ScreenKit::isParked(view->getJugInHand()));
  EXPECT_TRUE(view->getJug()->isVisible());
  EXPECT_EQ(view->getJugPours(), 0);
  EXPECT_EQ(view->getHintLayer(0)->getCircle()->getOpacity(), 0);
}

// ---------------------------------------------------------------------------------------------
// Any friend, first mouth met

TEST_F(KIDS_EATVIEWTest, EveryServingGoesToTheFriendWhoseMouthItMeets) {
  ready();
  // Friend f takes all three kinds of serving in turn, and reacted[f] holds the latest one, so its
  // front is read before the next serving overwrites it.
  for (int f = 0; f < 3; ++f) {
    pour(f);
    drink(f, f);
    EXPECT_EQ(reacted[f].front(), "Drink") << f;
    eatPopcorn(f);
    EXPECT_EQ(reacted[f].front(), "eating") << f;
    eatPancake(f);
    EXPECT_EQ(reacted[f].front(), "eating") << f;
    for (int other = 0; other < 3; ++other) {
      if (other != f) {
        EXPECT_NE(reacted[other].front(), "eating") << f << other;
      }
    }
  }
  EXPECT_EQ(reacted[2],
            (std::vector<std::string>{"eating", "happy_animation_for_anywhere", "idle_stand"}));
}

TEST_F(KIDS_EATVIEWTest, TheFirstMouthInFriendOrderWins) {
  ready();
  pour(0);
  // A glass stretched over both the first and the second mouth.
  Sprite* glass = view->getGlass(0);
  press(0, centreOf(glass));
  // The glass, centred at x = 412, stands about midway between the mouths at 281 and 544.
  // Stretched after the pick-up it reaches both, so the order in which mouths are tried decides
  // who drinks.
  glass->setScaleX(8);
  move(0, Vec2(412, 525) - Vec2(0, 80));
  frames(1);
  EXPECT_EQ(playing(0), "Drink");
  EXPECT_NE(playing(1), "Drink");
  release(0, kNowhere);
}

TEST_F(KIDS_EATVIEWTest, AServingReactionReplacesTheTrackAndTheNextIdleSequenceEndsIt) {
  ready();
  // ready stops at 7.80 s, so this adds 0.35 s to make 8.15 s. Pour and drink bring the clock to
  // about 14.9 s, still short of friend 1's third sequence at 16 s; the last 1.5 s cross it.
  advance(8.1 - kOpening);  // just after friend 1's second idle sequence started
  pour(0);                  // 4.5 s
  drink(0, 0);              // 2.2 s
  EXPECT_EQ(reacted[0], (std::vector<std::string>{"Drink", "idle_stand_Happy",
                                                  "idle_stand_Happy_Iblink", "idle_stand"}));
  EXPECT_TRUE(view->isExpBusy(0));
  EXPECT_NE(playing(0).find("idle_stand"), std::string::npos);
  advance(1.5);  // 16.1 s: the third sequence (state 1) replaces the reaction
  EXPECT_EQ(track(0).size(), 8u);
  EXPECT_EQ(track(0)[3], "idle_stand_looking_right_side");
}

// ---------------------------------------------------------------------------------------------
// Popcorn

TEST_F(KIDS_EATVIEWTest, TenHandfulsEmptyAndDimTheBowl) {
  ready();
  for (int i = 0; i < 10; ++i) {
    eatPopcorn(i % 3);
    EXPECT_EQ(view->getPopcornEaten(), i + 1);
    // Pieces vanish from the highest index down: the first handful takes piece 9 and the tenth
    // piece 0.
    EXPECT_EQ(view->getPopcornPiece(9 - i)->getOpacity(), 0);
  }
  EXPECT_TRUE(view->isPopcornDone());
  EXPECT_EQ(view->getSnackBowl()->getOpacity(), 150);
  EXPECT_EQ(view->getSnackBowlBack()->getOpacity(), 150);
  const int taps = playCount("TAP.mp3");
  tap(centreOf(view->getSnackBowl()));
  EXPECT_EQ(playCount("TAP.mp3"), taps);
}

TEST_F(KIDS_EATVIEWTest, AHandfulRestartsTheEatingCrumbsTwice) {
  ready();
  eatPopcorn(1);
  EXPECT_EQ(view->getEatingParticle(1)->restarts(), 2);
  EXPECT_EQ(view->getEatingParticle(0)->restarts(), 0);
}

TEST_F(KIDS_EATVIEWTest, TheBowlsTouchRectangleCountsAsTheBowl) {
  ready();
  tap({659, 372});  // inside the rectangle (657, 325, 50 × 50)
  EXPECT_EQ(playCount("aww you wish to have the pop corn .mp3"), 1);
}

// ---------------------------------------------------------------------------------------------
// Pancakes and syrup

TEST_F(KIDS_EATVIEWTest, OnlyTheTopmostUneatenPancakeReacts) {
  ready();
  tap(view->getDishPancake(0)->getPosition() - Vec2(0, 15));  // below the pile: pancake 1 only
  EXPECT_EQ(playCount("TAP.mp3"), 0);
  for (int i = 0; i < 4; ++i) {
    const int p = 3 - i;
    eatPancake(i % 3);
    EXPECT_FALSE(view->getDishPancake(p)->isVisible()) << p;
    if (p > 0) {
      EXPECT_TRUE(view->getDishPancake(p - 1)->isVisible());
    }
  }
  EXPECT_TRUE(view->isPancakesDone());
  EXPECT_EQ(playCount("let me have the pan cake .mp3"), 1);
  // With every pancake eaten a tap on the dish finds none (and does not fail).
  const int taps = playCount("TAP.mp3");
  advance(3);
  tap({461, 372});
  tap({461, 336});
  EXPECT_EQ(playCount("TAP.mp3"), taps);
}

TEST_F(KIDS_EATVIEWTest, SyrupGoesOnTheTopmostPancakeOncePerPancake) {
  ready();
  carry(view->getSyrupBottle(), {0, 70}, kSyrupTarget);
  lift();
  // Opacity doubles as state: 254 goes with a bottle that ignores touches, 255 with one on offer
  // and 150 with one that is used up.
  EXPECT_EQ(view->getSyrupBottle()->getOpacity(), 254);
  advance(3.1);
  EXPECT_TRUE(view->getPancakeSyrup(3)->isVisible());
  EXPECT_EQ(pictureOf(view->getPancakeSyrup(3)), "KIDS_EATING_VIEW_PANSYRUP_2.png");
  EXPECT_EQ(playCount("SYRUP DROP.mp3"), 2);
  tap(centreOf(view->getSyrupBottle()));  // not offered until the pancake is eaten
  EXPECT_EQ(playCount("let me add some souce on it .mp3"), 1);
  EXPECT_EQ(playCount("TAP.mp3"), 1);
  eatPancake(0);
  EXPECT_EQ(view->getSyrupBottle()->getOpacity(), 255);
  advance(1);
  carry(view->getSyrupBottle(), {0, 70}, kSyrupTarget);
  lift();
  advance(3.1);
  EXPECT_TRUE(view->getPancakeSyrup(2)->isVisible());
  EXPECT_EQ(playCount("let me add some souce on it .mp3"), 1);
}

TEST_F(KIDS_EATVIEWTest, TheFourthPancakeDimsTheSyrupBottle) {
  ready();
  serveAllPancakes();
  EXPECT_EQ(view->getSyrupBottle()->getOpacity(), 150);
  tap(centreOf(view->getSyrupBottle()));
  EXPECT_EQ(playCount("let me add some souce on it .mp3"), 0);
}

// ---------------------------------------------------------------------------------------------
// Praise

TEST_F(KIDS_EATVIEWTest, RandomPraiseIsSilentInTwoOfSevenAndBringsTouchesBack) {
  struct Case {
    std::uint32_t value;
    const char* line;
    double unlock;
  };
  // The value counts modulo 7: 9 gives the same line as 2 would, and 13 falls on slot 6, which is
  // silent like 5. unlock is the time in seconds until touches return.
  const Case cases[] = {
      {0, "you can have it i am sure you will love it .mp3", 2.89},
      {1, "i am sure it's gonna be yummy .mp3", 1.98},
      {9, "hmm it's delicious .mp3", 2.16},
      {3, "hope you are having a great time .mp3", 2.06},
      {4, "this 1 for you dear .mp3", 1.59},
      {5, nullptr, 0.3},
      {13, nullptr, 0.3},
  };
  for (const Case& c : cases) {
    // A fresh table for each case, so an unlock still pending from the last praise cannot turn
    // touches on in this one.
    ready();
    context().random().feed({c.value});
    const auto before = effectFilesPlayed().size();
    view->randaprisetion();
    const auto after = effectFilesPlayed();
    ASSERT_EQ(after.size(), before + (c.line ? 1 : 0)) << c.value;
    if (c.line) {
      EXPECT_EQ(after.back(), c.line);
    }
    // Turned off after the call, so the touches seen coming back are the praise's own doing; the
    // two checks bracket the unlock by 0.05 s on either side.
    view->setTouchEnabled(false);
    advance(c.unlock - 0.05);
    EXPECT_FALSE(view->isTouchEnabled()) << c.value;
    advance(0.1);
    EXPECT_TRUE(view->isTouchEnabled()) << c.value;
  }
}

// ---------------------------------------------------------------------------------------------
// Idle expressions and the sad cycle

TEST_F(KIDS_EATVIEWTest, IdleSequencesAlternateEveryEightSecondsAndNineForTheThirdFriend) {
  build();
  EXPECT_EQ(track(0).size(), 8u);
  EXPECT_EQ(track(0)[3], "idle_stand_looking_right_side");
  EXPECT_EQ(track(1).size(), 9u);
  // The state names the sequence to come, not the one playing: after the build friend 1 plays
  // sequence 1 and the state reads 2, and at 8.05 s it plays sequence 2 and the state reads 1.
  EXPECT_EQ(view->getExpState(0), 2);
  advance(8.05);
  EXPECT_EQ(track(0).size(), 7u);  // state 2
  EXPECT_EQ(track(0)[2], "idle_stand_looking_left_side");
  EXPECT_EQ(view->getExpState(0), 1);
  EXPECT_EQ(view->getExpState(2), 2);
  // This is 9.05 s, just past friend 3's interval of 9 s. Its sequence cuts friend 1's track from
  // seven names to three, so the tracks of friends 1 and 2 depend on friend 3 as well.
  advance(1.0);  // friend 3's second sequence takes friends 1 and 2 along
  EXPECT_EQ(track(2), (std::vector<std::string>{
                          "idle_stand", "happy_animation_for_anywhere", "idle_stand",
                          "idle_stand_iblink", "idle_stand_looking_left_side", "idle_stand",
                          "idle_stand_iblink", "happy_animation_for_anywhere", "idle_stand"}));
  EXPECT_EQ(track(0), (std::vector<std::string>{"idle_stand", "idle_stand_iblink",
                                                "idle_stand_looking_left_side"}));
  EXPECT_EQ(track(1), track(0));
}

TEST_F(KIDS_EATVIEWTest, ThirtyFiveIdleSecondsMakeTheFriendsSad) {
  build();
  advance(34.9);
  EXPECT_FALSE(view->isSadMode());
  advance(0.2);
  EXPECT_TRUE(view->isSadMode());
  EXPECT_EQ(track(1).back(), "idle_stand_looking_left_side_Sad");  // friend 2 at once
  EXPECT_NE(track(0).back(), "idle_stand_Sad");
  advance(0.5);
  EXPECT_EQ(track(0).back(), "idle_stand_Sad");
  const auto queuedAt = [&] { return track(1).size(); };
  const std::size_t before = queuedAt();
  // The cycle adds to the queue instead of replacing it, so the track grows; a table left alone
  // stays sad.
  advance(7.0);
  EXPECT_GT(queuedAt(), before);  // appended every 7 s
  advance(30);
  EXPECT_TRUE(view->isSadMode());
}

TEST_F(KIDS_EATVIEWTest, ATouchEndsTheSadCycleAndActsNormally) {
  build();
  advance(36);
  ASSERT_TRUE(view->isSadMode());
  press(0, centreOf(view->getJug()));
  EXPECT_FALSE(view->isSadMode());
  EXPECT_FALSE(view->getJug()->isVisible());  // picked up by the same touch
  // The sad cycle runs as actions on the friends' nodes. Stopping them keeps its later steps from
  // queueing more sad animations, which the 20 s wait below confirms.
  for (int f = 0; f < 3; ++f) EXPECT_EQ(view->getFriendNode(f)->numberOfRunningActions(), 0u);
  release(0, kNowhere);
  advance(20);
  for (int f = 0; f < 3; ++f) {
    for (const std::string& name : track(f)) EXPECT_EQ(name.find("Sad"), std::string::npos);
  }
  advance(15.1);  // 35 s after the touch ended
  EXPECT_TRUE(view->isSadMode());
}

// Three requests compete: the pour's touch end would make the friends sad about 30.4 s after the
// serving, the serving sets 30 s, and the lift 1 s later would set 36 s. The checks at 29.9 s and
// 30.1 s show that the serving's time holds.
TEST_F(KIDS_EATVIEWTest, AServingPutsTheSadTimerThirtySecondsAhead) {
  ready();
  pour(0);  // touch end: 35 s after it
  quietPraise();
  carry(view->getGlass(0), {0, 80}, kMouths[0]);
  const double served = context().time();
  advance(1);
  lift();  // its request does not move the pending time
  advance(30 - (context().time() - served) - 0.1);
  EXPECT_FALSE(view->isSadMode());
  advance(0.2);
  EXPECT_TRUE(view->isSadMode());
}

// ---------------------------------------------------------------------------------------------
// Completion

TEST_F(KIDS_EATVIEWTest, NothingEndsWhileAPartIsOpen) {
  ready();
  serveAllJuice();
  serveAllPopcorn();
  // The pancakes are untouched, so even a direct completion check must do nothing; 4 s is longer
  // than the 3 s a finished table takes to leave.
  view->levelCMPT();
  advance(4);
  EXPECT_FALSE(view->isFinished());
  EXPECT_TRUE(runningLayer<KIDS_EATVIEW>());
}

TEST_F(KIDS_EATVIEWTest, TheLastServingEndsWithTheBurstThenTheClosingLines) {
  ready();
  serveAllPopcorn();
  serveAllJuice();
  eatPancake(0);
  eatPancake(1);
  eatPancake(2);
  clearEvents();
  const double t0 = context().time();
  eatPancake(2);  // 1.2 s; completion 1.1 s after the serving
  advance(0.5);
  ASSERT_TRUE(view->isFinished());
  const auto effects = eventsOf("effect ");
  const auto at = [&](const std::string& text) {
    for (std::size_t i = 0; i < effects.size(); ++i)
      if (effects[i].find(text) != std::string::npos) return int(i);
    return -1;
  };
  EXPECT_GE(at("stopall"), 0);
  EXPECT_GT(at("i am very happy to have you over here .mp3"), at("stopall"));
  EXPECT_GE(*playTime("i am very happy to have you over here .mp3"), t0);
  // About 4 s after the serving and 2.9 s after completion: the thank-you line has been spoken,
  // but the table has not yet left for the hub, which happens at 3 s.
  advance(2.3);
  EXPECT_GE(at("stopall"), 0);
  const auto later = eventsOf("effect ");
  EXPECT_EQ(std::count(later.begin(), later.end(), std::string("effect stopall")), 1);
  EXPECT_TRUE(std::any_of(later.begin(), later.end(), [](const std::string& e) {
    return e.find("thank you for coming .mp3") != std::string::npos;
  }));
}

TEST_F(KIDS_EATVIEWTest, TouchesStayOffAtCompletionAndTheGameReturnsToTheHub) {
  ready();
  serveAllPopcorn();
  serveAllPancakes();
  for (int k = 0; k < 3; ++k) pour(k);
  // Spelled out instead of calling drink, which would feed the silent praise with its 0.3 s
  // unlock. Here the unlock falls 4.39 s after the serving and is checked at 4.5 s; leaving falls
  // at 5.1 s and is checked at 5.2 s.
  context().random().feed({0});  // the longest praise: touches back 2.89 s after it
  carry(view->getGlass(0), {0, 80}, kMouths[0]);
  lift();
  advance(2.2);
  ASSERT_TRUE(view->isFinished());
  EXPECT_FALSE(view->isTouchEnabled());
  advance(2.3);  // past the praise's unlock (1.5 + 2.89 s after the serving)
  EXPECT_FALSE(view->isTouchEnabled());
  EXPECT_TRUE(runningLayer<KIDS_EATVIEW>());
  advance(0.7);  // 3 s after completion (2.1 s after the serving)
  EXPECT_TRUE(runningLayer<levelscreen>());
}

TEST_F(KIDS_EATVIEWTest, TouchEndsWriteThePositionLog) {
  ready();
  clearLog();
  tap({300.4f, 120.6f});
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(44, '='));
  // Positions are rounded to whole units: 300.4 gives 300 and 120.6 gives 121.
  EXPECT_EQ(lines[1], "ccp(POSX*300,POSY*121)");
  EXPECT_EQ(lines[2], lines[0]);
}

}  // namespace
