/*
 * Drives the dress-up screen with taps, finger moves and passing time, then checks its sprites,
 * sounds, bursts and the globals it leaves behind. build makes the view from the globals as they
 * stand, so a test sets ratio, makeup or outfit choices first. A button opens its category's panel
 * and the items rise; a tap on an item then puts on, swaps or takes off the worn sprite of that
 * number and sets off a reaction. Some of this state outlives the view, which is why tests build a
 * second time or run the main screen in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CharacterScreenTest.h"
#include "GameState.h"
#include "GameTest.h"
#include "ScreenKit.h"
#include "ScreenProbe.h"
#include "SettingPanel.h"
#include "core/Image.h"
#include "dressup_view.h"
#include "mainscreen.h"
#include "scene/MenuItem.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

namespace {

using engine::Sprite;
using engine::Vec2;
using screenprobe::onScreen;
using screenprobe::pictureOf;
using C = dressup_view::Category;

// Categories count from 0 and buttons from 1, so Shoes, category 5, is opened by button 6.
class dressup_viewTest : public CharacterScreenTest<dressup_view> {
 protected:
  // Opens the category by its button; its items rise in 1.5 s.
  void openCategory(C c) override { tap(onScreen(view->getButton(c + 1))); }
};

// ---------------------------------------------------------------------------------------------
// Building

TEST_F(dressup_viewTest, BuildsTheSceneInItsOrder) {
  ScaleingRatio = 0.82f;
  // Set on purpose, so that the check after build shows that building the screen clears it.
  isMakeUp = true;
  build();
  EXPECT_FALSE(isMakeUp);
  EXPECT_TRUE(view->isTouchEnabled());
  EXPECT_FLOAT_EQ(view->getScaleX(), 0.82f);
  EXPECT_FLOAT_EQ(view->getBackground()->getScaleX(), 1.3f);
  for (int k = 1; k <= dressup_view::kCategoryCount; ++k) {
    // Each button stands 80 below the one before: the first at 680, the seventh at 680 - 480 =
    // 200.
    EXPECT_EQ(view->getButton(k)->getPosition(), Vec2(944, 680.0f - 80.0f * float(k - 1)));
    EXPECT_EQ(pictureOf(view->getButton(k)), "dressup_" + std::to_string(k) + "_ButtonOFF.png");
    // Only the first category's panel is visible at the start.
    EXPECT_EQ(view->getItemPanel(C(k - 1))->isVisible(), k == 1) << k;
  }
  EXPECT_EQ(view->getItemPanel(C::Hair)->getPosition(), Vec2(736, 170));
  EXPECT_EQ(view->getItemPanel(C::Bag)->getPosition(), Vec2(736, 160));
  EXPECT_EQ(view->getItem(C::Hair, 1)->getTag(), 1001);
  // An item sits in a holder with a fixed place in the list, so the slide-in changes only the
  // item's own offset from it.
  EXPECT_EQ(view->getItem(C::Hair, 1)->getParent()->getPosition(), Vec2(70, 930));
  EXPECT_EQ(view->getItem(C::Dress, 9)->getParent()->getPosition(), Vec2(70, 50));
  EXPECT_EQ(view->getItem(C::Shoes, 1)->getParent()->getPosition(), Vec2(70, 1040));
  EXPECT_EQ(view->getItem(C::Hair, 10), nullptr);
  EXPECT_EQ(view->getItem(C::Hair, 4)->getPositionY(), -1093.0f);
  // Hair 10 has no item in the list, as the null above shows; it is the plain look, worn when
  // nothing was chosen.
  EXPECT_EQ(view->wornShown(C::Hair), 10);
  EXPECT_EQ(view->wornShown(C::Dress), 8);
  EXPECT_EQ(view->wornShown(C::Bag), 0);
  EXPECT_EQ(view->getWorn(C::Hair, 5)->getPosition(), Vec2(99, 93));
  EXPECT_EQ(view->getWorn(C::HairBand, 7)->getPosition(), Vec2(16, 163));
  // Worn pieces hang on the body or the face, so their positions are in the units of that parent.
  EXPECT_EQ(view->getWorn(C::Shoes, 2)->getParent(), view->getBody());
  EXPECT_EQ(view->getWorn(C::EarRings, 2)->getParent(), view->getFace());
  EXPECT_EQ(view->getWorn(C::Dress, 10), nullptr);

  advance(0.55);
  EXPECT_EQ(audio().lastEffectFile(), "i need to hurry up i am getting very late.mp3");
  advance(1.0);
  // After 1.55 s in all the rise is over, and the item has come from -1093 to rest at 0 in its
  // holder.
  EXPECT_EQ(view->getItem(C::Hair, 4)->getPositionY(), 0.0f);
  // Brings the total to 3.55 s. The opening line was heard by 0.55 s, so its 2.98 s are over by
  // 3.53 s at the latest.
  advance(2.0);
  EXPECT_TRUE(audio().effectsPlaying().empty());  // the line is cut after 2.98 s
  EXPECT_EQ(eventsOf("analytics "),
            std::vector<std::string>{"analytics sendScreen Vellamoor_Dressupview"});
  if (hostAvailable()) {
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"host mainScreenFalse"});
  }
}

TEST_F(dressup_viewTest, TheFaceWearsTheMakeupChosenBefore) {
  // The choices of the makeup screen are kept in globals, and each number picks the picture: 3
  // gives Phase4_Lence3.png, for both eyes. They must be set before build.
  lance_var = 3;
  eyeLesh_var = 2;
  eyeShadow_var = 4;
  blusher_var = 5;
  lips_var = 6;
  build();
  EXPECT_EQ(pictureOf(view->getEyeLeft()), "Phase4_Lence3.png");
  EXPECT_EQ(pictureOf(view->getEyeRight()), "Phase4_Lence3.png");
  EXPECT_EQ(view->getEyeLeft()->getParent(), view->getFace());
  EXPECT_EQ(pictureOf(view->getLashes()), "Phase4_EyeLesh2.png");
  // Chosen lashes take the place of the plain ones, which are then not built at all.
  EXPECT_EQ(view->getPlainLashLeft(), nullptr);
  EXPECT_EQ(pictureOf(view->getEyeShadow()), "Phase4_eyeShadow4.png");
  EXPECT_EQ(pictureOf(view->getBlusher()), "Phase4_Blusher5.png");
  EXPECT_EQ(pictureOf(view->getLips()), "Phase4_Lips6.png");
  EXPECT_EQ(view->getLips()->getPosition(), Vec2(102, 38));
}

TEST_F(dressup_viewTest, WithoutMakeupThePlainLashesAndNoMakeupSprites) {
  build();
  EXPECT_EQ(pictureOf(view->getEyeLeft()), "dressup_L_Eye_Ball.png");
  EXPECT_EQ(pictureOf(view->getEyeRight()), "dressup_R_Eye_Ball.png");
  EXPECT_EQ(pictureOf(view->getPlainLashLeft()), "dressup_L_Eye_Lash.png");
  // Makeup that was not chosen has no sprite, so these getters return null and callers must check
  // for it.
  EXPECT_EQ(view->getLashes(), nullptr);
  EXPECT_EQ(view->getEyeShadow(), nullptr);
  EXPECT_EQ(view->getBlusher(), nullptr);
  EXPECT_EQ(view->getLips(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Categories

TEST_F(dressup_viewTest, TwoButtonsWithinTwoSecondsGiveOnePromptAndBothSwitch) {
  build();
  openCategory(C::Shoes);
  EXPECT_EQ(pictureOf(view->getButton(6)), "dressup_6_ButtonON.png");
  // One second is inside the two-second gap between prompts, so the bag opens and its tap sounds,
  // but its spoken prompt is dropped.
  advance(1.0);
  openCategory(C::Bag);
  EXPECT_EQ(playCount("TAP.mp3"), 2);
  EXPECT_EQ(playCount("let me wear my foot wear now .mp3"), 1);
  EXPECT_EQ(playCount("time to take a trendy hand bag .mp3"), 0);
  EXPECT_EQ(pictureOf(view->getButton(6)), "dressup_6_ButtonOFF.png");
  EXPECT_EQ(pictureOf(view->getButton(7)), "dressup_7_ButtonON.png");
  EXPECT_TRUE(view->getItemPanel(C::Bag)->isVisible());
  EXPECT_FALSE(view->getItemPanel(C::Shoes)->isVisible());
}

TEST_F(dressup_viewTest, TheOpenCategoryAgainReplaysTheSlideInAndRewindsTheList) {
  build();
  openCategory(C::Dress);
  // Lets the 1.5 s rise finish, so that the second opening has items at rest to send back down.
  advance(1.6);
  // Scrolls the list away from its start; without this the rewind could not be seen.
  view->getItemPanel(C::Dress)->setContentOffset({0.0f, -300.0f});
  openCategory(C::Dress);
  EXPECT_EQ(view->getItemPanel(C::Dress)->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(view->getItem(C::Dress, 2)->getPositionY(), -1129.0f);
  advance(0.5);
  // The item waits before it rises: half a second in it has not moved, and by 1.55 s it is at
  // rest.
  EXPECT_EQ(view->getItem(C::Dress, 2)->getPositionY(), -1129.0f);
  advance(1.05);
  EXPECT_EQ(view->getItem(C::Dress, 2)->getPositionY(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Items

struct TakeOffCase {
  const char* name;
  C category;
  int item;
  int plain;  // worn after taking it off; 0 for none
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const TakeOffCase& c, std::ostream* os) { *os << c.name; }

class dressup_viewTakeOff : public dressup_viewTest,
                            public ::testing::WithParamInterface<TakeOffCase> {};

TEST_P(dressup_viewTakeOff, TheSameItemAgainLeavesThePlainLook) {
  const TakeOffCase& c = GetParam();
  build();
  openAndTap(c.category, c.item);
  EXPECT_EQ(view->wornShown(c.category), c.item);
  EXPECT_EQ(view->getLastApplied(c.category), c.item);
  EXPECT_GE(burstsOnLayer(), 1);
  // Kept from before the second tap, because taking an item off must not add a burst.
  const int bursts = burstsOnLayer();
  tapItem(c.category, c.item);
  EXPECT_EQ(view->wornShown(c.category), c.plain);
  EXPECT_EQ(view->getLastApplied(c.category), 0);
  EXPECT_EQ(burstsOnLayer(), bursts);
  // The category stays marked as used even though its item has been taken off again.
  EXPECT_TRUE(view->getReactions().isUsed(c.category));
}

// Hair and Dress fall back to a plain piece, 10 and 8, while Bag and Necklace fall back to
// nothing. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Outfit, dressup_viewTakeOff,
                         ::testing::Values(TakeOffCase{"Hair", C::Hair, 3, 10},
                                           TakeOffCase{"Dress", C::Dress, 2, 8},
                                           TakeOffCase{"Bag", C::Bag, 5, 0},
                                           TakeOffCase{"Necklace", C::Necklace, 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(dressup_viewTest, ARestoredItemIsPutOnAgainByItsFirstTap) {
  bag_var = 4;
  build();
  EXPECT_EQ(view->wornShown(C::Bag), 4);
  // The bag shows from the restored global, but this view has not applied it yet, so the first tap
  // counts as putting it on and only the second takes it off.
  openAndTap(C::Bag, 4);
  EXPECT_EQ(view->getLastApplied(C::Bag), 4);
  EXPECT_EQ(burstsOnLayer(), 1);
  EXPECT_EQ(view->getReactions().getCompleteParticle()->getPosition(), Vec2(332, 385));
  tapItem(C::Bag, 4);
  EXPECT_EQ(view->wornShown(C::Bag), 0);
  EXPECT_EQ(bag_var, 0);
}

TEST_F(dressup_viewTest, AnotherItemReplacesTheWornOne) {
  build();
  openAndTap(C::Shoes, 2);
  tapItem(C::Shoes, 7);
  EXPECT_EQ(view->wornShown(C::Shoes), 7);
  // A piece that is not worn is hidden by a scale of 0.
  EXPECT_EQ(view->getWorn(C::Shoes, 2)->getScaleX(), 0.0f);
  EXPECT_EQ(shose_var, 7);
}

TEST_F(dressup_viewTest, EarRingsGoBehindTheHairOnceChosenAndBurstOnBothEars) {
  build();
  EXPECT_EQ(view->getWorn(C::EarRings, 1)->getZOrder(), 3);
  openAndTap(C::EarRings, 1);
  // Choosing one pair moves all ten from order 3 to 1, so a later change of pair is behind the
  // hair too.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(view->getWorn(C::EarRings, n)->getZOrder(), 1) << n;
  // One burst for each ear; the getter below gives one of them, drawn at 0.3 of its size.
  EXPECT_EQ(burstsOnLayer(), 2);
  const engine::Node* burst = view->getReactions().getCompleteParticle();
  EXPECT_EQ(burst->getPosition(), Vec2(385, 581));
  EXPECT_FLOAT_EQ(burst->getScaleX(), 0.3f);
}

// The accessory's tap sounds before the reaction, so a praise line that starts cuts it.
TEST_F(dressup_viewTest, TheHairAccessoryTapComesBeforeThePraise) {
  build();
  advance(3.6);  // past the opening line
  openCategory(C::HairBand);
  advance(2.1);
  // Drops the sounds of opening the category, so that the list below holds only those of the item
  // tap.
  audio().clearEvents();
  // Fixes the random pick, which makes the praise line known beforehand.
  context().random().feed({5});  // "awesome .mp3"
  tapItem(C::HairBand, 2);
  std::vector<std::string> played = effectFilesPlayed();
  EXPECT_EQ(played, (std::vector<std::string>{"TAP.mp3", "awesome .mp3"}));
  audio().clearEvents();
  tapItem(C::HairBand, 3);  // within 4 s: no praise, the tap stays
  EXPECT_EQ(effectFilesPlayed(), std::vector<std::string>{"TAP.mp3"});
  EXPECT_EQ(view->getReactions().getCompleteParticle()->getScaleX(), 1.0f);
}

TEST_F(dressup_viewTest, AllSevenCategoriesFinishOnceUntilTheMainScreenIsBuilt) {
  build();
  for (int c = 0; c < dressup_view::kCategoryCount; ++c) {
    openAndTap(C(c), 2);
    // This holds after the seventh category as well: the finish does not come with the tap but is
    // seen after the next frame.
    EXPECT_FALSE(logContains("setting btn open")) << c;
  }
  frames(1);
  EXPECT_EQ(playCount("i am so exited to meet my friends now .mp3"), 1);
  EXPECT_TRUE(isdressupresetsettingpanal);
  EXPECT_FALSE(isresetsettingpanal);
  EXPECT_TRUE(view->getSettingPanel()->isOpen());
  // An eighth choice, made after the finish, must not start the closing line again.
  tapItem(C::Bag, 3);
  advance(1.0);
  EXPECT_EQ(playCount("i am so exited to meet my friends now .mp3"), 1);

  // The new view starts afresh, but the global flag is still set from the first visit, so using
  // all seven categories again stays silent.
  build();  // a revisit
  for (int c = 0; c < dressup_view::kCategoryCount; ++c) openAndTap(C(c), 4);
  advance(0.5);
  EXPECT_EQ(playCount("i am so exited to meet my friends now .mp3"), 1);

  // Building the main screen clears the flag, after which a full round may finish a second time.
  runScene(mainscreen::scene());
  EXPECT_FALSE(isdressupresetsettingpanal);
  build();
  for (int c = 0; c < dressup_view::kCategoryCount; ++c) openAndTap(C(c), 5);
  frames(1);
  EXPECT_EQ(playCount("i am so exited to meet my friends now .mp3"), 2);
}

// ---------------------------------------------------------------------------------------------
// Eyes

// The eyes are children of the face and follow touch moves in GL coordinates, k = 0.0085.
TEST_F(dressup_viewTest, TheEyesFollowTheFingerInFaceUnits) {
  // A ratio other than 1 shows that the squeeze does not enter into the eye movement.
  ScaleingRatio = 0.8f;
  build();
  const Vec2 home = view->getEyeRight()->getPosition();
  EXPECT_EQ(home, Vec2(144, 84));
  press(0, {300, 300});
  move(0, {612, 334});
  // The finger is 100 right of and 100 below the point (512, 434), so the eye moves by 100 ×
  // 0.0085 = 0.85 each way, from (144, 84) to (144.85, 83.15).
  const Vec2 expected = home + Vec2(100, -100) * 0.0085f;
  EXPECT_NEAR(view->getEyeRight()->getPositionX(), expected.x, 1e-4);
  EXPECT_NEAR(view->getEyeRight()->getPositionY(), expected.y, 1e-4);
  release(0, {612, 334});
  EXPECT_EQ(view->getEyeRight()->getPosition(), home);
  EXPECT_TRUE(logContains("ccp(POSX*612,POSY*334)"));
}

// ---------------------------------------------------------------------------------------------
// The squeeze

using screenprobe::SqueezeCase;

class dressup_viewSqueeze : public dressup_viewTest,
                            public ::testing::WithParamInterface<SqueezeCase> {};

// The frame at each device size is the unsqueezed frame shrunk about the centre column.
TEST_P(dressup_viewSqueeze, TheLayerIsDrawnSqueezedAndCentred) {
  const SqueezeCase& c = GetParam();
  ASSERT_TRUE(boot("en", c.pixels));
  build();
  // Gives the items time to finish rising, so that neither picture catches them on their way.
  advance(2.0);
  const engine::Image squeezed = entry().frame();
  // Undoes the squeeze on the same view, without building again, to get the picture to compare
  // with.
  view->setScaleX(1.0f);
  const engine::Image plain = entry().frame();
  EXPECT_GT(screenprobe::squeezedShare(squeezed, plain, c.ratio), 0.9);
  // The counter-check: compared at ratio 1 the two pictures must agree clearly less, otherwise the
  // match above would prove nothing about the squeeze.
  EXPECT_LT(screenprobe::squeezedShare(squeezed, plain, 1.0f), 0.8);
  screenprobe::saveShot(squeezed, std::string("dressup-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Devices, dressup_viewSqueeze, ::testing::ValuesIn(screenprobe::kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
