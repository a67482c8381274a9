/*
 * Exercises the language popup through real taps and back keys, opened from either the main screen
 * or the level screen. Each test runs a scene, waits for its animations, taps the language button
 * and then compares the log of sounds, settings, analytics and host calls, along with the globals
 * the screens share. The log is compared as a whole list in most places, so the order of the calls
 * counts too.
 */
#include <gtest/gtest.h>

#include "GameState.h"
#include "GameTest.h"
#include "LanguageSelection.h"
#include "levelscreen.h"
#include "mainscreen.h"
#include "platform/SettingsStore.h"

namespace {

using gametest::GameTest;

// Both screens have their language button at this point, so the two open helpers share it.
constexpr engine::Vec2 kMainLanguageButton{63, 703};

class LanguageSelectionTest : public GameTest {
 protected:
  // The popup opened from the main screen, every animation over.
  LanguageSelection* openFromMainScreen() {
    runScene(mainscreen::scene());
    advance(2.4);
    tap(kMainLanguageButton);
    // Drops the log of building the screen and opening the popup, so a test sees only what its own
    // taps cause.
    clearEvents();
    return lang;
  }
  // The level screen keeps its popup in Multi_Lang_Level, while the main screen uses lang.
  LanguageSelection* openFromLevelScreen() {
    runScene(levelscreen::scene());
    advance(2.5);
    tap(kMainLanguageButton);
    clearEvents();
    return Multi_Lang_Level;
  }
  void tapItem(const engine::Node* item) { tap(LanguageSelection::screenPointOf(item)); }
};

TEST_F(LanguageSelectionTest, BuildingTellsTheHostAndReports) {
  runScene(mainscreen::scene());
  advance(2.4);
  clearEvents();
  tap(kMainLanguageButton);
  const std::vector<std::string> expected = {"effect play 2 \"other buttonNW.mp3\"",
                                             "analytics sendScreen Vellamoor_LanguageSelcetion",
                                             "host hideMore", "host mainScreenFalse"};
  EXPECT_EQ(events(), expected);
  ASSERT_NE(lang, nullptr);
  EXPECT_TRUE(isMultiLanguagePopupOpen);
  EXPECT_EQ(lang->getZOrder(), LanguageSelection::kPopupZ);
  EXPECT_EQ(lang->getPositionX(), 0.0f);
  EXPECT_TRUE(lang->isTouchEnabled());
}

TEST_F(LanguageSelectionTest, ButtonsSitOnTheirGrid) {
  LanguageSelection* popup = openFromMainScreen();
  ASSERT_NE(popup, nullptr);
  // Ids run left to right and then down, four to a row: id 5 is row 1, column 1, at (440, 393).
  // The last row holds only three.
  const engine::Vec2 expected[] = {{269, 594}, {440, 594}, {605, 594}, {765, 594},
                                   {269, 393}, {440, 393}, {605, 393}, {765, 393},
                                   {269, 201}, {440, 201}, {605, 201}};
  for (int id = 0; id < 11; ++id) {
    SCOPED_TRACE(id);
    engine::MenuItemImage* item = popup->getLanguageItem(id);
    EXPECT_EQ(item->getTag(), id);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.6f);
    const engine::Vec2 at = LanguageSelection::screenPointOf(item);
    EXPECT_NEAR(at.x, expected[id].x, 0.01f);
    EXPECT_NEAR(at.y, expected[id].y, 0.01f);
  }
  // These tags lie far above the language ids 0 to 10, so a tag alone tells which kind of item it
  // is.
  EXPECT_EQ(popup->getCloseItem()->getTag(), 1001);
  EXPECT_EQ(popup->getShadeItem()->getTag(), 1000);
  const engine::Vec2 close = LanguageSelection::screenPointOf(popup->getCloseItem());
  EXPECT_NEAR(close.x, 880, 0.01f);
  EXPECT_NEAR(close.y, 691, 0.01f);
}

TEST_F(LanguageSelectionTest, CloseOnTheMainScreenAsksForTheHomePopup) {
  LanguageSelection* popup = openFromMainScreen();
  tapItem(popup->getCloseItem());
  // The opening tap already played effect 2, so the closing tap plays effect 3.
  const std::vector<std::string> expected = {"effect play 3 \"other buttonNW.mp3\"",
                                             "host showMore", "host mainScreenTrue"};
  EXPECT_EQ(events(), expected);
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  EXPECT_EQ(popup->getPosition(), LanguageSelection::kClosedPosition);
  // Closing moves the popup away but leaves it a child of the main screen, which is why the
  // pointer can still be read here.
  EXPECT_EQ(popup->getParent(), runningLayer<mainscreen>());
}

TEST_F(LanguageSelectionTest, CloseOnTheLevelScreenDoesNotAskForTheHomePopup) {
  LanguageSelection* popup = openFromLevelScreen();
  ASSERT_NE(popup, nullptr);
  tapItem(popup->getCloseItem());
  // Unlike on the main screen, mainScreenTrue must be absent.
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"host showMore"});
  EXPECT_FALSE(isMultiLanguagePopupOpen);
}

TEST_F(LanguageSelectionTest, ClosedPopupLetsTouchesThroughAgain) {
  LanguageSelection* popup = openFromMainScreen();
  tapItem(popup->getCloseItem());
  clearEvents();
  tap({728, 242});  // the music switch
  // The same tap leaves Music at 1 while the popup is open, so the change to 0 shows that the
  // shade no longer takes it.
  EXPECT_EQ(Music, 0);
}

TEST_F(LanguageSelectionTest, PickingALanguageStoresItAndRebuildsTheMainScreen) {
  LanguageSelection* popup = openFromMainScreen();
  tapItem(popup->getLanguageItem(3));
  EXPECT_EQ(LanguageID, 3);
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  // The new main screen is built at once and runs from the next frame.
  const std::vector<std::string> expected = {"effect play 3 \"other buttonNW.mp3\"",
                                             "settings IsLocalAppLanguage true",
                                             "settings MyMultiLanguageID 3",
                                             "host call_multilang 3",
                                             "analytics sendScreen Vellamoor_MainScreen",
                                             "host mainScreenTrue",
                                             "host showMore",
                                             "host ClearCache",
                                             "host call_multilang 3"};
  EXPECT_EQ(events(), expected);
  // A second store on the same directory shows that the values were written out and not just held
  // in memory.
  engine::SettingsStore reread(writableDirectory());
  EXPECT_TRUE(reread.getBoolForKey("IsLocalAppLanguage"));
  EXPECT_EQ(reread.getIntegerForKey("MyMultiLanguageID"), 3);
  // Taken before the frame step, because the old scene is still the running one until then.
  engine::Scene* before = runningScene();
  frames(1);
  EXPECT_NE(runningScene(), before);
  EXPECT_EQ(runningLayerName(), "mainscreen");
  EXPECT_EQ(LanguageID, 3);
  EXPECT_EQ(eventsOf("host call_multilang").back(), "host call_multilang 3");
}

TEST_F(LanguageSelectionTest, PickingTheCurrentLanguageStillRebuilds) {
  LanguageSelection* popup = openFromMainScreen();
  tapItem(popup->getLanguageItem(10));
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
  // Two settings lines, one for each key. The single main screen report belongs to the rebuild, as
  // that of the first build was cleared on opening.
  EXPECT_EQ(eventsOf("settings").size(), 2u);
  EXPECT_EQ(eventsOf("analytics sendScreen Vellamoor_MainScreen").size(), 1u);
}

TEST_F(LanguageSelectionTest, PickingFromTheLevelScreenLandsOnTheMainScreen) {
  LanguageSelection* popup = openFromLevelScreen();
  tapItem(popup->getLanguageItem(1));
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
  EXPECT_EQ(LanguageID, 1);
}

TEST_F(LanguageSelectionTest, ShadeSwallowsTouches) {
  openFromMainScreen();
  tap({728, 242});  // the music switch under the shade
  tap({529, 340});  // play under the shade
  tap({10, 10});
  EXPECT_EQ(Music, 1);
  EXPECT_TRUE(events().empty());
  // Gives a scene change started by the tap on play time to show itself.
  advance(1.5);
  EXPECT_EQ(runningLayerName(), "mainscreen");
  EXPECT_TRUE(isMultiLanguagePopupOpen);
}

TEST_F(LanguageSelectionTest, BackKeyOnTheLevelScreenClosesOnlyThePopup) {
  openFromLevelScreen();
  back();
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  // The back key also resets the global pointer, so the popup must not be reached through it
  // afterwards.
  EXPECT_EQ(Multi_Lang_Level, nullptr);
  EXPECT_EQ(hostCalls(), std::vector<std::string>{"host showMore"});
  // A scene change takes effect on the next frame, so without this step a wrong one would go
  // unnoticed.
  frames(1);
  EXPECT_EQ(runningLayerName(), "levelscreen");
  back();
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

TEST_F(LanguageSelectionTest, OpeningAgainAfterCloseMakesANewPopup) {
  LanguageSelection* first = openFromMainScreen();
  tapItem(first->getCloseItem());
  tap(kMainLanguageButton);
  ASSERT_NE(lang, nullptr);
  // The closed popup stays attached to the main screen and keeps its address in use, so a
  // different pointer does mean a new object.
  EXPECT_NE(lang, first);
  EXPECT_TRUE(isMultiLanguagePopupOpen);
}

}  // namespace
