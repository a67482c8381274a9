/*
 * Builds the activity selection screen and turns a touch on it into a change of scene. init() sets
 * the shared state, then addNodes() fills the node members from a table, and runAnimations()
 * starts the endless motions on those nodes. A touch on an activity button stores its number in
 * choice and schedules scene_replace(), which reads choice one second later, so this field is the
 * link between the two. isMultiLanguagePopupOpen is set when the language button is touched and
 * decides whether the back key closes the popup or leaves the screen.
 */
#include "levelscreen.h"

#include <cstddef>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "Navigation.h"
#include "NodeTable.h"
#include "ScreenKit.h"
#include "actions/ActionEase.h"
#include "actions/DelayTime.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "demoClass.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Sprite.h"

using ScreenKit::design;

namespace {

// Where the sparkle goes for button 1..6 (the buttons are rows of the node table; Navigation
// knows which scene each number starts).
constexpr engine::Vec2 kSparkles[levelscreen::kActivityCount] = {
    {323, 492}, {534, 504}, {737, 484}, {313, 229}, {527, 228}, {739, 234}};

// Each flower sways after its own delay.
constexpr float kFlowerDelays[4] = {0.5f, 0.2f, 0.3f, 0.7f};

// Forever: to `far` in 11 s, hidden, back to `home` in 2 s, shown.
void drift(engine::Node* cloud, engine::Vec2 home, engine::Vec2 far) {
  using namespace engine;
  // Both moves go to absolute places, so rounding does not add up however many rounds run. One
  // round takes 11 + 2 = 13 s, and the return trip is not seen because Hide comes before it.
  cloud->runAction(RepeatForever::create(
      Sequence::create(MoveTo::create(11.0f, design(far.x, far.y)), Hide::create(),
                       MoveTo::create(2.0f, design(home.x, home.y)), Show::create())));
}

// Starts 1000 below its place, bounces up after 1.0 s, then pulses every `pause` seconds.
void riseAndPulse(engine::Node* button, float pause) {
  using namespace engine;
  // The shift down happens at once, ahead of the delay, so the button is out of place from the
  // first frame. The move below is relative, so its 1000 must stay equal to this one for the
  // button to end where its table row put it.
  button->setPositionY(button->getPositionY() - 1000 * POSY());
  button->runAction(Sequence::create(DelayTime::create(1.0f),
                                     EaseBounceOut::create(MoveBy::create(1.0f, design(0, 1000)))));
  // This is a second action beside the rise, not a step after it, so the pulse cycle already runs
  // while the button waits and climbs.
  button->runAction(RepeatForever::create(ScreenKit::pulseAction(1.1f, 0.2f, pause)));
}

}  // namespace

bool levelscreen::isActivityAvailable(int button) { return Navigation::isActivityBuilt(button); }

bool levelscreen::init() {
  GoogleAnalytics::sendScreen("Vellamoor_LevelScreen");
  // The main screen stores 1 here, so the value tells the two screens apart.
  Which_Phase = 2;
  setKeypadEnabled(true);
  demoClass::ZorPromotion_ShowHomeScreenPopup(false);
  demoClass::ShowFullScreenAd();
  demoClass::ZorPromotion_ShowMoreButton();
  isMakeUp = false;
  choice = 0;
  setTouchEnabled(true);
  // The nodes must exist before runAnimations(), which uses the flower, cloud and button pointers
  // without a null test.
  addNodes();
  runAnimations();
  return true;
}

void levelscreen::addNodes() {
  using ScreenKit::NodeRow;
  using ScreenKit::Scale;
  // The flowers turn around this off-centre point when runAnimations() rotates them, so changing
  // it changes the sway as well as the place.
  constexpr engine::Vec2 kFlowerAnchor{0.6f, 0.3f};
  // clang-format off
  static const NodeRow<levelscreen> kNodes[] = {
      {&levelscreen::background,          "levelscreen_ipad_bg.png", {512, 384}, Scale::Screen, 0},
      {&levelscreen::frame,               "levelscreen_bg1.png",     {512, 400}, Scale::Screen, 1},
      {{&levelscreen::flowers, 0},        "level_flower1.png",       {93, 126},  Scale::Screen, 0, {}, kFlowerAnchor},
      {{&levelscreen::flowers, 1},        "level_flower2.png",       {100, 332}, Scale::Screen, 0, {}, kFlowerAnchor},
      {{&levelscreen::flowers, 2},        "level_flower3.png",       {963, 48},  Scale::Screen, 0, {}, kFlowerAnchor},
      {{&levelscreen::flowers, 3},        "level_flower4.png",       {977, 281}, Scale::Screen, 0, {}, kFlowerAnchor},
      {{&levelscreen::activityButtons, 0}, "levelscreen_level1.png", {323, 492}, Scale::Screen, 0},
      {{&levelscreen::activityButtons, 1}, "levelscreen_level2.png", {534, 504}, Scale::Screen, 0},
      {{&levelscreen::activityButtons, 2}, "levelscreen_level3.png", {737, 484}, Scale::Screen, 0},
      {{&levelscreen::activityButtons, 3}, "levelscreen_level4.png", {313, 229}, Scale::Screen, 0},
      {{&levelscreen::activityButtons, 4}, "levelscreen_level5.png", {532, 228}, Scale::Screen, 0},
      {{&levelscreen::activityButtons, 5}, "levelscreen_level6.png", {739, 229}, Scale::Screen, 0},
      {&levelscreen::sparkle,             "silver_star.plist",       {323, 492}, Scale::Screen, 2, {}, ScreenKit::kKeepAnchor, ScreenKit::kKeepTag, 255, true, 1.0f, nullptr, true},
      {&levelscreen::cloudLeft,           "levelcloud1.png",         {102, 684}, Scale::Screen, 0},
      {&levelscreen::cloudRight,          "levelcloud2.png",         {882, 713}, Scale::Screen, 0},
      {&levelscreen::languageButton,      "mainscreen_multi.png",    {63, 703},  Scale::Screen, 1},
      {&levelscreen::homeButton,          "back_btn.png",            {160, 703}, Scale::Base,   1},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kNodes);
}

void levelscreen::runAnimations() {
  using namespace engine;
  // The delay is part of the repeated sequence, so it returns in each round: flower 0 takes 0.5 +
  // 1 + 1 = 2.5 s and flower 1 takes 2.2 s, which lets them fall out of step. The turns of -10 and
  // 10 cancel, so the angle does not build up.
  for (std::size_t i = 0; i < flowers.size(); ++i) {
    flowers[i]->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kFlowerDelays[i]), RotateBy::create(1.0f, -10),
                         RotateBy::create(1.0f, 10))));
  }
  // The first point repeats the cloud's place in addNodes(). Change both together, or the first
  // trip starts somewhere else than the later ones.
  drift(cloudLeft, {102, 684}, {1100, 684});
  drift(cloudRight, {882, 713}, {-100, 713});
  riseAndPulse(languageButton, 1.2f);
  riseAndPulse(homeButton, 1.0f);
}

void levelscreen::touchesBegan(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  // The loop does not stop at a hit. If two buttons cover the point, both react and the higher
  // number stays in choice.
  for (int n = 1; n <= kActivityCount; ++n) {
    if (ScreenKit::hits(activityButtons[n - 1], touchPoint)) touchActivity(n);
  }
  if (ScreenKit::hits(languageButton, touchPoint)) touchLanguage();
  if (ScreenKit::hits(homeButton, touchPoint)) touchHome();
}

// `button` must be 1 to 6, since it indexes two arrays without a check.
void levelscreen::touchActivity(int button) {
  engine::Node* node = activityButtons[button - 1];
  choice = button;
  playEffect("SPARKLE.mp3");
  const float base = ScreenKit::baseScale();
  if (button == 1) {
    node->runAction(ScreenKit::pulseAction({1.1f * POSX(), 1.1f * POSY()}, {base, POSY()}, 0.2f));
  } else {
    const engine::Vec2 peak{1.1f * node->getScaleX(), 1.1f * node->getScaleY()};
    node->runAction(ScreenKit::pulseAction(peak, {base, base}, 0.2f));
  }
  // The 2 s lock outlasts the 1 s wait for scene_replace(), so a later touch does not change
  // choice before it is read.
  lockTouches(2.0f);
  scheduleOnce(&levelscreen::scene_replace, 1.0f);
  // One particle node serves the six buttons, so it is moved before it is restarted. Button 5
  // takes kSparkles[4], the design point (527, 228).
  const engine::Vec2 at = kSparkles[button - 1];
  sparkle->setPosition(design(at.x, at.y));
  ScreenKit::particleRestart(sparkle);
}

void levelscreen::touchLanguage() {
  isMultiLanguagePopupOpen = true;
  playClick();
  ScreenKit::pulse(languageButton);
  if (LanguageSelection* popup = LanguageSelection::openOn(this)) Multi_Lang_Level = popup;
}

void levelscreen::touchHome() {
  playClick();
  ScreenKit::pulse(homeButton);
  Navigation::toMainScreen();
}

void levelscreen::touch_enable() { unlockTouches(); }

void levelscreen::scene_replace() {
  // The more button is hidden only if the chosen activity is built, while startActivity() is
  // called either way.
  if (isActivityAvailable(choice)) demoClass::ZorPromotion_HideMoreButton();
  Navigation::startActivity(choice);
}

void levelscreen::keyBackClicked() {
  if (isMultiLanguagePopupOpen) {
    demoClass::ZorPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    // A popup that has already left this screen is not removed again; the pointer is cleared in
    // both cases.
    if (Multi_Lang_Level && Multi_Lang_Level->getParent() == this) removeChild(Multi_Lang_Level);
    Multi_Lang_Level = nullptr;
    return;
  }
  Navigation::toMainScreen();
  setKeypadEnabled(false);
}
