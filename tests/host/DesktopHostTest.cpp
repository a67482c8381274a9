// The desktop host's behaviour, driven by the game's calls over JNI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "GoogleAnalytics.h"
#include "HostTestSupport.h"
#include "demoClass.h"
#include "input/TouchDispatcher.h"

namespace {

using hosttest::desktopHostFlag;

// Both flags are raised and then lowered, which shows a change in each direction and leaves them
// down at the end.
TEST(DesktopHostTest, TracksTheMoreGamesButtonAndTheHomeScreenPopup) {
  demoClass::ZorPromotion_ShowMoreButton();
  demoClass::ZorPromotion_ShowHomeScreenPopup(true);
  EXPECT_TRUE(desktopHostFlag("isMoreButtonShown"));
  EXPECT_TRUE(desktopHostFlag("isHomeScreenPopupShown"));
  demoClass::ZorPromotion_HideMoreButton();
  demoClass::ZorPromotion_ShowHomeScreenPopup(false);
  EXPECT_FALSE(desktopHostFlag("isMoreButtonShown"));
  EXPECT_FALSE(desktopHostFlag("isHomeScreenPopupShown"));
}

// The list is compared whole, so the host must hold no screens when this test starts.
TEST(DesktopHostTest, KeepsTheAnalyticsScreensInOrder) {
  GoogleAnalytics::sendScreen("Vellamoor_MainScreen");
  GoogleAnalytics::sendScreen("Vellamoor_LevelScreen");
  const std::vector<std::string> expected = {"Vellamoor_MainScreen", "Vellamoor_LevelScreen"};
  EXPECT_EQ(hosttest::desktopHostStrings("screens"), expected);
}

TEST(DesktopHostTest, BackKeyOnTheMainScreenAsksToLeave) {
  // Nothing here lowers the flag again, so this check needs a host on which ExitGame has not run
  // yet.
  EXPECT_FALSE(desktopHostFlag("isExitRequested"));
  demoClass::ExitGame();
  EXPECT_TRUE(desktopHostFlag("isExitRequested"));
}

using DesktopHostEngineTest = engine::testing::EngineTest;

// The call goes out to Java and has to come back into the running engine, so the host's own flag
// and the touch dispatcher are checked separately. The fixture supplies the context that receives
// the switch; without one there would be no dispatcher to look at.
TEST_F(DesktopHostEngineTest, MultiTouchSwitchReachesTheEngine) {
  EXPECT_FALSE(context().touchDispatcher().isMultipleTouchEnabled());
  demoClass::setMultiTouchOn(true);
  EXPECT_TRUE(desktopHostFlag("isMultiTouchEnabled"));
  EXPECT_TRUE(context().touchDispatcher().isMultipleTouchEnabled());
  demoClass::setMultiTouchOn(false);
  EXPECT_FALSE(context().touchDispatcher().isMultipleTouchEnabled());
}

}  // namespace
