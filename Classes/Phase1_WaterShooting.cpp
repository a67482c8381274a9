/*
 * Runs a timed shooting game: candies cross three shelves, a touch aims the water pipe, and a hit
 * adds to the score. init builds the nodes in an order where later steps use earlier ones; closing
 * the hint calls startGame, which starts the clock and hands the rest to the timers set in
 * scheduleGame. playStarted and gameOver decide what a touch or the back key does. The game ends
 * through won or levelTimer, which both go through endGame to the result popup; closing that leads
 * by timers through levelComplete to the selection screen.
 */
#include "Phase1_WaterShooting.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "Navigation.h"
#include "NodeTable.h"
#include "ParticleSetup.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ProgressFromTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "audio/AudioEngine.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::design;
using ScreenKit::Scale;

namespace {

constexpr const char* kScreenName = "Vellamoor_WaterShooting";
constexpr const char* kClick = "other buttonNW.mp3";
constexpr const char* kWaterPipe = "WATER PIPE.mp3";
constexpr const char* kTicking = "TIMER.mp3";
constexpr float kTickSeconds = 3.23f;
constexpr const char* kTimeOver = "the time is over .mp3";
constexpr const char* kWonText = "winPopUp_You-Won-Text.png";
constexpr const char* kLostText = "winPopUp_You-Lose-_Text.png";
constexpr const char* kSprayFrame = "Phase1_WaterAnim%d.png";
constexpr float kSpraySecondsPerFrame = 0.05f;
constexpr float kRadToDeg = 57.29578f;
constexpr int kOverlayZ = 100000;
constexpr int kPopupZ = 100;
constexpr float kCandyStartX = 1200.0f;
constexpr float kCandyEndX = -100.0f;
constexpr float kCandyTravelSeconds = 7.0f;
constexpr unsigned kHitPoints = 5;
// A hit gives 5, so the twentieth one brings the score to 100 and wins.
constexpr unsigned kWinningScore = 99;  // more than this wins
// Equals kClockDelay plus kClockSeconds, so the time runs out just as the clock hand completes its
// turn. Change the three together.
constexpr float kGameSeconds = 22.0f;
constexpr float kClockDelay = 2.0f;
constexpr float kClockSeconds = 20.0f;

// Voice lines of setAudio, by voiceLine.
struct VoiceLine {
  unsigned number;
  const char* file;
};
constexpr VoiceLine kVoiceLines[] = {
    {1, "let's play a nice gam today.mp3"}, {5, "very good .mp3"}, {6, "you can try again .mp3"}};

// Result lines of setSFX, by resultKind: the line, the voice line that follows and its delay.
struct ResultLine {
  std::int32_t kind;
  const char* file;
  unsigned followingLine;
  float followingDelay;
};
constexpr ResultLine kResultLines[] = {{2, "aw look what a score marvelous .mp3", 5, 3.0f},
                                       {3, "better luck next time .mp3", 6, 2.0f}};

constexpr const char* kPraiseLines[] = {
    "you going good .mp3", "a few more .mp3",      "a aw you missing them .mp3",
    "good job .mp3",       "wow what an aim .mp3", "you are too good at that .mp3",
    "very weldone .mp3"};

engine::Random& randomSource() { return engine::EngineContext::current()->random(); }

std::string numbered(const char* pattern, int number) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}

// A delay of 1 + r seconds, r uniform in [0, 1).
float rowDelay() { return 1.0f + float(randomSource().fraction()); }

RefPtr<engine::ActionInterval> candyBounce() {
  return ScreenKit::pulseAction({0.9f * POSX(), 0.9f * POSY()}, {POSX(), POSY()}, 0.1f);
}

// A one-frame animation that swaps a sprite's picture together with its size.
RefPtr<engine::ActionInterval> showPicture(const char* image) {
  return ScreenKit::frameAnimation({image}, 0.1f);
}

RefPtr<engine::ActionInterval> sprayAnimation() {
  return ScreenKit::frameAnimation(ScreenKit::numberedPictures(kSprayFrame, {1, 2, 3, 4, 5}),
                                   kSpraySecondsPerFrame);
}

}  // namespace

// Per row: the counter of the next candy, the last index that may be sent, the height, and the two
// timer methods that take turns. Indexes refer to the shared candies array, where a row owns a
// block of 20; the middle row thus runs from 20 to 38.
const Phase1_WaterShooting::CandyRow Phase1_WaterShooting::kRows[3] = {
    {&Phase1_WaterShooting::topNext, 18, 527.0f, &Phase1_WaterShooting::candyMoveTopDelay,
     &Phase1_WaterShooting::candyMoveTop},
    {&Phase1_WaterShooting::middleNext, 38, 463.0f, &Phase1_WaterShooting::candyMoveMiddleDelay,
     &Phase1_WaterShooting::candyMoveMiddle},
    {&Phase1_WaterShooting::bottomNext, 58, 364.0f, &Phase1_WaterShooting::candyMoveBottomDelay,
     &Phase1_WaterShooting::candyMoveBottom},
};

// ---------------------------------------------------------------------------------------------
// Building

bool Phase1_WaterShooting::init() {
  GoogleAnalytics::sendScreen(kScreenName);
  lockTouches(1.0f);
  setKeypadEnabled(true);
  RefPtr<ParticleSetup> burst = ParticleSetup::create();
  // The panel and the burst layer are used later without null checks, so init fails when one is
  // missing.
  if (!addSettingPanel(kOverlayZ, true) || !burst) return false;
  addChild(burst, kOverlayZ);
  particles = burst.get();
  // Start indexes of the middle and bottom blocks in candies; they must match the i / 20 split in
  // buildCandies.
  middleNext = 20;
  bottomNext = 40;
  // The scenery comes first because buildCandies reads the z order of the backgrounds, and the
  // machine comes before the green part, which is added to the clock.
  buildScenery();
  for (int i = 0; i < kBackgroundCount; ++i) backgroundPositions[i] = backgrounds[i]->getPosition();
  buildProgressBar();
  buildCandies();
  buildMachineAndClock();
  buildClockGreenPart();
  buildPopups();
  // addScore and startGame use these two without checking them.
  return progressBar && clockGreenPart;
}

void Phase1_WaterShooting::buildScenery() {
  using P = Phase1_WaterShooting;
  // clang-format off
  static const ScreenKit::NodeRow<P> kScenery[] = {
      {{&P::backgrounds, 0}, "Phase1_background1.png",   {512, 539}, Scale::Screen, 1},
      {{&P::backgrounds, 1}, "Phase1_background2.png",   {505, 434}, Scale::Screen, 2},
      {{&P::backgrounds, 2}, "Phase1_background3.png",   {513, 342}, Scale::Screen, 3},
      {{&P::backgrounds, 3}, "Phase1_background4.png",   {513, 239}, Scale::Screen, 4},
      {{&P::backgrounds, 4}, "Phase1_background5.png",   {513, 156}, Scale::Screen, 5},
      {{&P::backgrounds, 5}, "Phase1_background6.png",   {88, 384},  Scale::Screen, 6},
      {{&P::backgrounds, 6}, "Phase1_background7.png",   {935, 384}, Scale::Screen, 7},
      {{&P::backgrounds, 7}, "Phase1_background8.png",   {512, 74},  Scale::Screen, 8},
      {&P::progressFrame,    "phase1_progressBarBG.png", {510, 724}, Scale::Screen, 10},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kScenery);
}

void Phase1_WaterShooting::buildProgressBar() {
  RefPtr<engine::ProgressTimer> bar =
      engine::ProgressTimer::create(Sprite::create("phase1_progressBarInside.png"));
  if (!bar) return;
  bar->setType(engine::ProgressTimer::Type::Bar);
  // A midpoint at the left edge and change along x alone make the bar grow from left to right at
  // full height.
  bar->setMidpoint({0.0f, 0.5f});
  bar->setBarChangeRate({1.0f, 0.0f});
  bar->setPercentage(0.0f);
  bar->setPosition(design(536, 724));
  ScreenKit::setScreenScale(bar.get());
  addChild(bar, 11);
  progressBar = bar.get();
}

// 1–4 from the random source, never the picture of the candy made just before.
int Phase1_WaterShooting::nextCandyImage() {
  // The low two bits give 0 to 3, hence pictures 1 to 4. A repeat moves on by one: after a 4,
  // another 4 becomes 5 and wraps to 1.
  candyImage = std::int32_t(randomSource().next() & 3u) + 1;
  if (candyImage == previousCandyImage) candyImage = previousCandyImage + 1;
  if (candyImage == 5) candyImage = 1;
  previousCandyImage = candyImage;
  return candyImage;
}

void Phase1_WaterShooting::buildCandies() {
  for (int i = 0; i < kCandyCount; ++i) {
    const int row = i / 20;
    RefPtr<Sprite> candy = Sprite::create(numbered("Phase1_candy%d.png", nextCandyImage()));
    candy->setPosition(design(kCandyStartX, kRows[row].y));
    ScreenKit::setScreenScale(candy.get());
    // Each row slides behind the front of its shelf (background pieces 2, 3, 4).
    addChild(candy, backgrounds[row + 1]->getZOrder() - 1);
    candies[i] = candy.get();
  }
}

void Phase1_WaterShooting::buildMachineAndClock() {
  using P = Phase1_WaterShooting;
  using ScreenKit::local;
  // Anchors the pipe and the spray at bottom centre, so the pipe turns about its foot and the
  // spray lengthens away from its own. The spray is a child of the pipe and therefore turns with
  // it.
  constexpr Vec2 kFoot{0.5f, 0.0f};
  // clang-format off
  static const ScreenKit::NodeRow<P> kMachine[] = {
      {&P::pipe,         "phase1_01_Machine_Shooting_pipe.png", {500, 181},    Scale::Screen, 12, {},        kFoot},
      {&P::stand,        "phase1_02_Machine_Stand.png",         {499, 178},    Scale::Base,   13},
      {&P::waterSpray,   "Phase1_WaterAnim1.png",               local(40, 80), Scale::Zero,   -1, &P::pipe,  kFoot},
      {&P::standShadow,  "phase1_03_Machine_Shadow.png",        local(46, 6),  Scale::Unit,   -1, &P::stand},
      {&P::clock,        "phase1_01_Timer.png",                 {967, 705},    Scale::Screen, 14},
      {&P::clockRedPart, "phase1_03_Red_Part.png",              local(45, 55), Scale::Unit,   1,  &P::clock},
      {&P::clockHand,    "phase1_04_Clock-hand.png",            local(45, 55), Scale::Unit,   2,  &P::clock, {0.45f, 0.19f}},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kMachine);
}

void Phase1_WaterShooting::buildClockGreenPart() {
  RefPtr<engine::ProgressTimer> green =
      engine::ProgressTimer::create(Sprite::create("phase1_02-Green-Part-.png"));
  if (!green) return;
  green->setType(engine::ProgressTimer::Type::Radial);
  green->setPercentage(0.0f);
  // The same point in the clock's space as the red part and the hand; z 3 draws the green part
  // over both.
  green->setPosition(45, 55);
  clock->addChild(green, 3);
  clockGreenPart = green.get();
}

// Both popups cover the screen: the result popup grows in at the end, the hint shows at once.
void Phase1_WaterShooting::buildPopups() {
  using P = Phase1_WaterShooting;
  using ScreenKit::kKeepAnchor;
  using ScreenKit::kKeepTag;
  using ScreenKit::local;
  constexpr engine::Size kScreen{1024, 768};
  // clang-format off
  static const ScreenKit::NodeRow<P> kPopups[] = {
      {&P::resultPopup,       nullptr,                     local(0, 0),     Scale::Zero,   kPopupZ, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, false, kScreen},
      {&P::resultShade,       "transprant.png",            local(512, 384), Scale::Screen, 0, &P::resultPopup, kKeepAnchor, kKeepTag, 255, true, 5.0f},
      {&P::resultFrame,       "winPopUp_Popup.png",        local(512, 410), Scale::Screen, 0, &P::resultPopup},
      {&P::resultText,        kLostText,                   local(512, 410), Scale::Screen, 0, &P::resultPopup},
      {&P::resultCloseButton, "winPopUp_Close-Button.png", local(791, 634), Scale::Base,   0, &P::resultPopup},
      {&P::hintPopup,         nullptr,                     local(0, 0),     Scale::Unit,   kPopupZ, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, false, kScreen},
      {&P::hintShade,         "transprant.png",            local(512, 384), Scale::Screen, 0, &P::hintPopup, kKeepAnchor, kKeepTag, 255, true, 5.0f},
      {&P::hintPicture,       "imgHintBackground.png",     local(512, 410), Scale::Screen, 0, &P::hintPopup},
      {&P::hintCloseButton,   "winPopUp_Close-Button.png", local(851, 660), Scale::Screen, 0, &P::hintPopup},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kPopups);
}

// ---------------------------------------------------------------------------------------------
// Starting and the candy rows

void Phase1_WaterShooting::startGame() {
  settingPanel->SettingPenalShow();
  lockTouches(1.0f);
  // The rotation is taken modulo a turn, so "to 720°" turns the hand once, with the green part.
  clockHand->runAction(engine::Sequence::create(engine::DelayTime::create(kClockDelay),
                                                engine::RotateTo::create(kClockSeconds, 720.0f)));
  // Same delay and length as the hand, so both agree: 12 seconds after the start the hand is half
  // way round and the part is at 50 percent.
  clockGreenPart->runAction(
      engine::Sequence::create(engine::DelayTime::create(kClockDelay),
                               engine::ProgressFromTo::create(kClockSeconds, 0.0f, 100.0f)));
  hintPopup->runAction(engine::ScaleTo::create(1.0f, 0.0f));
  audio().playEffect(kClick, false);
  playStarted = true;
  scheduleGame();
}

void Phase1_WaterShooting::scheduleGame() {
  // The top row begins with its delay step, so its first candy leaves 2 to 3 seconds after the
  // start, while the other two rows send theirs at 1 second.
  scheduleOnce(&Phase1_WaterShooting::candyMoveTopDelay, 1.0f);
  scheduleOnce(&Phase1_WaterShooting::candyMoveMiddle, 1.0f);
  scheduleOnce(&Phase1_WaterShooting::candyMoveBottom, 1.0f);
  scheduleOnce(&Phase1_WaterShooting::levelTimer, kGameSeconds);
  scheduleOnce(&Phase1_WaterShooting::clockVibration, 17.0f);
  voiceLine = 1;
  scheduleOnce(&Phase1_WaterShooting::setAudio, 0.1f);
  scheduleOnce(&Phase1_WaterShooting::appecirationStop, 9.0f);
  schedule(&Phase1_WaterShooting::zoomInOut, 0.2f);
  // One run and five repeats: six ticks.
  schedule(&Phase1_WaterShooting::stopClockSound, kTickSeconds, 5, 2.0f);
}

// The timers here take a method without arguments, so each row has its own pair of wrappers around
// the shared code.
void Phase1_WaterShooting::candyMoveTop() { sendCandy(kRows[0]); }
void Phase1_WaterShooting::candyMoveMiddle() { sendCandy(kRows[1]); }
void Phase1_WaterShooting::candyMoveBottom() { sendCandy(kRows[2]); }
void Phase1_WaterShooting::candyMoveTopDelay() { scheduleRowDelay(kRows[0]); }
void Phase1_WaterShooting::candyMoveMiddleDelay() { scheduleRowDelay(kRows[1]); }
void Phase1_WaterShooting::candyMoveBottomDelay() { scheduleRowDelay(kRows[2]); }

// Sends the row's next candy and schedules the delay step, which in turn schedules this one. Each
// step waits 1 to 2 seconds, so candies of a row start 2 to 4 seconds apart.
void Phase1_WaterShooting::sendCandy(const CandyRow& row) {
  unsigned& next = this->*row.next;
  // Returning before anything is scheduled ends the row's chain.
  if (next > row.limit) return;
  scheduleOnce(row.delayOp, rowDelay());
  Sprite* candy = candies[next++];
  // After 7 seconds the candy is past the left edge and jumps back to the start. It is not sent
  // again, because the counter only grows.
  candy->runAction(engine::Sequence::create(
      engine::MoveTo::create(kCandyTravelSeconds, design(kCandyEndX, row.y)),
      engine::Place::create(design(kCandyStartX, row.y))));
}

void Phase1_WaterShooting::scheduleRowDelay(const CandyRow& row) {
  scheduleOnce(row.moveOp, rowDelay());
}

void Phase1_WaterShooting::zoomInOut() {
  candies[randomSource().next() % kCandyCount]->runAction(candyBounce());
}

void Phase1_WaterShooting::clockVibration() {
  clock->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::RotateTo::create(0.2f, 10.0f), engine::RotateTo::create(0.2f, -10.0f))));
}

void Phase1_WaterShooting::stopClockSound() {
  if (RefPtr<SoundAction> tick = SoundAction::create(kTicking, kTickSeconds)) runAction(tick);
}

void Phase1_WaterShooting::touchOn() { unlockTouches(); }

void Phase1_WaterShooting::stopWaterSound() { audio().stopEffect(waterEffectId); }

// ---------------------------------------------------------------------------------------------
// Shooting

void Phase1_WaterShooting::shoot() {
  audio().stopEffect(waterEffectId);
  waterEffectId = audio().playEffect(kWaterPipe, false);
  // The old stop timer must go first. With shots at 0 and 0.3 seconds it would fire at 0.4 and cut
  // the second sound after 0.1 seconds; now that sound stops at 0.7.
  unschedule(&Phase1_WaterShooting::stopWaterSound);
  scheduleOnce(&Phase1_WaterShooting::stopWaterSound, 0.4f);
  Sprite* candy = candyUnderTouch();
  if (!candy || inSideArea()) {
    aimAndSpray(touchPoint);
    return;
  }
  hitCandy(candy);
}

// The topmost candy under the finger that can still be hit (a fading one cannot).
Sprite* Phase1_WaterShooting::candyUnderTouch() const {
  // Backwards, because later rows have a higher z order and later candies of a row are drawn over
  // earlier ones.
  for (int i = kCandyCount - 1; i >= 0; --i) {
    Sprite* candy = candies[i];
    if (candy->getOpacity() == 255 && ScreenKit::hits(candy, touchPoint)) return candy;
  }
  return nullptr;
}

// Candies behind the side pieces of the stall cannot be hit.
bool Phase1_WaterShooting::inSideArea() const {
  // The box reaches 10 design units right and up from the finger. At x 905 it ends at 915 and so
  // overlaps the right area, which starts at 910.
  const engine::Rect touchBox(touchPoint, {10 * POSX(), 10 * POSY()});
  const engine::Rect left(0, 310 * POSY(), 110 * POSX(), 768 * POSY());
  const engine::Rect right(910 * POSX(), 310 * POSY(), 210 * POSX(), 768 * POSY());
  return touchBox.intersectsRect(left) || touchBox.intersectsRect(right);
}

void Phase1_WaterShooting::hitCandy(Sprite* candy) {
  const Vec2 at = candy->getPosition();
  // The candy travels 1300 design units in 7 seconds, about 186 a second, and keeps moving left
  // after the hit; spray and burst are placed 50 units ahead of its centre.
  aimAndSpray({at.x - 50 * POSX(), at.y});
  particles->ResetParticle(false, {at.x - 50 * POSX(), at.y + 20 * POSY()}, 0.2f);
  // As long as the candy's 0.1 second wait plus its 0.2 second fade. During the wait its opacity
  // is still 255, so candyUnderTouch would accept it a second time.
  lockTouches(0.3f);
  candy->runAction(engine::Spawn::create(
      candyBounce(),
      engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeOut::create(0.2f))));
  addScore();
  // After a praise the next one has to wait 1.5 seconds; hits in between score without one.
  if (praiseAllowed == 1) {
    praiseAllowed = 0;
    appecirationSet();
    scheduleOnce(&Phase1_WaterShooting::appecirationStop, 1.5f);
  }
  if (score > kWinningScore) won();
}

void Phase1_WaterShooting::addScore() {
  const unsigned before = score;
  score += kHitPoints;
  // The score serves directly as the percentage, so 100 points fill the bar; the zero duration
  // makes it jump, for example from 45 to 50.
  progressBar->runAction(engine::ProgressFromTo::create(0.0f, float(before), float(score)));
}

void Phase1_WaterShooting::aimAndSpray(Vec2 target) {
  const Vec2 delta = target - pipe->getPosition();
  // x before y gives the clockwise angle from straight up, as setRotation expects: a target 100
  // right and 100 up gives 45 degrees, one 100 left and 100 up gives -45.
  pipe->setRotation(std::atan2(delta.x, delta.y) * kRadToDeg);
  const float distance = stand->getPosition().distance(touchPoint);
  const float standHeight = stand->getContentSize().height;
  // The spray's vertical scale: with POSY 1, a stand 100 high and a distance of 300, 300 / (100 +
  // 200) gives 1.
  const float length = distance / (POSY() * standHeight + POSY() * 200.0f);
  // Shown at once by a scale of zero duration, then five frames of 0.05 seconds, a quarter second
  // in all, then hidden by scaling to zero.
  waterSpray->runAction(engine::Sequence::create(engine::ScaleTo::create(0.0f, 1.0f, length),
                                                 sprayAnimation(),
                                                 engine::ScaleTo::create(0.0f, 0.0f)));
}

// ---------------------------------------------------------------------------------------------
// Voice lines

void Phase1_WaterShooting::setAudio() {
  audio().stopEffect(voiceEffectId);
  for (const VoiceLine& line : kVoiceLines) {
    if (line.number == voiceLine) voiceEffectId = audio().playEffect(line.file, false);
  }
}

void Phase1_WaterShooting::setSFX() {
  for (const ResultLine& line : kResultLines) {
    if (line.kind != resultKind) continue;
    voiceEffectId = audio().playEffect(line.file, false);
    voiceLine = line.followingLine;
    scheduleOnce(&Phase1_WaterShooting::setAudio, line.followingDelay);
  }
}

void Phase1_WaterShooting::appecirationSet() {
  // One line per praise, in list order; the counter runs on past the list, so this check keeps the
  // index valid and later praise is silent.
  if (praiseCount < std::size(kPraiseLines)) audio().playEffect(kPraiseLines[praiseCount], false);
  ++praiseCount;
}

void Phase1_WaterShooting::appecirationStop() { praiseAllowed = 1; }

// ---------------------------------------------------------------------------------------------
// The end

void Phase1_WaterShooting::won() {
  resultKind = 2;
  audio().stopAllEffects();
  endGame(kWonText);
  // Otherwise the time-over would still fire after a win and replace its result. The shaking is
  // cancelled too: endGame stops a running shake, not one still scheduled.
  unschedule(&Phase1_WaterShooting::levelTimer);
  unschedule(&Phase1_WaterShooting::clockVibration);
  // By then the popup has finished its 1 second wait and 1 second of growing.
  scheduleOnce(&Phase1_WaterShooting::setSFX, 2.0f);
}

void Phase1_WaterShooting::levelTimer() {
  // Must come before the time-over line, which it would silence.
  audio().stopAllEffects();
  voiceEffectId = audio().playEffect(kTimeOver, false);
  resultKind = 3;
  endGame(kLostText);
  scheduleOnce(&Phase1_WaterShooting::setSFX, 2.0f);
}

// What a win and the time-over share: play stops, the clock stands still, the popup grows in.
void Phase1_WaterShooting::endGame(const char* resultPicture) {
  settingPanel->SettingPenalHide();
  gameOver = true;
  // Either step of a row may be the one pending, so both are cancelled.
  for (const CandyRow& row : kRows) {
    unschedule(row.moveOp);
    unschedule(row.delayOp);
  }
  unschedule(&Phase1_WaterShooting::zoomInOut);
  for (Sprite* candy : candies) {
    candy->stopAllActions();
    // A candy stopped in mid-bounce would otherwise keep an odd size.
    ScreenKit::setScreenScale(candy);
  }
  relockTouches(1.0f);
  clock->stopAllActions();
  clockGreenPart->stopAllActions();
  // The shake may have been stopped at a tilt.
  clock->setRotation(0.0f);
  showResult(resultPicture);
}

void Phase1_WaterShooting::showResult(const char* resultPicture) {
  resultText->runAction(showPicture(resultPicture));
  resultPopup->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                  engine::ScaleTo::create(1.0f, 1.0f)));
}

void Phase1_WaterShooting::closeResult() {
  setTouchEnabled(false);
  // A popup still growing in must not grow back after it was closed.
  resultPopup->stopAllActions();
  resultPopup->runAction(engine::ScaleTo::create(1.0f, 0.0f));
  scheduleOnce(&Phase1_WaterShooting::levelComplete, 2.0f);
  audio().playEffect(kClick, false);
}

void Phase1_WaterShooting::levelComplete() {
  setTouchEnabled(false);
  settingPanel->SettingPenalHide();
  particles->ResetParticle(true, {0.0f, 0.0f}, 0.0f);
  // Gives the burst 4 seconds; with the 2 of closeResult, the scene change comes 6 seconds after
  // the popup is closed.
  scheduleOnce(&Phase1_WaterShooting::redirectLevelScreen, 4.0f);
}

void Phase1_WaterShooting::redirectLevelScreen() { leaveToLevelScreen(); }

void Phase1_WaterShooting::leaveToLevelScreen() { Navigation::toActivitySelection(); }

// ---------------------------------------------------------------------------------------------
// Input

// Whether the touch lies on the button where the popup shows it now (also while it grows).
bool Phase1_WaterShooting::popupButtonHit(engine::Layer* popup, Sprite* button) const {
  // A zero scale cannot be inverted, and a popup not shown has no button to press.
  if (popup->getScaleX() == 0.0f || popup->getScaleY() == 0.0f) return false;
  return ScreenKit::hits(button, popup->parentToNodeTransform().apply(touchPoint));
}

void Phase1_WaterShooting::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  // Comes first because the button tests and shoot read touchPoint.
  recordTouch(touches);
  if (!playStarted) {
    if (popupButtonHit(hintPopup, hintCloseButton)) startGame();
    return;
  }
  if (gameOver) {
    if (popupButtonHit(resultPopup, resultCloseButton)) closeResult();
    return;
  }
  shoot();
}

void Phase1_WaterShooting::touchesMoved(const engine::TouchSet& touches) { recordTouch(touches); }

void Phase1_WaterShooting::touchesEnded(const engine::TouchSet& touches) { recordTouch(touches); }

// Before the start the key acts like the hint's close button, during play it leaves at once, and
// after the end it closes the result popup.
void Phase1_WaterShooting::keyBackClicked() {
  audio().stopAllEffects();
  if (!playStarted) {
    startGame();
    return;
  }
  if (!gameOver) {
    leaveToLevelScreen();
    return;
  }
  // With this cleared, a second press takes the branch above and leaves without waiting for the
  // timers.
  gameOver = false;
  // The end's touch unlock would otherwise let the stopped candies be shot while leaving.
  cancelTouchUnlock();
  closeResult();
}

Sprite* Phase1_WaterShooting::getCandy(int index) const {
  if (index < 0 || index >= kCandyCount) return nullptr;
  return candies[index];
}

Sprite* Phase1_WaterShooting::getBackground(int index) const {
  if (index < 0 || index >= kBackgroundCount) return nullptr;
  return backgrounds[index];
}
