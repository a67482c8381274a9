/*
 * Checks the two reset functions and the layout factors, which all work on global game variables.
 * These are shared by the whole process, so a test first resets them or overwrites them before it
 * looks at a result. The full reset brings back start values, several of which are not zero, while
 * the outfit reset clears a smaller group and must leave the rest alone.
 */
#include <gtest/gtest.h>

#include "GameState.h"

namespace {

TEST(GameStateTest, ResetRestoresEveryInitialValue) {
  // Each value assigned here differs from the one the reset gives, otherwise a variable that the
  // reset skipped could go unnoticed.
  My_ScreenSize = {1, 2};
  ScaleingRatio = ScalePixels = 0;
  Music = LanguageID = Which_Phase = 7;
  isMultiLanguagePopupOpen = isMakeUp = CanMoveSticker = true;
  hair_var = lips_var = 3;
  islevelsettingpanal = isdressupresetsettingpanal = true;
  nailShap_var = hand_var = bg_var = whichNail = isNailPaint = isTatooApply = 4;
  arryPostion[1][0] = arryPostion[9][9] = 1;
  arryScale[4] = arryScale[9] = 9;
  arryRotation[5] = 1;
  Which_Page = pageno = 5;

  resetGameState();

  EXPECT_EQ(My_ScreenSize, engine::Size(1024, 768));
  EXPECT_EQ(ScaleingRatio, 1.0f);
  EXPECT_EQ(ScalePixels, 100.0f);
  EXPECT_EQ(Music, 1);
  EXPECT_EQ(LanguageID, 13);
  EXPECT_EQ(Which_Phase, 0);
  EXPECT_FALSE(isMultiLanguagePopupOpen || isMakeUp || CanMoveSticker);
  EXPECT_EQ(lang, nullptr);
  EXPECT_EQ(Multi_Lang_Level, nullptr);
  EXPECT_EQ(hair_var + lips_var, 0);
  EXPECT_FALSE(islevelsettingpanal || isdressupresetsettingpanal);
  EXPECT_EQ(nailShap_var, 1);
  EXPECT_EQ(hand_var + bg_var + whichNail + isNailPaint + isTatooApply, 0);
  EXPECT_EQ(Which_Page, 1);
  EXPECT_EQ(pageno, 1);
}

TEST(GameStateTest, NailTablesHoldTheFingerLayout) {
  resetGameState();
  const int positions[6][2] = {{0, 0}, {434, 686}, {347, 707}, {272, 691}, {185, 594}, {558, 491}};
  const float scales[6] = {0, 0.22f, 0.22f, 0.22f, 0.2f, 0.22f};
  const int rotations[6] = {0, 5, 0, 0, -8, 30};
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      // Only rows 0 to 5 and columns 0 and 1 hold positions: [1][0] must be 434, while [1][2] and
      // [6][0] must be 0.
      const int expected = (i < 6 && j < 2) ? positions[i][j] : 0;
      EXPECT_EQ(arryPostion[i][j], expected) << i << "," << j;
    }
    EXPECT_EQ(arryScale[i], i < 6 ? scales[i] : 0.0f) << i;
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(arryRotation[i], rotations[i]) << i;
}

TEST(GameStateTest, ResetOutfitClearsOnlyOutfitAndPanelFlags) {
  resetGameState();
  hair_var = hairBand_var = earRing_var = nackLess_var = dress_var = shose_var = bag_var = 2;
  lance_var = eyeShadow_var = eyeLesh_var = blusher_var = lips_var = 2;
  islevelsettingpanal = isresetsettingpanal = isdressuplevelsettingpanal = true;
  isdressupresetsettingpanal = true;
  // Neither 0 nor the 1 of a full reset, so finding 3 afterwards shows that the outfit reset did
  // not touch it.
  nailShap_var = 3;
  resetOutfitState();
  EXPECT_EQ(hair_var + hairBand_var + earRing_var + nackLess_var + dress_var + shose_var + bag_var +
                lance_var + eyeShadow_var + eyeLesh_var + blusher_var + lips_var,
            0);
  EXPECT_FALSE(islevelsettingpanal || isresetsettingpanal || isdressuplevelsettingpanal ||
               isdressupresetsettingpanal);
  EXPECT_EQ(nailShap_var, 3);
}

TEST(GameStateTest, LayoutFactorsFollowTheScreenSizeAtEveryUse) {
  resetGameState();
  EXPECT_EQ(POSX(), 1.0f);
  EXPECT_EQ(POSY(), 1.0f);
  EXPECT_EQ(BaseScale(), 1.0f);
  // 2048 / 1024 gives 2 and 384 / 768 gives 0.5; the base scale is their mean, (2 + 0.5) / 2 =
  // 1.25. These values are exact in binary, so they can be compared with EXPECT_EQ.
  My_ScreenSize = {2048, 384};
  EXPECT_EQ(POSX(), 2.0f);
  EXPECT_EQ(POSY(), 0.5f);
  EXPECT_EQ(BaseScale(), 1.25f);
  // Puts the screen size back for tests that run later in the same process.
  resetGameState();
}

}  // namespace
