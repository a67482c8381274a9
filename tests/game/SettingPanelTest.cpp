/*
 * Drives the setting panel through taps at screen positions and checks its buttons, sounds and
 * scene changes. A test calls build() to run a scene holding just the panel, taps the settings
 * button to open it, and advances the clock past the one second after which the home and sound
 * buttons accept touches. Time matters throughout: taps made before that moment, or after a quick
 * close, must have no effect on the lower buttons. Sounds are checked through the recorded
 * effects, where one file name stands for a button click.
 */
#include <gtest/gtest.h>

#include "GameState.h"
#include "GameTest.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "levelscreen.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

// Where the buttons show on screen: the menus sit at x = 30, the buttons at x = 30 inside.
constexpr Vec2 kSettingsAt{60.0f, 711.0f};
// Opened by a tap, the buttons sit 90 units apart: 711 - 90 = 621 for home and 711 - 180 = 531 for
// sound.
constexpr Vec2 kHomeOpenAt{60.0f, 621.0f};
constexpr Vec2 kSoundOpenAt{60.0f, 531.0f};
constexpr const char* kClick = "other buttonNW.mp3";

// The cast gives null for a null node or one that is not a sprite, so both yield an empty name, as
// does a sprite without a texture.
std::string imageOf(engine::Node* image) {
  auto* sprite = dynamic_cast<engine::Sprite*>(image);
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

class SettingPanelTest : public gametest::GameTest {
 protected:
  SettingPanel* build() {
    auto scene = engine::Scene::create();
    auto layer = SettingPanel::create();
    // A plain pointer that owns nothing: the scene's child list keeps the layer alive once this
    // function's own reference is gone. Don't use it after the panel's scene has been replaced.
    panel = layer.get();
    scene->addChild(layer);
    runScene(scene);
    return panel;
  }

  int clicks() {
    int count = 0;
    for (const std::string& file : effectFilesPlayed()) count += file == kClick;
    return count;
  }

  // The activity selection screen when it runs, else null.
  levelscreen* home() { return runningLayer<levelscreen>(); }

  SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTest, StartsClosedWithTheButtonsStacked) {
  build();
  EXPECT_FALSE(panel->isOpen());
  // The three arrays run in parallel, so index i must mean the same button in each.
  engine::MenuItemImage* buttons[] = {panel->getSettingsButton(), panel->getHomeButton(),
                                      panel->getSoundButton()};
  const int tags[] = {1000, 1001, 1002};
  const char* images[] = {"setingBTN_setting.png", "setingBTN_menu.png", "setingBTN_soundon.png"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(images[i]);
    EXPECT_EQ(buttons[i]->getTag(), tags[i]);
    EXPECT_EQ(imageOf(buttons[i]->getNormalImage()), images[i]);
    EXPECT_EQ(imageOf(buttons[i]->getSelectedImage()), images[i]);
    EXPECT_EQ(buttons[i]->getPosition(), (Vec2{30.0f, 711.0f}));
    EXPECT_FLOAT_EQ(buttons[i]->getScale(), ScreenKit::baseScale());
    EXPECT_EQ(buttons[i]->getParent()->getPosition(), (Vec2{30.0f, 0.0f}));
  }
  // Home, sound, settings: the settings button draws on top.
  const auto& menus = panel->getChildren();
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[0].get(), panel->getHomeMenu());
  EXPECT_EQ(menus[1].get(), panel->getSoundMenu());
  EXPECT_EQ(menus[2].get(), panel->getSettingsMenu());
  EXPECT_TRUE(panel->getSettingsMenu()->isTouchEnabled());
  EXPECT_FALSE(panel->getHomeMenu()->isTouchEnabled());
  EXPECT_FALSE(panel->getSoundMenu()->isTouchEnabled());
}

TEST_F(SettingPanelTest, SoundButtonFollowsMusicWhenBuilt) {
  // Must be set before build(), because the panel picks the sound picture while it is being made.
  Music = 0;
  build();
  EXPECT_EQ(imageOf(panel->getSoundButton()->getNormalImage()), "setingBTN_soundof.png");
  EXPECT_EQ(imageOf(panel->getSoundButton()->getSelectedImage()), "setingBTN_soundof.png");
}

TEST_F(SettingPanelTest, SettingsButtonOpensWithGapsAndEnablesAfterOneSecond) {
  build();
  tap(kSettingsAt);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(clicks(), 1);
  // The two steps bracket the one-second mark: still disabled at 0.98 s, enabled at 1.02 s.
  advance(0.98);
  EXPECT_FALSE(panel->getHomeMenu()->isTouchEnabled());
  EXPECT_FALSE(panel->getSoundMenu()->isTouchEnabled());
  advance(0.04);
  EXPECT_TRUE(panel->getHomeMenu()->isTouchEnabled());
  EXPECT_TRUE(panel->getSoundMenu()->isTouchEnabled());
  EXPECT_EQ(panel->getHomeButton()->getPosition(), (Vec2{30.0f, 621.0f}));
  EXPECT_EQ(panel->getSoundButton()->getPosition(), (Vec2{30.0f, 531.0f}));
  EXPECT_EQ(panel->getSettingsButton()->getPosition(), (Vec2{30.0f, 711.0f}));
  EXPECT_FLOAT_EQ(panel->getSettingsButton()->getScale(), ScreenKit::baseScale());
}

TEST_F(SettingPanelTest, SettingsButtonJellies) {
  build();
  tap(kSettingsAt);
  advance(0.1);
  // The squash works on each axis by its own screen factor, wide and low at 0.1 s, then narrow and
  // tall at 0.2 s. The button is back at the uniform base scale once it ends.
  EXPECT_NEAR(panel->getSettingsButton()->getScaleX(), 1.1f * POSX(), 1e-4f);
  EXPECT_NEAR(panel->getSettingsButton()->getScaleY(), 0.9f * POSY(), 1e-4f);
  advance(0.1);
  EXPECT_NEAR(panel->getSettingsButton()->getScaleX(), 0.9f * POSX(), 1e-4f);
  EXPECT_NEAR(panel->getSettingsButton()->getScaleY(), 1.1f * POSY(), 1e-4f);
}

TEST_F(SettingPanelTest, OpenSettingPanelPacksTheButtonsWithoutPressEffect) {
  build();
  panel->OpenSettingPanel();
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(clicks(), 1);
  // At this moment a tapped button would be at its widest, so an unchanged scale shows that the
  // direct call skips the press effect.
  advance(0.1);
  EXPECT_FLOAT_EQ(panel->getSettingsButton()->getScale(), ScreenKit::baseScale());
  advance(0.92);
  // Opened by the direct call, the buttons are 80 units apart and not 90: 711 - 80 = 631 and 711 -
  // 160 = 551.
  EXPECT_EQ(panel->getHomeButton()->getPosition(), (Vec2{30.0f, 631.0f}));
  EXPECT_EQ(panel->getSoundButton()->getPosition(), (Vec2{30.0f, 551.0f}));
  EXPECT_TRUE(panel->getHomeMenu()->isTouchEnabled());
}

TEST_F(SettingPanelTest, HomeDoesNothingWhileThePanelOpens) {
  build();
  tap(kSettingsAt);
  advance(0.9);
  // The home button is nearly there (y 630), clear of the settings button.
  tap({60.0f, 630.0f});
  // Long enough to pass both the end of the opening and the short pause before home leaves, so an
  // accepted tap would show by now.
  advance(1.0);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(home(), nullptr);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(SettingPanelTest, ClosingQuicklyCancelsThePendingEnable) {
  build();
  tap(kSettingsAt);
  advance(0.5);
  tap(kSettingsAt);
  EXPECT_FALSE(panel->isOpen());
  // The enable from the first tap was due at 1.0 s, half a second after the close. If it were
  // still pending, the stacked lower buttons would become touchable on a closed panel.
  advance(2.0);
  EXPECT_FALSE(panel->getHomeMenu()->isTouchEnabled());
  EXPECT_FALSE(panel->getSoundMenu()->isTouchEnabled());
  EXPECT_EQ(panel->getHomeButton()->getPosition(), (Vec2{30.0f, 711.0f}));
  EXPECT_EQ(panel->getSoundButton()->getPosition(), (Vec2{30.0f, 711.0f}));
  tap(kHomeOpenAt);
  advance(1.0);
  EXPECT_EQ(home(), nullptr);
}

TEST_F(SettingPanelTest, ClosingAnOpenPanelStopsTheLowerButtons) {
  build();
  tap(kSettingsAt);
  advance(1.5);
  tap(kSettingsAt);
  // Checked before any time passes: touches go off at the tap itself, not when the buttons have
  // finished moving back.
  EXPECT_FALSE(panel->getHomeMenu()->isTouchEnabled());
  advance(1.0);
  EXPECT_EQ(panel->getHomeButton()->getPosition(), (Vec2{30.0f, 711.0f}));
  EXPECT_EQ(clicks(), 2);
}

TEST_F(SettingPanelTest, ClickSoundStopsThePreviousClick) {
  build();
  tap(kSettingsAt);
  // The sound's id is kept, since both clicks play the same file and a name could not tell them
  // apart.
  const unsigned first = audio().effectsPlaying().at(0);
  advance(0.5);
  tap(kSettingsAt);
  EXPECT_FALSE(audio().isEffectPlaying(first));
  EXPECT_EQ(audio().effectsPlaying().size(), 1u);
}

TEST_F(SettingPanelTest, SoundButtonSwitchesTheMusic) {
  build();
  tap(kSettingsAt);
  advance(1.1);
  struct Step {
    int music;
    float musicVolume;
    const char* image;
  };
  // Music starts on, so the first tap switches it off and the second on again. The effects volume
  // stays at 1 in both steps, which keeps the clicks audible with the music off.
  const Step steps[] = {{0, 0.0f, "setingBTN_soundof.png"}, {1, 1.0f, "setingBTN_soundon.png"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.image);
    tap(kSoundOpenAt);
    EXPECT_EQ(Music, step.music);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), step.musicVolume);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_EQ(imageOf(panel->getSoundButton()->getNormalImage()), step.image);
    EXPECT_EQ(imageOf(panel->getSoundButton()->getSelectedImage()), step.image);
    advance(0.5);
  }
  // One click for opening the panel and one for each of the two switches.
  EXPECT_EQ(clicks(), 3);
}

TEST_F(SettingPanelTest, MusicSwitchedOnAfterTheBackgroundWithMusicOffIsHeard) {
  bootToMainScreen();
  advance(3.0);  // the music switch has arrived
  tap({728, 242});
  ASSERT_EQ(Music, 0);
  // Going to the background and back with the music off leaves the track paused. Raising the
  // volume alone would then stay silent, so switching on must also resume the track.
  entry().pause();
  entry().resume();
  ASSERT_TRUE(audio().isMusicPaused());
  build();
  tap(kSettingsAt);
  advance(1.1);
  tap(kSoundOpenAt);
  EXPECT_EQ(Music, 1);
  EXPECT_TRUE(audio().isMusicPlaying());
  EXPECT_EQ(audio().musicFile(), "Screen 1.mp3");
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
}

TEST_F(SettingPanelTest, HiddenButtonsAreOffScreenAndUntouchable) {
  build();
  tap(kSettingsAt);
  advance(1.1);
  panel->SettingPenalHide();
  for (engine::MenuItemImage* button :
       {panel->getSettingsButton(), panel->getHomeButton(), panel->getSoundButton()}) {
    EXPECT_FALSE(button->isVisible());
    EXPECT_FLOAT_EQ(button->getPositionX(), 3000.0f);
  }
  // Clears the click that opened the panel, so the empty list below speaks for the hidden taps
  // alone.
  audio().clearEvents();
  // The last point is where the hidden settings button now lies, menu x 30 plus button x 3000. It
  // shows that hidden buttons ignore touches even when hit.
  for (Vec2 point : {kSettingsAt, kHomeOpenAt, kSoundOpenAt, Vec2{3030.0f, 711.0f}}) tap(point);
  advance(1.0);
  EXPECT_TRUE(soundEvents().empty());
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(home(), nullptr);

  // Hiding keeps the open state, so showing puts home back at its opened place, 621, and the next
  // settings tap closes the panel.
  panel->SettingPenalShow();
  EXPECT_EQ(panel->getHomeButton()->getPosition(), (Vec2{30.0f, 621.0f}));
  EXPECT_TRUE(panel->getHomeButton()->isVisible());
  tap(kSettingsAt);
  EXPECT_FALSE(panel->isOpen());
}

TEST_F(SettingPanelTest, HomeLeavesForTheActivitySelectionAfterAShortPause) {
  build();
  tap(kSettingsAt);
  advance(1.1);
  const unsigned voice = audio().playEffect("particle.mp3", false);
  tap(kHomeOpenAt);
  EXPECT_FALSE(audio().isEffectPlaying(voice));
  EXPECT_EQ(audio().lastEffectFile(), kClick);
  // Home stops taking touches at once, so a second tap during the pause cannot start another
  // departure.
  EXPECT_FALSE(panel->getHomeMenu()->isTouchEnabled());
  // Stops just short of the 0.3 s callback, with one more frame to show that no scene change is
  // already waiting.
  advance(0.28);
  frames(1);
  EXPECT_EQ(home(), nullptr);
  advance(0.03);  // the callback at 0.3 s, the new scene on the frame after
  frames(1);
  EXPECT_NE(home(), nullptr);
  // A new activity selection screen: it reports itself and asks for an interstitial again.
  EXPECT_EQ(eventsOf("analytics sendScreen Vellamoor_LevelScreen").size(), 1u);
  EXPECT_EQ(eventsOf("host showInterstitialAd").size(), 1u);
}

}  // namespace
