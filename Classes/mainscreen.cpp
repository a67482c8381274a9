/*
 * Runs the title screen: it picks the language, builds the nodes, plays the entry animations and
 * answers touches. init() registers the timed callbacks and calls addNodes() before
 * runEntryAnimations(), which needs the nodes. The flags titleActive, playActive and soundActive
 * drop to 0 on a touch and return to 1 through a scheduled callback, so one button can rest while
 * the others still react. Music holds the state of the sound switch: sound_action() flips it, and
 * particle_active() reads it to set the volumes and the note particles. The row tables feed both
 * node building and pictureFiles().
 */
#include "mainscreen.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "LanguageTable.h"
#include "Navigation.h"
#include "NodeTable.h"
#include "ScreenKit.h"
#include "SoundAction.h"
#include "actions/ActionEase.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "app/Application.h"
#include "demoClass.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

using ScreenKit::design;

namespace {

constexpr const char* kTitleVoice = "vellamoor.mp3";
constexpr unsigned kHeartRestartRepeats = 2000;  // 2001 runs in all

}  // namespace

bool mainscreen::init() {
  GoogleAnalytics::sendScreen("Vellamoor_MainScreen");
  demoClass::ZorPromotion_ShowHomeScreenPopup(true);
  demoClass::ZorPromotion_ShowMoreButton();
  demoClass::ClearCache();

  Which_Phase = 1;
  setKeypadEnabled(true);
  resetOutfitState();
  // The header starts these at 0, which makes touchesBegan() ignore the three buttons until they
  // are set here.
  titleActive = playActive = soundActive = 1;
  setTouchEnabled(true);

  // Button_Effects() uses the buttons, but its first call comes 2.5 s later, when addNodes() below
  // has long created them.
  schedule(&mainscreen::Button_Effects, 2.5f);
  scheduleOnce(&mainscreen::particle_active, 2.0f);

  addNodes();
  runEntryAnimations();
  // The first restart comes after 2 s and the last at 2 + 2000 × 3.15 = 6302 s, about 105 minutes
  // in. The hearts are not restarted after that.
  schedule(&mainscreen::heatParticalReset, 3.15f, kHeartRestartRepeats, 2.0f);
  return true;
}

// The background and the nodes after the title, as rows.
struct mainscreen::Rows {
  // Spans own nothing. They stay valid after rows() returns because they point at its static
  // arrays.
  std::span<const ScreenKit::NodeRow<mainscreen>> background;
  std::span<const ScreenKit::NodeRow<mainscreen>> others;
};

// The background is a table of its own because addNodes() chooses the language and builds the
// title between the two tables.
mainscreen::Rows mainscreen::rows() {
  using ScreenKit::kKeepAnchor;
  using ScreenKit::kKeepTag;
  using ScreenKit::NodeRow;
  using ScreenKit::Scale;
  // clang-format off
  static const NodeRow<mainscreen> kBackground[] = {
      {&mainscreen::background, "mainscreen_I Pad Size.png", {512, 384}, Scale::Screen, 0},
  };
  // Some rows hold starting values, not final ones: the play button begins at Scale::Zero and the
  // sound button at x = 1200. runEntryAnimations() brings them to their final size and place.
  static const NodeRow<mainscreen> kOthers[] = {
      {&mainscreen::titleStars,     "silver_star.plist",    {529, 390},  Scale::Screen, 2, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, true},
      {&mainscreen::playButton,     "mainscreen_play.png",  {533, 92},   Scale::Zero,   1},
      {&mainscreen::soundButton,    "mainscreen_radio.png", {1200, 177}, Scale::Screen, 0},
      {&mainscreen::languageButton, "mainscreen_multi.png", {63, 703},   Scale::Base,   0},
      {&mainscreen::girlLeft,       "girls_1.json",         {224, -10},  Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 0.8f, "ideal3"},
      {&mainscreen::girlRight,      "Girl_2.json",          {898, -25},  Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, "ideal_"},
      {&mainscreen::hearts,         "HeartPartical3.plist", {877, 360},  Scale::Screen, 2, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, true},
  };
  // clang-format on
  return {kBackground, kOthers};
}

// Reading the same tables as addNodes() keeps this list in step with the rows. It needs no screen
// object, so it can be called before one exists.
std::vector<std::string> mainscreen::pictureFiles() {
  const Rows table = rows();
  std::vector<std::string> files = ScreenKit::picturesOf(table.background);
  for (std::string& file : ScreenKit::picturesOf(table.others)) files.push_back(std::move(file));
  return files;
}

void mainscreen::addNodes() {
  using ScreenKit::NodeRow;
  using ScreenKit::Scale;
  // clang-format off
  // The title's picture is chosen by the language.
  static const NodeRow<mainscreen> kTitle =
      {&mainscreen::titleSprite, nullptr, {523, 1100}, Scale::Screen, 1, {}, {0.5f, 0.0f}};
  // clang-format on
  const Rows table = rows();
  ScreenKit::buildNodes(*this, table.background);
  // This must come before the title is built, because LanguageID selects the title's picture.
  decideLanguage();
  // The spoken title: half a second in, cut after 2.2 s.
  runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     SoundAction::create(kTitleVoice, 2.2f)));
  ScreenKit::buildNode(*this, kTitle, LanguageTable::titleImageForGameId(LanguageID));
  ScreenKit::buildNodes(*this, table.others);
}

// Main-screen language: the stored pick, else the device language in the game's numbering.
void mainscreen::decideLanguage() {
  engine::SettingsStore& settings = context().settings();
  // The test asks whether a choice is stored, not what it is, so a stored 0 counts as a choice
  // too.
  if (const std::optional<int> stored = LanguageTable::storedChoice(settings)) {
    LanguageID = *stored;
  } else {
    // There may be no application object; the default language code then stands in for the
    // device's.
    const engine::Application* app = engine::Application::getInstance();
    const std::string code =
        app ? app->getCurrentLanguageCode() : engine::Application::kDefaultLanguageCode;
    LanguageID = LanguageTable::gameIdForDeviceIndex(LanguageTable::deviceIndexForCode(code));
  }
  demoClass::My_LanguageCodeIs(LanguageID);
}

void mainscreen::runEntryAnimations() {
  using namespace engine;
  const float base = ScreenKit::baseScale();

  // The sway starts once the drop is over: both move the title, and a move started earlier
  // would pull it back to where the drop was when that move began.
  auto sway = RepeatForever::create(
      Sequence::create(MoveBy::create(0.5f, design(5, 0)), MoveBy::create(0.5f, design(-5, 0))));
  // The lambda below captures this local copy, so it does not need to capture the screen itself.
  Node* title = titleSprite;
  // The drop ends at 1.0 + 0.7 = 1.7 s, and the callback starts the sway at that moment.
  titleSprite->runAction(Sequence::create(
      DelayTime::create(1.0f), EaseBounceOut::create(MoveTo::create(0.7f, design(531, 482))),
      CallFunc::create([title, sway] { title->runAction(sway); })));

  // The move and the growth run together for 0.7 s, so the button reaches its full size just as it
  // arrives.
  playButton->runAction(
      Sequence::create(DelayTime::create(1.0f),
                       Spawn::create(EaseBackInOut::create(MoveTo::create(0.7f, design(529, 390))),
                                     ScaleTo::create(0.7f, base))));

  soundButton->runAction(Sequence::create(
      DelayTime::create(1.5f), EaseBackInOut::create(MoveTo::create(0.8f, design(728, 242)))));

  // The button is moved away at once and then returns to (63, 703), the place in its table row.
  // The target is absolute, so a change to the row must be made here too.
  languageButton->setPositionY(languageButton->getPositionY() - 1000 * POSY());
  languageButton->runAction(Sequence::create(
      DelayTime::create(1.0f), EaseBounceOut::create(MoveTo::create(1.0f, design(63, 703)))));
}

void mainscreen::Button_Effects() {
  struct PulseDelays {
    float sound, language, play;
  };
  // Indexed by the random pick modulo 3.
  static constexpr PulseDelays kDelays[3] = {
      {0.4f, 0.6f, 0.2f}, {0.2f, 0.4f, 0.2f}, {0.2f, 0.4f, 0.4f}};
  // The remainder keeps the index within the three rows. A pick of 7 gives row 1, so sound waits
  // 0.2 s, language 0.4 s and play 0.2 s.
  const PulseDelays& d = kDelays[context().random().next() % 3];
  ScreenKit::pulse(soundButton, 1.1f, 0.2f, d.sound);
  ScreenKit::pulse(languageButton, 1.1f, 0.2f, d.language);
  ScreenKit::pulse(playButton, 1.1f, 0.2f, d.play);
}

// Runs 2 s after init(), and soundNotes is null until then, which is why sound_action() tests the
// pointer. The early return keeps a repeated call from adding a second node.
void mainscreen::particle_active() {
  // clang-format off
  static const ScreenKit::NodeRow<mainscreen> kSoundNotes =
      {&mainscreen::soundNotes, "sound.plist", {728, 281}, ScreenKit::Scale::Screen, 2};
  // clang-format on
  if (soundNotes) return;
  ScreenKit::buildNode(*this, kSoundNotes);
  engine::AudioEngine& audio = context().audio();
  // Makes the volumes and the notes agree with the switch. With Music at 0 the effects are muted
  // here as well, until sound_action() raises their volume to 1 in either of its branches.
  if (Music == 1) {
    audio.setEffectsVolume(1.0f);
    ScreenKit::particleRestart(soundNotes);
  } else {
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
    ScreenKit::particleStop(soundNotes);
  }
}

void mainscreen::heatParticalReset() { ScreenKit::particleRestart(hearts); }

void mainscreen::title_active() { titleActive = 1; }

void mainscreen::active() { playActive = 1; }

void mainscreen::sound_active() { soundActive = 1; }

void mainscreen::next_action() { Navigation::toActivitySelection(); }

void mainscreen::sound_action() {
  engine::AudioEngine& audio = context().audio();
  if (Music == 1) {
    Music = 0;
    audio.playEffect(kClickSound);
    // Switching off only mutes the music, and the effects stay at full volume so that the buttons
    // can still be heard.
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(1.0f);
    if (soundNotes) ScreenKit::particleStop(soundNotes);
  } else {
    Music = 1;
    if (soundNotes) ScreenKit::particleRestart(soundNotes);
    // Switching on stops the track and starts it again from its beginning, looped, instead of just
    // raising the volume.
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("Screen 1.mp3", true);
    audio.setBackgroundMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);
  }
}

void mainscreen::touchesBegan(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  // Every test is independent: one touch may hit several overlapping buttons.
  if (playActive == 1 && ScreenKit::hits(playButton, touchPoint)) touchPlay();
  // Unlike the other three, this button has no cool-down flag.
  if (ScreenKit::hits(languageButton, touchPoint)) touchLanguage();
  if (titleActive == 1 && ScreenKit::hits(titleSprite, touchPoint)) touchTitle();
  if (soundActive == 1 && ScreenKit::hits(soundButton, touchPoint)) touchSound();
}

void mainscreen::touchPlay() {
  using namespace engine;
  const float base = ScreenKit::baseScale();
  // While this is 0 a further touch on play is ignored, so next_action() is not scheduled a second
  // time during the wait.
  playActive = 0;
  playEffect("play button.mp3");
  // Ends a pulse or entry move still running, which would otherwise work on the same button as the
  // press animation. That one lasts 0.5 + 0.3 = 0.8 s and is over before next_action() at 1 s.
  playButton->stopAllActions();
  playButton->runAction(
      Sequence::create(ScaleTo::create(0.5f, 0.7f * base), ScaleTo::create(0.3f, base)));
  ScreenKit::particleRestart(titleStars);
  scheduleOnce(&mainscreen::active, 1.0f);
  scheduleOnce(&mainscreen::next_action, 1.0f);
}

void mainscreen::touchLanguage() {
  isMultiLanguagePopupOpen = true;
  playClick();
  ScreenKit::pulse(languageButton);
  if (LanguageSelection* popup = LanguageSelection::openOn(this)) lang = popup;
}

void mainscreen::touchTitle() {
  using namespace engine;
  titleActive = 0;
  playEffect(kTitleVoice);
  scheduleOnce(&mainscreen::title_active, 2.0f);
  // The angles are absolute and the last is 0, so the title ends upright from whatever angle it
  // starts. The five steps take 1 s, within the 2 s cool-down, so two wobbles do not overlap.
  titleSprite->runAction(Sequence::create(RotateTo::create(0.2f, -10), RotateTo::create(0.2f, 10),
                                          RotateTo::create(0.2f, -5), RotateTo::create(0.2f, 5),
                                          RotateTo::create(0.2f, 0)));
}

void mainscreen::touchSound() {
  using namespace engine;
  playClick();
  soundActive = 0;
  scheduleOnce(&mainscreen::sound_active, 1.0f);
  // The two relative turns cancel out. They take 0.4 s, less than the 1 s cool-down, so a new pair
  // starts only after the last one is done.
  soundButton->runAction(Sequence::create(RotateBy::create(0.2f, -10), RotateBy::create(0.2f, 10)));
  sound_action();
}

void mainscreen::keyBackClicked() {
  // Without a popup the key ends the game. With one it closes the popup, shows the promotion items
  // again and stays on this screen.
  if (!isMultiLanguagePopupOpen) {
    demoClass::ExitGame();
    return;
  }
  isMultiLanguagePopupOpen = false;
  demoClass::ZorPromotion_ShowHomeScreenPopup(true);
  demoClass::ZorPromotion_ShowMoreButton();
  if (lang && lang->getParent() == this) removeChild(lang);
  lang = nullptr;
}
