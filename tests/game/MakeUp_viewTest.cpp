/*
 * Drives the make-up screen with simulated touches and stepped time, then checks its sprites,
 * sounds, log lines and the shared outfit variables. Tests that need an earlier choice or a
 * squeeze set the globals before building, because the layer picks them up while it is built.
 * Interaction tests then let the screen settle, open a category through its picture and tap items
 * in the risen panel. Random draws are fed in beforehand where the outcome has to be known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CharacterScreenTest.h"
#include "GameState.h"
#include "GameTest.h"
#include "MakeUp_view.h"
#include "ScreenKit.h"
#include "ScreenProbe.h"
#include "SettingPanel.h"
#include "core/Image.h"
#include "levelscreen.h"
#include "render/Screenshot.h"
#include "scene/LayerColor.h"
#include "scene/MenuItem.h"
#include "scene/MenuItemImage.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using C = MakeUp_view::Category;

using screenprobe::onScreen;
using screenprobe::pictureOf;

// Adds to the shared character-screen fixture what is special to this screen: how long it needs to
// settle and how a category is reached through the paged strip.
class MakeUp_viewTest : public CharacterScreenTest<MakeUp_view> {
 protected:
  // Built, touches on and the strip in place.
  MakeUp_view* buildAndSettle() {
    // The build-order test finds touches on and the strip home 0.55 s after building, so 0.6 s
    // leaves a small margin. The first panel's items may still be rising when this returns.
    build();
    advance(0.6);
    return view;
  }
  // A design point of the layer, tapped where the squeeze shows it.
  void tapLayer(Vec2 layerPoint) { tap(view->convertToWorldSpace(layerPoint)); }

  // Turns the strip to the category's page and taps its picture; the items rise in 1.5 s.
  void openCategory(C c) override {
    // Two categories share a page, and integer division pairs them: c = 4 and c = 5 both give page
    // 3. Pictures are numbered from 1, hence the c + 1 further down.
    const int wanted = c / 2 + 1;
    // One tap turns one page and switches touches off for a moment. The 0.25 s wait gets them back
    // on; without it the next tap would find the layer deaf and the page would not move.
    while (view->getPage() < wanted) {
      tap(onScreen(view->getNextButton()));
      advance(0.25);
    }
    while (view->getPage() > wanted) {
      tap(onScreen(view->getPrevButton()));
      advance(0.25);
    }
    const Sprite* thumb = view->getThumb(c + 1);
    tapLayer(ScreenKit::design(thumb->getPositionX(), thumb->getPositionY()));
  }
};

// ---------------------------------------------------------------------------------------------
// Building

TEST_F(MakeUp_viewTest, BuildsTheSceneInItsOrder) {
  // Must be set before build(), since the layer takes its horizontal scale from it then.
  ScaleingRatio = 0.8f;
  build();
  EXPECT_TRUE(isMakeUp);
  // Touches stay off while the strip slides in, so a tap in the first half second cannot reach a
  // picture that is still moving.
  EXPECT_FALSE(view->isTouchEnabled());
  EXPECT_FLOAT_EQ(view->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(view->getBackground()->getScaleX(), 1.3f);
  // The strip starts 4096 units to the left, four page widths of 1024, and ends at 0, which is
  // page 1.
  EXPECT_EQ(view->getCategoryStrip()->getPositionX(), -4096.0f);
  // On page 1 there is nothing to go back to, so the previous arrow is moved away from the screen
  // instead of being hidden.
  EXPECT_TRUE(ScreenKit::isParked(view->getPrevButton()));
  EXPECT_EQ(view->getNextButton()->getPosition(), Vec2(850, 240));
  for (int c = 0; c < MakeUp_view::kCategoryCount; ++c)
    EXPECT_EQ(view->getItemPanel(C(c))->isVisible(), c == C::Hair) << c;
  // Items wait below their resting place at y = 0 and climb to it; the check after the last
  // advance sees them arrive.
  EXPECT_EQ(view->getItem(C::Hair, 1)->getPositionY(), -1093.0f);
  EXPECT_EQ(view->getItem(C::Hair, 1)->getParent()->getPosition(), Vec2(100, 50));
  EXPECT_EQ(view->getItem(C::Lenses, 1)->getParent()->getPosition(), Vec2(100, 1085));
  EXPECT_EQ(view->getItem(C::Necklace, 10)->getParent()->getPosition(), Vec2(100, 50));
  // Hair has nine items while lips have ten: picture 10 of the hair is the plain hair shown when
  // nothing is chosen.
  EXPECT_EQ(view->getItem(C::Hair, 10), nullptr);
  EXPECT_EQ(view->getItem(C::Lips, 10)->getTag(), 10);

  advance(0.55);
  EXPECT_TRUE(view->isTouchEnabled());
  EXPECT_EQ(view->getCategoryStrip()->getPositionX(), 0.0f);
  EXPECT_EQ(audio().lastEffectFile(), "aww i 'll be late i need to get ready.mp3");
  // Brings the time since building to 1.55 s, just past the 1.5 s rise.
  advance(1.0);
  EXPECT_EQ(view->getItem(C::Hair, 1)->getPositionY(), 0.0f);
  EXPECT_EQ(eventsOf("analytics "),
            std::vector<std::string>{"analytics sendScreen Vellamoor_MakeupView"});
}

TEST_F(MakeUp_viewTest, TheOpeningLineIsCutAfterItsSlot) {
  build();
  // The line starts 0.5 s after building and holds a slot of 3.52 s, so at 4.07 s the sound must
  // have been stopped, even if its file runs longer.
  advance(0.5 + 3.52 + 0.05);
  EXPECT_TRUE(audio().effectsPlaying().empty());
}

TEST_F(MakeUp_viewTest, BackDuringTheOpeningLineSilencesItAndLeaves) {
  build();
  advance(1.0);
  // Makes sure the line really is playing; otherwise the silence checked below would prove
  // nothing.
  ASSERT_FALSE(audio().effectsPlaying().empty());
  back();
  // The change of screen takes effect in the next frame, not inside back().
  frames(1);
  EXPECT_TRUE(audio().effectsPlaying().empty());
  EXPECT_EQ(runningLayerName(), "levelscreen");
}

// One saved choice and the picture it must lead to. The variable is held by pointer and the sprite
// by member function pointer, so a single test body serves every slot.
struct RestoreCase {
  const char* name;
  int* variable;
  int value;
  Sprite* (MakeUp_view::*sprite)() const;
  const char* picture;  // "" when the sprite is hidden
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

// Runs the restore check once per table row on a freshly built screen.
class MakeUp_viewRestore : public MakeUp_viewTest,
                           public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(MakeUp_viewRestore, TheGirlShowsTheSharedChoice) {
  // The value has to be in the global before build(), because restoring happens during building
  // and not on a later change.
  const RestoreCase& c = GetParam();
  *c.variable = c.value;
  build();
  const Sprite* sprite = (view->*c.sprite)();
  // An empty picture name means the slot must be hidden. The name is compared only for visible
  // sprites, since a hidden one may hold any picture.
  EXPECT_EQ(sprite->isVisible(), *c.picture != '\0');
  if (sprite->isVisible()) {
    EXPECT_EQ(pictureOf(sprite), c.picture);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outfit, MakeUp_viewRestore, ::testing::Values(
    RestoreCase{"PlainHair", &hair_var, 0, &MakeUp_view::getHair, "makeUpHair10.png"},
    RestoreCase{"Hair", &hair_var, 4, &MakeUp_view::getHair, "makeUpHair4.png"},
    RestoreCase{"PlainEyes", &lance_var, 0, &MakeUp_view::getEyeRight, "makeUpEye_Ball.png"},
    RestoreCase{"Lenses", &lance_var, 7, &MakeUp_view::getEyeLeft, "makeUp_Lence7.png"},
    RestoreCase{"BareLids", &eyeLesh_var, 0, &MakeUp_view::getBareLidLeft, "makeUp_L_Eye_Less.png"},
    RestoreCase{"LashesHideLids", &eyeLesh_var, 2, &MakeUp_view::getBareLidRight, ""},
    RestoreCase{"NoLashes", &eyeLesh_var, 0, &MakeUp_view::getLashes, ""},
    RestoreCase{"Lashes", &eyeLesh_var, 2, &MakeUp_view::getLashes, "makeUp_EyeLash2.png"},
    RestoreCase{"NoShadow", &eyeShadow_var, 0, &MakeUp_view::getEyeShadow, ""},
    RestoreCase{"Shadow", &eyeShadow_var, 5, &MakeUp_view::getEyeShadow, "makeUp_EyeShadow5.png"},
    RestoreCase{"Blusher", &blusher_var, 9, &MakeUp_view::getBlusher, "makeUp_Blusher9.png"},
    RestoreCase{"Lips", &lips_var, 1, &MakeUp_view::getLips, "makeUp_Lips1.png"},
    RestoreCase{"EarRings", &earRing_var, 10, &MakeUp_view::getEarRings, "makeUp_EarRing10.png"},
    RestoreCase{"NoNecklace", &nackLess_var, 0, &MakeUp_view::getNecklace, ""},
    RestoreCase{"Necklace", &nackLess_var, 3, &MakeUp_view::getNecklace, "makeUp_NeckLess3.png"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Every picture of a slot has the slot's first picture's size, so a swap keeps the girl whole.
TEST_F(MakeUp_viewTest, EveryPictureOfASlotHasTheSizeOfItsFirst) {
  // Each row pairs a name pattern with the picture that sets the size. Hair and lenses are
  // measured against the plain hair and the plain eye ball, because those are what a removed item
  // falls back to.
  const char* slots[][2] = {{"makeUpHair%d.png", "makeUpHair10.png"},
                            {"makeUp_Lence%d.png", "makeUpEye_Ball.png"},
                            {"makeUp_EyeLash%d.png", "makeUp_EyeLash1.png"},
                            {"makeUp_EyeShadow%d.png", "makeUp_EyeShadow1.png"},
                            {"makeUp_Blusher%d.png", "makeUp_Blusher1.png"},
                            {"makeUp_Lips%d.png", "makeUp_Lips1.png"},
                            {"makeUp_EarRing%d.png", "makeUp_EarRing1.png"},
                            {"makeUp_NeckLess%d.png", "makeUp_NeckLess1.png"}};
  for (const auto& slot : slots) {
    const engine::Size first = Sprite::create(slot[1])->getContentSize();
    // Guards the loop below: a reference of size zero would match ten pictures that failed to load
    // just as well.
    ASSERT_GT(first.width, 0.0f) << slot[1];
    // All ten numbers are tried for hair too; there number 10 is the reference itself and matches
    // trivially.
    for (int n = 1; n <= 10; ++n) {
      char name[64];
      std::snprintf(name, sizeof name, slot[0], n);
      EXPECT_EQ(Sprite::create(name)->getContentSize(), first) << name;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Categories

TEST_F(MakeUp_viewTest, APictureOpensItsCategoryAtTouchEndWhereverItEnds) {
  buildAndSettle();
  const Sprite* thumb = view->getThumb(2);
  // Only a press so far: the picture is armed, but the hair panel must stay up until the finger
  // lifts.
  press(0, view->convertToWorldSpace(thumb->getPosition()));
  EXPECT_EQ(view->getArmedCategory(), 2);
  EXPECT_TRUE(view->getItemPanel(C::Hair)->isVisible());
  // The finger lifts far from the picture. What was armed at touch start decides, not the place of
  // the release.
  release(0, {100, 700});
  EXPECT_TRUE(view->getItemPanel(C::Lenses)->isVisible());
  EXPECT_FALSE(view->getItemPanel(C::Hair)->isVisible());
  // The newly opened panel starts its items below the screen again, so they rise on opening and
  // not only after building.
  EXPECT_EQ(view->getItem(C::Lenses, 3)->getPositionY(), -1140.0f);
  EXPECT_EQ(playCount("i wish to change the eye lances .mp3"), 1);
  advance(1.55);
  EXPECT_EQ(view->getItem(C::Lenses, 3)->getPositionY(), 0.0f);
}

TEST_F(MakeUp_viewTest, TwoCategoriesWithinTwoSecondsGiveOnePromptAndTwoTaps) {
  buildAndSettle();
  // Hair and lenses both lie on page 1, so no arrow is tapped and the two TAP sounds below come
  // from the pictures alone.
  openCategory(C::Hair);
  advance(1.0);
  openCategory(C::Lenses);
  EXPECT_EQ(playCount("TAP.mp3"), 2);
  EXPECT_EQ(playCount("time to do some hair style .mp3"), 1);
  // The second prompt is dropped, not queued, while its panel still opens.
  EXPECT_EQ(playCount("i wish to change the eye lances .mp3"), 0);
  EXPECT_TRUE(view->getItemPanel(C::Lenses)->isVisible());
  // 1.0 + 1.1 = 2.1 s have passed since the first prompt but only 1.1 s since the lenses were
  // opened. The prompt that follows shows that a dropped one does not restart the two seconds.
  advance(1.1);
  openCategory(C::Hair);
  EXPECT_EQ(playCount("time to do some hair style .mp3"), 2);
}

TEST_F(MakeUp_viewTest, ThePageArrowsTurnTheStripAndLockTouchesBriefly) {
  buildAndSettle();
  tap(onScreen(view->getNextButton()));
  EXPECT_EQ(view->getPage(), 2);
  // Read right after the tap, before any time passes, to catch the lock that the 0.25 s wait then
  // ends.
  EXPECT_FALSE(view->isTouchEnabled());
  EXPECT_EQ(view->getPrevButton()->getPosition(), Vec2(150, 240));
  advance(0.25);
  EXPECT_TRUE(view->isTouchEnabled());
  // Page p rests at -1024 * (p - 1), so page 2 is at -1024 and page 4, the last, at -3072.
  EXPECT_EQ(view->getCategoryStrip()->getPositionX(), -1024.0f);
  for (int expected : {3, 4}) {
    tap(onScreen(view->getNextButton()));
    advance(0.25);
    EXPECT_EQ(view->getPage(), expected);
  }
  // The last page parks the next arrow far outside the design area, as page 1 does with the
  // previous one.
  EXPECT_EQ(view->getNextButton()->getPosition(), Vec2(2000, 20000));
  EXPECT_EQ(view->getCategoryStrip()->getPositionX(), -3072.0f);
  for (int expected : {3, 2, 1}) {
    tap(onScreen(view->getPrevButton()));
    advance(0.25);
    EXPECT_EQ(view->getPage(), expected);
  }
  EXPECT_TRUE(ScreenKit::isParked(view->getPrevButton()));
  EXPECT_EQ(view->getNextButton()->getPosition(), Vec2(850, 240));
}

// The next arrow overlaps picture 4 on page 2: the touch turns the page and arms picture 4.
TEST_F(MakeUp_viewTest, ATouchOnTheNextArrowIsAlsoTestedAgainstTheNewPage) {
  buildAndSettle();
  // A point inside both the arrow and picture 4. The two asserts keep the test meaningful if
  // either of them is ever moved.
  const Vec2 overlap{815, 230};
  ASSERT_TRUE(ScreenKit::hits(view->getNextButton(), overlap));
  ASSERT_TRUE(ScreenKit::hits(view->getThumb(4), overlap));
  // One press does two things in order: the arrow turns the page, then the same point is tested
  // against the pictures of the new page. Testing the pictures first would have used page 1 and
  // armed nothing here.
  press(0, view->convertToWorldSpace(overlap));
  EXPECT_EQ(view->getPage(), 2);
  EXPECT_EQ(view->getArmedCategory(), 4);
  // Gives the turning strip and its touch lock time to finish before the finger lifts.
  advance(0.3);
  release(0, view->convertToWorldSpace(overlap));
  EXPECT_TRUE(view->getItemPanel(C::Shadow)->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Items and reactions

TEST_F(MakeUp_viewTest, TheSameItemTwicePutsItOnWithAReactionThenTakesItOff) {
  buildAndSettle();
  advance(4.0);                     // the opening line is over
  // The draws are used in order, praise first and then sparkle, and count from 0: 2 picks praise 3
  // and 3 picks "SPARKLE 4.mp3".
  context().random().feed({2, 3});  // praise 3, sparkle 4
  openAndTap(C::Hair, 3);
  EXPECT_EQ(pictureOf(view->getHair()), "makeUpHair3.png");
  EXPECT_EQ(hair_var, 3);
  EXPECT_EQ(view->getLastApplied(C::Hair), 3);
  EXPECT_EQ(burstsOnLayer(), 1);
  EXPECT_EQ(view->getReactions().getCompleteParticle()->getPosition(), Vec2(501, 638));
  // The tap sound is the latest one, so the praise was started before it; the sparkle comes a
  // moment later and is heard only after the 0.15 s step.
  EXPECT_EQ(audio().lastEffectFile(), "TAP.mp3");
  EXPECT_EQ(playCount("wow i loved it .mp3"), 1);
  EXPECT_TRUE(logContains("val is 3"));
  EXPECT_TRUE(logContains("set object 1"));
  advance(0.15);
  EXPECT_EQ(playCount("SPARKLE 4.mp3"), 1);

  tapItem(C::Hair, 3);
  // Hair cannot simply be hidden when it is taken off, so the slot goes back to the plain picture
  // while the shared variable returns to 0.
  EXPECT_EQ(pictureOf(view->getHair()), "makeUpHair10.png");
  EXPECT_EQ(hair_var, 0);
  EXPECT_EQ(view->getLastApplied(C::Hair), 0);
  // Still the burst from putting the item on; taking it off adds none.
  EXPECT_EQ(burstsOnLayer(), 1);
  EXPECT_TRUE(logContains("set object 0"));
  // A category stays counted as used after its item is removed, which matters for reaching the
  // finish.
  EXPECT_TRUE(view->getReactions().isUsed(C::Hair));
  EXPECT_EQ(pictureOf(view->getHair()).empty(), false);
}

// The toggle compares with the item last applied in this visit, not with the shared variable. A
// restored item therefore starts as not applied, and its first tap puts it on with a burst instead
// of removing it.
TEST_F(MakeUp_viewTest, ARestoredItemIsPutOnAgainByItsFirstTap) {
  lips_var = 4;
  buildAndSettle();
  openAndTap(C::Lips, 4);
  EXPECT_EQ(view->getLastApplied(C::Lips), 4);
  EXPECT_EQ(burstsOnLayer(), 1);
  EXPECT_TRUE(view->getLips()->isVisible());
  tapItem(C::Lips, 4);
  EXPECT_FALSE(view->getLips()->isVisible());
  EXPECT_EQ(lips_var, 0);
}

TEST_F(MakeUp_viewTest, AnotherItemReplacesTheWornOneAndLashesCoverTheBareLids) {
  buildAndSettle();
  openAndTap(C::Lashes, 8);
  EXPECT_TRUE(view->getLashes()->isVisible());
  EXPECT_FALSE(view->getBareLidLeft()->isVisible());
  EXPECT_FALSE(view->getBareLidRight()->isVisible());
  // A different item swaps the picture directly; only a repeat of the same number, as in the next
  // tap, takes the lashes off and brings the lids back.
  tapItem(C::Lashes, 9);
  EXPECT_EQ(pictureOf(view->getLashes()), "makeUp_EyeLash9.png");
  EXPECT_EQ(eyeLesh_var, 9);
  tapItem(C::Lashes, 9);
  EXPECT_FALSE(view->getLashes()->isVisible());
  EXPECT_TRUE(view->getBareLidLeft()->isVisible());
}

TEST_F(MakeUp_viewTest, LensesOffRestoresTheEyeBalls) {
  buildAndSettle();
  openAndTap(C::Lenses, 6);
  EXPECT_EQ(pictureOf(view->getEyeLeft()), "makeUp_Lence6.png");
  EXPECT_EQ(pictureOf(view->getEyeRight()), "makeUp_Lence6.png");
  EXPECT_EQ(burstsOnLayer(), 2);  // one on each eye
  tapItem(C::Lenses, 6);
  EXPECT_EQ(pictureOf(view->getEyeLeft()), "makeUpEye_Ball.png");
  EXPECT_EQ(pictureOf(view->getEyeRight()), "makeUpEye_Ball.png");
  // Checks the size as well as the name, since a swapped texture that kept the lens's size would
  // stretch or crop the eye ball.
  EXPECT_EQ(view->getEyeLeft()->getContentSize(),
            Sprite::create("makeUpEye_Ball.png")->getContentSize());
}

TEST_F(MakeUp_viewTest, TwoItemsWithinFourSecondsGetTwoBurstsButOnePraise) {
  buildAndSettle();
  // The opening line has to be over, or it could hold back the praise that is counted here.
  advance(4.0);
  openCategory(C::Blusher);
  advance(1.6);
  // Both records are emptied after the category has opened, so its tap and prompt are not counted
  // among the item sounds.
  clearEvents();
  audio().clearEvents();
  tapItem(C::Blusher, 7);
  advance(1.0);
  tapItem(C::Blusher, 8);
  // The sparkle follows its tap after a short delay, so the second one needs this step to be
  // heard.
  advance(0.2);
  EXPECT_EQ(burstsOnLayer(), 2);
  const auto played = effectFilesPlayed();
  // rfind with start position 0 matches only at the beginning, so this counts names that start
  // with "SPARKLE ".
  EXPECT_EQ(std::count_if(played.begin(), played.end(),
                          [](const std::string& f) { return f.rfind("SPARKLE ", 0) == 0; }),
            2);
  EXPECT_EQ(view->getReactions().getPraiseBusy(), 1);
  int praises = 0;
  // Whatever is neither the tap nor a sparkle is taken to be praise, so any praise file counts
  // without listing them.
  for (const std::string& f : played) praises += f != "TAP.mp3" && f.rfind("SPARKLE ", 0) != 0;
  EXPECT_EQ(praises, 1);
  // 1.0 + 0.2 + 3.0 = 4.2 s after the first item, just past the four seconds in which praise is
  // held back.
  advance(3.0);
  EXPECT_EQ(view->getReactions().getPraiseBusy(), 0);
}

TEST_F(MakeUp_viewTest, FinishedBurstsLeaveTheLayer) {
  buildAndSettle();
  openAndTap(C::EarRings, 2);
  EXPECT_EQ(burstsOnLayer(), 2);
  advance(3.0);
  EXPECT_EQ(burstsOnLayer(), 0);
  EXPECT_EQ(view->getReactions().burstCount(), 0u);
  // The pointer to the latest burst is cleared along with the burst, so nobody can reach a removed
  // node through it.
  EXPECT_EQ(view->getReactions().getCompleteParticle(), nullptr);
}

// The finish belongs to the shared state, not to one screen: once it has been given, neither
// further items nor a complete second visit may repeat it.
TEST_F(MakeUp_viewTest, AllEightCategoriesFinishOncePerVisitAndNotOnARevisit) {
  buildAndSettle();
  for (int c = 0; c < MakeUp_view::kCategoryCount; ++c) {
    openAndTap(C(c), 1);
    // Holds even after the eighth category, because the finish is noticed by a per-frame watcher
    // and not inside the tap.
    EXPECT_FALSE(logContains("setting btn open")) << c;
  }
  frames(1);  // the watcher speaks in the frame after the last missing category
  EXPECT_EQ(playCount("aha my make up is don .mp3"), 1);
  EXPECT_TRUE(isresetsettingpanal);
  EXPECT_TRUE(view->getReactions().isFinishOpened());
  EXPECT_TRUE(view->getSettingPanel()->isOpen());
  const float s = ScreenKit::baseScale();
  // The home button grows in steps: 0.9 of its base scale at half a second, the full scale at one
  // second.
  advance(0.5);
  EXPECT_NEAR(view->getSettingPanel()->getHomeButton()->getScaleX(), 0.9f * s, 1e-3);
  advance(0.5);
  EXPECT_NEAR(view->getSettingPanel()->getHomeButton()->getScaleX(), s, 1e-3);
  tapItem(C::Necklace, 2);
  advance(1.0);
  EXPECT_EQ(playCount("aha my make up is don .mp3"), 1);

  // Leaves and builds a second screen in the same game session, so the shared flags survive while
  // the reactions start anew.
  back();
  frames(2);
  build();
  advance(0.6);
  // Necklace 2 is still worn from the first visit, yet this tap counts as putting it on, because
  // nothing has been applied in the new visit.
  for (int c = 0; c < MakeUp_view::kCategoryCount; ++c) openAndTap(C(c), 2);
  advance(1.0);
  EXPECT_EQ(playCount("aha my make up is don .mp3"), 1);
  EXPECT_FALSE(view->getReactions().isFinishOpened());
}

// ---------------------------------------------------------------------------------------------
// Eyes

TEST_F(MakeUp_viewTest, TheEyesFollowTheFingerAndAStillFingerKeepsTheOffset) {
  buildAndSettle();
  const Vec2 home = view->getEyeLeft()->getPosition();
  press(0, view->convertToWorldSpace({512, 434}));
  move(0, view->convertToWorldSpace({712, 334}));
  // The offset is the finger's distance from (512, 434) times 0.0165: (200, -100) gives (3.3,
  // -1.65).
  const Vec2 expected = home + Vec2(200, -100) * 0.0165f;
  EXPECT_NEAR(view->getEyeLeft()->getPositionX(), expected.x, 1e-3);
  EXPECT_NEAR(view->getEyeLeft()->getPositionY(), expected.y, 1e-3);
  advance(10.0);  // no glance while the finger is down
  EXPECT_NEAR(view->getEyeLeft()->getPositionX(), expected.x, 1e-3);
  release(0, view->convertToWorldSpace({712, 334}));
  EXPECT_EQ(view->getEyeLeft()->getPosition(), home);
  context().random().feed({3});  // both to the right
  // The eight seconds count from the release after a moved touch. At 7.9 s the eyes are still at
  // home; 0.35 s later the glance has reached its full 5 units.
  advance(7.9);
  EXPECT_EQ(view->getEyeLeft()->getPosition(), home);
  advance(0.35);
  EXPECT_NEAR(view->getEyeLeft()->getPositionX(), home.x + 5.0f, 1e-3);
  EXPECT_NEAR(view->getEyeRight()->getPositionX(), view->getReactions().getEyeRightHome().x + 5.0f,
              1e-3);
  // The glance does not last: the eyes are back at exactly their home position without any touch.
  advance(1.3);
  EXPECT_EQ(view->getEyeLeft()->getPosition(), home);
}

TEST_F(MakeUp_viewTest, ATouchWithoutMoveKeepsTheGlanceTimersPhase) {
  build();  // the glance timer starts with the girl
  advance(5.0);
  // A tap with no movement must not restart the timer. 5.0 + 2.9 = 7.9 s is still quiet and 8.25 s
  // shows the glance; a restarted timer would have waited until 13 s.
  tapLayer({300, 600});
  context().random().feed({0});  // up and towards the nose
  const Vec2 home = view->getEyeLeft()->getPosition();
  advance(2.9);
  EXPECT_EQ(view->getEyeLeft()->getPosition(), home);
  advance(0.35);  // the glance came 8 s after building
  EXPECT_NEAR(view->getEyeLeft()->getPositionY(), home.y + 5.0f, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// The squeeze

TEST_F(MakeUp_viewTest, TouchesAndEyesWorkInTheSqueezedLayersSpace) {
  ScaleingRatio = 0.8f;
  buildAndSettle();
  const Vec2 screen = onScreen(view->getThumb(2));
  // The squeeze works about the centre column: 734 lies 222 right of it, 222 * 0.8 = 177.6, so the
  // picture appears at x = 689.6.
  EXPECT_NEAR(screen.x, 512.0f + (734.0f - 512.0f) * 0.8f, 1e-3);
  tap(screen);
  EXPECT_TRUE(view->getItemPanel(C::Lenses)->isVisible());
  const Vec2 home = view->getEyeLeft()->getPosition();
  press(0, {512, 434});
  move(0, {512 + 80, 434});  // 100 layer units right of the centre
  // 80 screen units divided by 0.8 are 100 layer units, giving a shift of 1.65. Using the screen
  // distance directly would give 1.32.
  EXPECT_NEAR(view->getEyeLeft()->getPositionX(), home.x + 100.0f * 0.0165f, 1e-3);
  release(0, {512 + 80, 434});
  advance(1.6);
  tapItem(C::Lenses, 9);
  EXPECT_EQ(lance_var, 9);
}

using screenprobe::SqueezeCase;

// Repeats the drawing check for each device in the shared table, with its pixel size and expected
// ratio.
class MakeUp_viewSqueeze : public MakeUp_viewTest,
                           public ::testing::WithParamInterface<SqueezeCase> {};

// The frame at each device size is the unsqueezed frame shrunk about the centre column.
TEST_P(MakeUp_viewSqueeze, TheLayerIsDrawnSqueezedAndCentred) {
  const SqueezeCase& c = GetParam();
  // Starts the game again at the device's size, which sets ScaleingRatio; the layer must therefore
  // be built afterwards.
  ASSERT_TRUE(boot("en", c.pixels));
  EXPECT_FLOAT_EQ(ScaleingRatio, c.ratio);
  build();
  advance(2.0);
  const engine::Image squeezed = entry().frame();
  // Undoes the squeeze on the same layer without letting time pass, so the two frames differ in
  // the scale and not in the animation.
  view->setScaleX(1.0f);
  const engine::Image plain = entry().frame();
  ASSERT_EQ(squeezed.width, int(c.pixels.width));
  EXPECT_GT(screenprobe::squeezedShare(squeezed, plain, c.ratio), 0.9);
  // The counter-check: compared as if nothing were squeezed, the frames must agree clearly less,
  // which shows that the measure can tell the two apart.
  EXPECT_LT(screenprobe::squeezedShare(squeezed, plain, 1.0f), 0.8);
  screenprobe::saveShot(squeezed, std::string("makeup-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Devices, MakeUp_viewSqueeze, ::testing::ValuesIn(screenprobe::kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
