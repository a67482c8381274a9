/*
 * Checks the main screen from its first frame to its exits: start positions, entry motion, the
 * spoken title, music switch, language choice, popup and back key. Tests of start-up use build and
 * count time from zero; tests of input use settled, which steps past the entry and clears the
 * events. Time is a sum of advance calls at 60 frames a second, so a check's moment is found by
 * adding up the waits before it. Globals such as Music or hair_var and the stored settings are set
 * before the screen is built, because set-up reads or resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameState.h"
#include "GameTest.h"
#include "LanguageSelection.h"
#include "ScreenKit.h"
#include "mainscreen.h"
#include "particles/ParticleSystem.h"
#include "platform/SettingsStore.h"
#include "platform/TextureCache.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using gametest::GameTest;

// These are touch points, not node positions. Play rests at (529, 390) and the title's lower edge
// at (531, 482), so both are hit away from their anchors; sound and language are hit right on
// theirs.
constexpr engine::Vec2 kPlay{529, 340};
constexpr engine::Vec2 kTitle{531, 650};
constexpr engine::Vec2 kSound{728, 242};
constexpr engine::Vec2 kLanguage{63, 703};

class MainScreenTest : public GameTest {
 protected:
  mainscreen* build() {
    runScene(mainscreen::scene());
    return runningLayer<mainscreen>();
  }
  // Built and every entry animation over.
  mainscreen* settled() {
    mainscreen* screen = build();
    // The sound button is the last to arrive, at 2.3 s, and the sound notes appear at 2.0 s. The
    // spoken title has started by then as effect 1, so effects caused by a test are numbered from
    // 2.
    advance(2.4);
    clearEvents();
    return screen;
  }
  bool showsImage(const engine::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    // The middle check keeps a sprite without a texture from passing as a match.
    return sprite && sprite->getTexture() &&
           sprite->getTexture() == context().textureCache().textureForKey(file);
  }
  int count(const std::string& event) {
    int n = 0;
    // The comparison adds 1 for an event line equal to the whole text and 0 otherwise; part of a
    // line does not count.
    for (const std::string& e : events()) n += e == event;
    return n;
  }
};

TEST_F(MainScreenTest, SetUpReportsAndTellsTheHost) {
  // Both globals get values that set-up must undo, otherwise the checks for 0 and false would
  // prove nothing.
  hair_var = 3;
  isdressupresetsettingpanal = true;
  mainscreen* screen = build();
  const std::vector<std::string> expected = {"analytics sendScreen Vellamoor_MainScreen",
                                             "host mainScreenTrue", "host showMore",
                                             "host ClearCache", "host call_multilang 10"};
  EXPECT_EQ(events(), expected);
  EXPECT_EQ(Which_Phase, 1);
  EXPECT_EQ(hair_var, 0);
  EXPECT_FALSE(isdressupresetsettingpanal);
  EXPECT_TRUE(screen->isTouchEnabled());
  EXPECT_TRUE(screen->isKeypadEnabled());
  EXPECT_EQ(screen->getTitleActive(), 1);
  EXPECT_EQ(screen->getPlayActive(), 1);
  EXPECT_EQ(screen->getSoundActive(), 1);
}

// One line of the table of start states. The getter is a pointer to a member function, so a single
// loop can ask the screen for a different node on each row.
struct NodeRow {
  const char* name;
  engine::Node* (mainscreen::*get)() const;
  const char* file;  // image or particle file; null for skeletons
  engine::Vec2 position;
  float scaleX, scaleY;
  int z;
};

TEST_F(MainScreenTest, NodesStartWhereTheTablePutsThem) {
  // Several nodes start out of sight: the title above the 768 high screen, the sound button to the
  // right of its 1024 width, the language button below it, and play at scale 0.
  const NodeRow rows[] = {
      {"background", &mainscreen::getBackground, "mainscreen_I Pad Size.png", {512, 384}, 1, 1, 0},
      {"title", &mainscreen::getTitleSprite, "mainscreen_title.png", {523, 1100}, 1, 1, 1},
      {"stars", &mainscreen::getTitleStars, "silver_star.plist", {529, 390}, 1, 1, 2},
      {"play", &mainscreen::getPlayButton, "mainscreen_play.png", {533, 92}, 0, 0, 1},
      {"sound", &mainscreen::getSoundButton, "mainscreen_radio.png", {1200, 177}, 1, 1, 0},
      {"language", &mainscreen::getLanguageButton, "mainscreen_multi.png", {63, -297}, 1, 1, 0},
      {"girl left", &mainscreen::getGirlLeft, nullptr, {224, -10}, 0.8f, 0.8f, 1},
      {"girl right", &mainscreen::getGirlRight, nullptr, {898, -25}, 1, 1, 1},
      {"hearts", &mainscreen::getHearts, "HeartPartical3.plist", {877, 360}, 1, 1, 2},
  };
  mainscreen* screen = build();
  for (const NodeRow& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Node* node = (screen->*row.get)();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition(), row.position);
    EXPECT_FLOAT_EQ(node->getScaleX(), row.scaleX);
    EXPECT_FLOAT_EQ(node->getScaleY(), row.scaleY);
    EXPECT_EQ(node->getZOrder(), row.z);
    EXPECT_EQ(node->getParent(), screen);
    // The file ending picks the check: images are compared by texture, particle files by name and
    // by being idle. Skeleton rows have no file and are checked by animation name after the loop.
    if (row.file && std::string(row.file).ends_with(".png")) {
      EXPECT_TRUE(showsImage(node, row.file));
    } else if (row.file) {
      EXPECT_EQ(ScreenKit::particleFile(node), row.file);
      EXPECT_FALSE(ScreenKit::particleIsActive(node));
    }
  }
  EXPECT_EQ(screen->getTitleSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
  EXPECT_EQ(ScreenKit::skeletonAnimation(screen->getGirlLeft()), "ideal3");
  EXPECT_EQ(ScreenKit::skeletonAnimation(screen->getGirlRight()), "ideal_");
  // The notes are not part of set-up; they are created 2.0 s later.
  EXPECT_EQ(screen->getSoundNotes(), nullptr);
}

TEST_F(MainScreenTest, EntryAnimationsBringTheButtonsIn) {
  mainscreen* screen = build();
  // The checks fall at 1.0, 1.7, 2.0 and 2.3 s. At 1.0 s play and the title have not moved yet,
  // and by 1.7 s both have arrived.
  advance(1.0);
  EXPECT_EQ(screen->getPlayButton()->getPosition(), engine::Vec2(533, 92));
  EXPECT_EQ(screen->getTitleSprite()->getPositionY(), 1100.0f);
  advance(0.7);
  EXPECT_EQ(screen->getPlayButton()->getPosition(), engine::Vec2(529, 390));
  EXPECT_FLOAT_EQ(screen->getPlayButton()->getScaleX(), 1.0f);
  EXPECT_EQ(screen->getTitleSprite()->getPosition(), engine::Vec2(531, 482));
  EXPECT_NE(screen->getSoundButton()->getPositionX(), 1200.0f);  // backing up before it goes
  advance(0.3);
  EXPECT_EQ(screen->getLanguageButton()->getPosition(), engine::Vec2(63, 703));
  advance(0.3);
  EXPECT_EQ(screen->getSoundButton()->getPosition(), engine::Vec2(728, 242));
}

TEST_F(MainScreenTest, TitleSwaysAroundItsPlaceForever) {
  mainscreen* screen = build();
  advance(1.7);
  // Starting values outside any position the title can take, so the first frame replaces both.
  float lowest = 10000, highest = -10000;
  // Watches 600 frames, which is 10 s, so that a sway that ended early or drifted away would show.
  for (int i = 0; i < 600; ++i) {
    frames(1);
    const engine::Vec2 p = screen->getTitleSprite()->getPosition();
    EXPECT_FLOAT_EQ(p.y, 482.0f);
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
  }
  // The sway goes to one side only: from the resting x of 531 to 536 and back, at constant height.
  EXPECT_NEAR(lowest, 531.0f, 0.01f);
  EXPECT_NEAR(highest, 536.0f, 0.01f);
}

TEST_F(MainScreenTest, SpokenTitleStartsAfterHalfASecondAndIsCutAt2Point2) {
  build();
  advance(3.0);
  // The stop comes 2.2 s after the start at 0.5 s, hence 2.7 on the timeline.
  const std::vector<std::string> expected = {"0.500 effect play 1 \"vellamoor.mp3\"",
                                             "2.700 effect stop 1"};
  std::vector<std::string> voice;
  for (const std::string& line : soundTimeline()) {
    // Keeps the starts and stops of effects and leaves out music and volume events, which this
    // test does not judge.
    if (line.find("effect play") != std::string::npos ||
        line.find("effect stop") != std::string::npos)
      voice.push_back(line);
  }
  EXPECT_EQ(voice, expected);
}

// One start of the game: the device's language code, a saved choice if stored is true, and the
// language id and title image that must follow. storedId has no effect when stored is false.
struct LanguageCase {
  const char* device;
  bool stored;
  int storedId;
  int languageId;
  const char* title;
};

class MainScreenLanguageTest : public GameTest,
                               public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(MainScreenLanguageTest, DecidesTheLanguageAndTheTitle) {
  const LanguageCase c = GetParam();
  // The settings must be filled before the boot, because the language is decided during it.
  if (c.stored) {
    context().settings().setBoolForKey("IsLocalAppLanguage", true);
    context().settings().setIntegerForKey("MyMultiLanguageID", c.storedId);
  }
  bootToMainScreen(c.device);
  EXPECT_EQ(LanguageID, c.languageId);
  auto* screen = runningLayer<mainscreen>();
  ASSERT_NE(screen, nullptr);
  auto* title = dynamic_cast<engine::Sprite*>(screen->getTitleSprite());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getTexture(), context().textureCache().textureForKey(c.title));
  // The host must be told the same id that the game settled on, as the last call of the boot.
  EXPECT_EQ(hostCalls().back(), "host call_multilang " + std::to_string(c.languageId));
}

// Without a saved choice the device code decides: fr gives 1, zh gives 0, and both pt and qq end
// at 10. A saved id the game knows wins over the device, so fr with 4 shows the Russian title. Id
// 0 is a real language and must not be taken for "none".
INSTANTIATE_TEST_SUITE_P(
    Cases, MainScreenLanguageTest,
    ::testing::Values(LanguageCase{"fr", false, 0, 1, "French.png"},
                      LanguageCase{"pt", false, 0, 10, "mainscreen_title.png"},
                      LanguageCase{"zh", false, 0, 0, "Chinese(Simplified).png"},
                      LanguageCase{"qq", false, 0, 10, "mainscreen_title.png"},
                      LanguageCase{"fr", true, 4, 4, "Russian.png"},
                      // Stored ids the game has no language for count as no choice.
                      LanguageCase{"en", true, 42, 10, "mainscreen_title.png"},
                      LanguageCase{"fr", true, -1, 1, "French.png"},
                      LanguageCase{"zh", true, 11, 0, "Chinese(Simplified).png"},
                      LanguageCase{"fr", true, 2147483647, 1, "French.png"}));

TEST_F(MainScreenTest, PlayTappedTwiceGivesOneTransition) {
  settled();
  tap(kPlay);
  advance(0.3);
  tap(kPlay);
  // Together with the 0.3 s above this makes 1.0 s from the first tap, the moment the change is
  // due; a second tap that restarted the wait would miss it.
  advance(0.7);
  frames(1);
  EXPECT_EQ(runningLayerName(), "levelscreen");
  EXPECT_EQ(count("analytics sendScreen Vellamoor_LevelScreen"), 1);
  std::vector<std::string> plays;
  for (const std::string& f : effectFilesPlayed()) plays.push_back(f);
  EXPECT_EQ(std::count(plays.begin(), plays.end(), "play button.mp3"), 1);
}

TEST_F(MainScreenTest, PlayPressShrinksTheButtonAndLightsTheStars) {
  mainscreen* screen = settled();
  advance(1.2);  // past the first round of button pulses
  tap(kPlay);
  EXPECT_EQ(screen->getPlayActive(), 0);
  EXPECT_TRUE(ScreenKit::particleIsActive(screen->getTitleStars()));
  // The button is smallest at 0.5 s and back to full size at 0.8 s, before the screen is left at
  // 1.0 s.
  advance(0.5);
  EXPECT_FLOAT_EQ(screen->getPlayButton()->getScaleX(), 0.7f);
  advance(0.3);
  EXPECT_FLOAT_EQ(screen->getPlayButton()->getScaleX(), 1.0f);
}

TEST_F(MainScreenTest, TitleCoolsDownForTwoSeconds) {
  mainscreen* screen = settled();
  // The taps come at 0, 1.0 and 2.0 s. The second falls in the cool-down and is ignored, although
  // the wobble is already over; the third is accepted.
  tap(kTitle);
  EXPECT_EQ(screen->getTitleActive(), 0);
  advance(1.0);
  EXPECT_FLOAT_EQ(screen->getTitleSprite()->getRotation(), 0.0f);
  tap(kTitle);
  advance(1.0);
  tap(kTitle);
  // The number is 2 because the spoken title of the entry was effect 1.
  EXPECT_EQ(count("effect play 2 \"vellamoor.mp3\""), 1);
  // Two plays in total, from the first and third taps.
  EXPECT_EQ(eventsOf("effect play").size(), 2u);
}

TEST_F(MainScreenTest, TitleWobbles) {
  mainscreen* screen = settled();
  tap(kTitle);
  // The angle at the end of each 0.2 s step; the last step brings the title upright again at 1.0
  // s.
  const float expected[] = {-10, 10, -5, 5, 0};
  for (float angle : expected) {
    advance(0.2);
    EXPECT_NEAR(screen->getTitleSprite()->getRotation(), angle, 1e-4f);
  }
}

TEST_F(MainScreenTest, MusicSwitchOffMutesOnlyTheMusic) {
  mainscreen* screen = settled();
  ASSERT_NE(screen->getSoundNotes(), nullptr);
  EXPECT_TRUE(ScreenKit::particleIsActive(screen->getSoundNotes()));
  tap(kSound);
  EXPECT_EQ(Music, 0);
  // Switching off plays the button sound twice, while switching on plays it once. The effect
  // volume is sent too, but stays at 1, so the sounds remain audible.
  const std::vector<std::string> expected = {"effect play 2 \"other buttonNW.mp3\"",
                                             "effect play 3 \"other buttonNW.mp3\"",
                                             "music volume 0", "effect volume 1"};
  EXPECT_EQ(events(), expected);
  EXPECT_FALSE(ScreenKit::particleIsActive(screen->getSoundNotes()));
}

TEST_F(MainScreenTest, MusicSwitchOnRestartsTheMusicFromTheStart) {
  mainscreen* screen = settled();
  tap(kSound);
  advance(0.5);
  tap(kSound);  // cooling down
  EXPECT_EQ(Music, 0);
  // Completes the 1.0 s cool-down, counted from the first tap, so the ignored tap has not
  // prolonged it.
  advance(0.5);
  clearEvents();
  tap(kSound);
  EXPECT_EQ(Music, 1);
  // Effect 4 follows 2 and 3 of the first tap, which shows that the ignored tap played nothing.
  // The stop before the play is what makes the music begin again from the start.
  const std::vector<std::string> expected = {"effect play 4 \"other buttonNW.mp3\"", "music stop",
                                             "music play \"Screen 1.mp3\" loop", "music volume 1",
                                             "effect volume 1"};
  EXPECT_EQ(events(), expected);
  EXPECT_TRUE(ScreenKit::particleIsActive(screen->getSoundNotes()));
}

TEST_F(MainScreenTest, RebuiltWithMusicOffMutesTheEffectsAtTwoSeconds) {
  // Must be set before the screen is built, which then starts as if returned to with the music
  // off.
  Music = 0;
  mainscreen* screen = build();
  // One frame short of 2.0 s, which is 119 frames, so the next frame is exactly the one that
  // creates the notes.
  advance(2.0 - 1.0 / 60.0);
  EXPECT_EQ(screen->getSoundNotes(), nullptr);
  clearEvents();
  frames(1);
  ASSERT_NE(screen->getSoundNotes(), nullptr);
  // Unlike the switch, which leaves the effects at volume 1, this start silences them as well.
  EXPECT_EQ(events(), (std::vector<std::string>{"music volume 0", "effect volume 0"}));
  EXPECT_FALSE(ScreenKit::particleIsActive(screen->getSoundNotes()));
  EXPECT_EQ(screen->getSoundNotes()->getPosition(), engine::Vec2(728, 281));
  EXPECT_EQ(screen->getSoundNotes()->getZOrder(), 2);
}

TEST_F(MainScreenTest, ButtonEffectsPulseWithTheRandomDelays) {
  // The random value must be queued before the build.
  context().random().feed({2});  // r = 2: sound 0.2 s, language 0.4 s, play 0.4 s
  mainscreen* screen = build();
  // The pulses begin at 2.5 s. Sound waits 0.2 s and grows for 0.2 s, so it peaks at 2.9 s; play
  // and language wait 0.4 s and peak at 3.1 s, when sound is back to normal.
  advance(2.5 + 0.4);
  EXPECT_FLOAT_EQ(screen->getSoundButton()->getScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(screen->getPlayButton()->getScaleX(), 1.0f);
  advance(0.2);
  EXPECT_FLOAT_EQ(screen->getSoundButton()->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(screen->getPlayButton()->getScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(screen->getLanguageButton()->getScaleX(), 1.1f);
}

TEST_F(MainScreenTest, HeartsRestartEvery3Point15SecondsTwoThousandAndOneTimes) {
  mainscreen* screen = build();
  advance(2.0);
  EXPECT_EQ(ScreenKit::particleRestarts(screen->getHearts()), 1);
  advance(3.15);
  EXPECT_EQ(ScreenKit::particleRestarts(screen->getHearts()), 2);
  // Steps of a whole second keep the test short. The remaining 1999 restarts need about 6297 s, so
  // 6400 s is enough to reach the end and to show that no further restart follows.
  for (int i = 0; i < 6400; ++i) director().mainLoop(1.0f);
  EXPECT_EQ(ScreenKit::particleRestarts(screen->getHearts()), 2001);
}

TEST_F(MainScreenTest, BackKeyWithoutPopupAsksTheHost) {
  settled();
  back();
  EXPECT_EQ(events(), std::vector<std::string>{"host getInstance"});
}

TEST_F(MainScreenTest, BackKeyWithThePopupClosesOnlyThePopup) {
  mainscreen* screen = settled();
  // The popup opens within the tap, so pointer and flag are set without stepping a frame.
  tap(kLanguage);
  ASSERT_NE(lang, nullptr);
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  clearEvents();
  back();
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  // Closing sends the host the same two calls as the main screen's set-up does, and no exit
  // request.
  EXPECT_EQ(events(), (std::vector<std::string>{"host mainScreenTrue", "host showMore"}));
  EXPECT_EQ(lang, nullptr);
  // The cleared pointer alone would not prove that the popup has left the screen, so the children
  // are searched too.
  for (const auto& child : screen->getChildren()) {
    EXPECT_EQ(dynamic_cast<LanguageSelection*>(child.get()), nullptr);
  }
  EXPECT_EQ(runningLayerName(), "mainscreen");
  // With the popup gone, the same key asks the host again.
  back();
  EXPECT_EQ(eventsOf("host getInstance").size(), 1u);
}

}  // namespace

namespace {

class MainScreenPopupTest : public gametest::GameTest {};

// Play starts the activity selection 1.0 s later even when the popup was opened meanwhile; the
// popup leaves with its screen and so must the flag.
TEST_F(MainScreenPopupTest, PopupLeavingWithItsScreenClearsTheFlag) {
  runScene(mainscreen::scene());
  advance(3.6);
  tap(kPlay);
  advance(0.2);
  tap(kLanguage);
  ASSERT_TRUE(isMultiLanguagePopupOpen);
  // Completes 1.0 s since the play tap, so the popup is still open when its screen is replaced.
  advance(0.8);
  frames(1);
  ASSERT_EQ(runningLayerName(), "levelscreen");
  EXPECT_FALSE(isMultiLanguagePopupOpen);
  EXPECT_EQ(lang, nullptr);
  back();
  frames(1);
  EXPECT_EQ(runningLayerName(), "mainscreen");
}

// The node as T, or its first child that is one (the screens hold particles in a holder).
template <class T>
T* selfOrChild(engine::Node* node) {
  if (auto* self = dynamic_cast<T*>(node)) return self;
  // Looks at direct children only and takes the first that fits; the node itself must not be null.
  for (const auto& child : node->getChildren()) {
    if (auto* found = dynamic_cast<T*>(child.get())) return found;
  }
  return nullptr;
}

// The box of a skeleton slot's attachment on the screen.
engine::Rect screenBoxOf(engine::Node* node, const char* slotName) {
  auto* girl = selfOrChild<engine::SkeletonAnimation>(node);
  // An empty box stands for "not found", so callers have to check its width.
  if (!girl) return {};
  const int slot = girl->skeleton().data().findSlot(slotName);
  const auto corners = girl->skeleton().attachmentCorners(slot);
  if (!corners) return {};
  const engine::AffineTransform toScreen = girl->nodeToWorldTransform();
  // Starting bounds beyond any screen position, so the first corner replaces all four.
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (engine::Vec2 corner : *corners) {
    // The corners are moved to the screen before the bounds are taken, so a turned or scaled
    // attachment still lies wholly inside the upright box.
    const engine::Vec2 p = toScreen.apply(corner);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  return {left, bottom, right - left, top - bottom};
}

// The hearts rise from (877, 360), where the right girl stands: they fly above her head, never
// over her face or hair, through several restarts.
TEST_F(MainScreenTest, HeartsFlyAboveTheRightGirlsHead) {
  mainscreen* screen = settled();
  auto* hearts = selfOrChild<engine::ParticleSystem>(screen->getHearts());
  ASSERT_NE(hearts, nullptr);
  std::size_t seen = 0;
  // Eight seconds span more than two restart intervals of 3.15 s.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    frames(1);
    for (const char* part : {"head", "hair_back"}) {
      const engine::Rect box = screenBoxOf(screen->getGirlRight(), part);
      // An empty box would overlap no heart and let the test pass without checking anything.
      ASSERT_GT(box.size.width, 0.0f) << part;
      for (const engine::Particle& heart : hearts->emitter().particles()) {
        ++seen;
        // A particle's place is relative to its own origin, so the two are added to compare it
        // with the box.
        const engine::Vec2 centre = heart.origin + heart.pos;
        const float r = heart.size / 2;
        // The heart is taken as a square with its full size as side, centred on its position.
        ASSERT_FALSE(box.intersectsRect({centre.x - r, centre.y - r, 2 * r, 2 * r}))
            << part << " at frame " << frame << ": heart at (" << centre.x << ", " << centre.y
            << ") size " << heart.size;
      }
    }
  }
  // Guards against a pass with no hearts in the air. A heart is counted once per body part and
  // frame.
  EXPECT_GT(seen, 100u);
}

}  // namespace
