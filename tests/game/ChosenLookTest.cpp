/*
 * Checks how a table of rows turns the chosen numbers into sprites on a layer. Each test sets the
 * shared choice variables or leaves them reset, builds a bare layer from the same three rows, and
 * reads back the member pointers the rows filled. Two of the rows hang on one variable in opposite
 * ways, so a single choice swaps the lips for the bare lid.
 */
#include <gtest/gtest.h>

#include "ChosenLook.h"
#include "EngineTest.h"
#include "GameState.h"
#include "ScreenProbe.h"

namespace {

using ChosenLook::Absent;
using ChosenLook::Shown;
using ScreenKit::Scale;

struct Girl : engine::Layer {
  engine::Sprite* hair = nullptr;
  engine::Sprite* lips = nullptr;
  engine::Sprite* bareLid = nullptr;
};

// clang-format off
const ChosenLook::Row<Girl> kGirl[] = {
    {{&Girl::hair, "makeUpHair10.png", {500, 458}, Scale::Screen, 3}, "makeUpHair%d.png", &hair_var},
    {{&Girl::lips, "makeUp_Lips1.png", {500, 412}, Scale::Screen, 1}, "makeUp_Lips%d.png", &lips_var, Shown::WhenChosen},
    {{&Girl::bareLid, "makeUp_L_Eye_Less.png", {426, 507}, Scale::Screen, 2}, nullptr, &lips_var, Shown::WhenNone},
};
// clang-format on

class ChosenLookTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override { resetGameState(); }
  void TearDown() override {
    resetGameState();
    EngineTest::TearDown();
  }
  Girl girl;
};

TEST_F(ChosenLookTest, NothingChosenShowsThePlainPicturesAndHidesTheChosenParts) {
  ChosenLook::build(girl, kGirl, Absent::Hidden);
  EXPECT_EQ(screenprobe::pictureOf(girl.hair), "makeUpHair10.png");
  EXPECT_FALSE(girl.lips->isVisible());
  EXPECT_EQ(screenprobe::pictureOf(girl.lips), "makeUp_Lips1.png");
  EXPECT_TRUE(girl.bareLid->isVisible());
}

TEST_F(ChosenLookTest, AChoiceShowsItsPictureAndHidesWhatItCovers) {
  hair_var = 4;
  lips_var = 7;
  ChosenLook::build(girl, kGirl, Absent::Hidden);
  // The 4 fills the row's %d pattern in place of the plain makeUpHair10.png.
  EXPECT_EQ(screenprobe::pictureOf(girl.hair), "makeUpHair4.png");
  EXPECT_TRUE(girl.lips->isVisible());
  EXPECT_EQ(screenprobe::pictureOf(girl.lips), "makeUp_Lips7.png");
  EXPECT_FALSE(girl.bareLid->isVisible());
}

TEST_F(ChosenLookTest, PartsThatAreNotThereCanBeLeftUnbuilt) {
  ChosenLook::build(girl, kGirl, Absent::NotBuilt);
  EXPECT_EQ(girl.lips, nullptr);
  ASSERT_NE(girl.bareLid, nullptr);
  // Hair and bare lid are the two children; the unchosen lips row adds none.
  EXPECT_EQ(girl.getChildren().size(), 2u);
}

}  // namespace
