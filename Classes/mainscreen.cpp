#include "mainscreen.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "LanguageTable.h"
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
#include "levelscreen.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

using ScreenKit::design;

namespace {

constexpr const char* kClickSound = "other buttonNW.mp3";
constexpr const char* kTitleVoice = "vellamoor.mp3";
constexpr unsigned kHeartRestartRepeats = 2000;  // 2001 runs in all

engine::EngineContext& context() { return *engine::EngineContext::current(); }

}  // namespace

enum class NodeKind { Sprite, Title, Particle, Skeleton };
enum class NodeScale { Screen, Base, Zero };

struct mainscreen::NodeRow {
  engine::Node* mainscreen::*field;
  NodeKind kind;
  const char* file;  // image, particle file or skeleton JSON
  const char* atlas;
  const char* animation;
  engine::Vec2 position;
  NodeScale scale;
  float factor;
  int z;
  bool startsStopped;
};

engine::RefPtr<mainscreen> mainscreen::create() {
  engine::RefPtr<mainscreen> layer(new mainscreen);
  return layer->init() ? layer : nullptr;
}

engine::RefPtr<engine::Scene> mainscreen::scene() {
  auto layer = create();
  if (!layer) return nullptr;
  auto scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

bool mainscreen::init() {
  GoogleAnalytics::sendScreen("Vellamoor_MainScreen");
  demoClass::ZorPromotion_ShowHomeScreenPopup(true);
  demoClass::ZorPromotion_ShowMoreButton();
  demoClass::ClearCache();

  Which_Phase = 1;
  setKeypadEnabled(true);
  resetOutfitState();
  titleActive = playActive = soundActive = 1;
  setTouchEnabled(true);

  schedule(&mainscreen::Button_Effects, 2.5f);
  scheduleOnce(&mainscreen::particle_active, 2.0f);

  addNodes();
  runEntryAnimations();
  schedule(&mainscreen::heatParticalReset, 3.15f, kHeartRestartRepeats, 2.0f);
  return true;
}

void mainscreen::addNodes() {
  static const NodeRow kBackground = {&mainscreen::background,
                                      NodeKind::Sprite,
                                      "mainscreen_I Pad Size.png",
                                      nullptr,
                                      nullptr,
                                      {512, 384},
                                      NodeScale::Screen,
                                      1.0f,
                                      0,
                                      false};
  static const NodeRow kOthers[] = {
      {&mainscreen::titleSprite,
       NodeKind::Title,
       nullptr,
       nullptr,
       nullptr,
       {523, 1100},
       NodeScale::Screen,
       1.0f,
       1,
       false},
      {&mainscreen::titleStars,
       NodeKind::Particle,
       "silver_star.plist",
       nullptr,
       nullptr,
       {529, 390},
       NodeScale::Screen,
       1.0f,
       2,
       true},
      {&mainscreen::playButton,
       NodeKind::Sprite,
       "mainscreen_play.png",
       nullptr,
       nullptr,
       {533, 92},
       NodeScale::Zero,
       0.0f,
       1,
       false},
      {&mainscreen::soundButton,
       NodeKind::Sprite,
       "mainscreen_radio.png",
       nullptr,
       nullptr,
       {1200, 177},
       NodeScale::Screen,
       1.0f,
       0,
       false},
      {&mainscreen::languageButton,
       NodeKind::Sprite,
       "mainscreen_multi.png",
       nullptr,
       nullptr,
       {63, 703},
       NodeScale::Base,
       1.0f,
       0,
       false},
      {&mainscreen::girlLeft,
       NodeKind::Skeleton,
       "girls_1.json",
       "girls_1.atlas",
       "ideal3",
       {224, -10},
       NodeScale::Screen,
       0.8f,
       1,
       false},
      {&mainscreen::girlRight,
       NodeKind::Skeleton,
       "Girl_2.json",
       "Girl_2.atlas",
       "ideal_",
       {898, -25},
       NodeScale::Screen,
       1.0f,
       1,
       false},
      {&mainscreen::hearts,
       NodeKind::Particle,
       "HeartPartical3.plist",
       nullptr,
       nullptr,
       {877, 360},
       NodeScale::Screen,
       1.0f,
       2,
       true},
  };
  addFromRow(kBackground);
  decideLanguage();
  // The spoken title: half a second in, cut after 2.2 s.
  runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     SoundAction::create(kTitleVoice, 2.2f)));
  for (const NodeRow& row : kOthers) addFromRow(row);
}

engine::Node* mainscreen::addFromRow(const NodeRow& row) {
  engine::RefPtr<engine::Node> node;
  switch (row.kind) {
    case NodeKind::Sprite:
      node = engine::Sprite::create(row.file);
      break;
    case NodeKind::Title:
      node = engine::Sprite::create(LanguageTable::titleImageForGameId(LanguageID));
      node->setAnchorPoint({0.5f, 0.0f});
      break;
    case NodeKind::Particle:
      node = ScreenKit::makeParticle(row.file);
      if (row.startsStopped) ScreenKit::particleStop(node.get());
      break;
    case NodeKind::Skeleton:
      node = ScreenKit::makeSkeleton(row.file, row.atlas, row.animation, true);
      break;
  }
  node->setPosition(design(row.position.x, row.position.y));
  switch (row.scale) {
    case NodeScale::Screen:
      ScreenKit::setScreenScale(node.get(), row.factor);
      break;
    case NodeScale::Base:
      ScreenKit::setBaseScale(node.get(), row.factor);
      break;
    case NodeScale::Zero:
      node->setScale(0.0f);
      break;
  }
  addChild(node, row.z);
  this->*row.field = node.get();
  return node.get();
}

// Main-screen language: the stored pick, else the device language in the game's numbering.
void mainscreen::decideLanguage() {
  engine::SettingsStore& settings = context().settings();
  if (const std::optional<int> stored = LanguageTable::storedChoice(settings)) {
    LanguageID = *stored;
  } else {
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
  Node* title = titleSprite;
  titleSprite->runAction(Sequence::create(
      DelayTime::create(1.0f), EaseBounceOut::create(MoveTo::create(0.7f, design(531, 482))),
      CallFunc::create([title, sway] { title->runAction(sway); })));

  playButton->runAction(
      Sequence::create(DelayTime::create(1.0f),
                       Spawn::create(EaseBackInOut::create(MoveTo::create(0.7f, design(529, 390))),
                                     ScaleTo::create(0.7f, base))));

  soundButton->runAction(Sequence::create(
      DelayTime::create(1.5f), EaseBackInOut::create(MoveTo::create(0.8f, design(728, 242)))));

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
  const PulseDelays& d = kDelays[context().random().next() % 3];
  ScreenKit::pulse(soundButton, 1.1f, 0.2f, d.sound);
  ScreenKit::pulse(languageButton, 1.1f, 0.2f, d.language);
  ScreenKit::pulse(playButton, 1.1f, 0.2f, d.play);
}

void mainscreen::particle_active() {
  static const NodeRow kSoundNotes = {&mainscreen::soundNotes,
                                      NodeKind::Particle,
                                      "sound.plist",
                                      nullptr,
                                      nullptr,
                                      {728, 281},
                                      NodeScale::Screen,
                                      1.0f,
                                      2,
                                      false};
  if (soundNotes) return;
  addFromRow(kSoundNotes);
  engine::AudioEngine& audio = context().audio();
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

void mainscreen::next_action() {
  auto next = levelscreen::scene();
  if (next) context().director().replaceScene(next);
}

void mainscreen::sound_action() {
  engine::AudioEngine& audio = context().audio();
  if (Music == 1) {
    Music = 0;
    audio.playEffect(kClickSound);
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(1.0f);
    if (soundNotes) ScreenKit::particleStop(soundNotes);
  } else {
    Music = 1;
    if (soundNotes) ScreenKit::particleRestart(soundNotes);
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("Screen 1.mp3", true);
    audio.setBackgroundMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);
  }
}

void mainscreen::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty() || !touches.front()) return;
  touchPoint = convertTouchToNodeSpace(touches.front());
  // Every test is independent: one touch may hit several overlapping buttons.
  if (playActive == 1 && ScreenKit::hits(playButton, touchPoint)) touchPlay();
  if (ScreenKit::hits(languageButton, touchPoint)) touchLanguage();
  if (titleActive == 1 && ScreenKit::hits(titleSprite, touchPoint)) touchTitle();
  if (soundActive == 1 && ScreenKit::hits(soundButton, touchPoint)) touchSound();
}

void mainscreen::touchPlay() {
  using namespace engine;
  const float base = ScreenKit::baseScale();
  playActive = 0;
  context().audio().playEffect("play button.mp3");
  playButton->stopAllActions();
  playButton->runAction(
      Sequence::create(ScaleTo::create(0.5f, 0.7f * base), ScaleTo::create(0.3f, base)));
  ScreenKit::particleRestart(titleStars);
  scheduleOnce(&mainscreen::active, 1.0f);
  scheduleOnce(&mainscreen::next_action, 1.0f);
}

void mainscreen::touchLanguage() {
  isMultiLanguagePopupOpen = true;
  context().audio().playEffect(kClickSound);
  ScreenKit::pulse(languageButton);
  if (LanguageSelection* popup = LanguageSelection::openOn(this)) lang = popup;
}

void mainscreen::touchTitle() {
  using namespace engine;
  titleActive = 0;
  context().audio().playEffect(kTitleVoice);
  scheduleOnce(&mainscreen::title_active, 2.0f);
  titleSprite->runAction(Sequence::create(RotateTo::create(0.2f, -10), RotateTo::create(0.2f, 10),
                                          RotateTo::create(0.2f, -5), RotateTo::create(0.2f, 5),
                                          RotateTo::create(0.2f, 0)));
}

void mainscreen::touchSound() {
  using namespace engine;
  context().audio().playEffect(kClickSound);
  soundActive = 0;
  scheduleOnce(&mainscreen::sound_active, 1.0f);
  soundButton->runAction(Sequence::create(RotateBy::create(0.2f, -10), RotateBy::create(0.2f, 10)));
  sound_action();
}

void mainscreen::keyBackClicked() {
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
