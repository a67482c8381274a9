/*
 * Turns touches, applied items and category taps into eye movement, particles and sound. Timed
 * steps are scheduled on the owning layer, whose operations lead back to glance(), sparkle(),
 * praiseDone() and promptDone(); the last two clear the busy flags that limit how often speech
 * starts. attachTo() has to run before the methods that schedule, since they use owner and the
 * stored operations unchecked. Bursts are kept as raw pointers to children of the layer, so a
 * burst must leave the list when it leaves the layer.
 */
#include "CharacterReactions.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GameState.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "core/Log.h"
#include "input/Touch.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using engine::Vec2;

namespace {

constexpr const char* kBurstFile = "ToolCompleteParticle.plist";
constexpr const char* kTap = "TAP.mp3";
constexpr const char* kSparkle = "SPARKLE %d.mp3";
constexpr int kSparkleCount = 5;
constexpr float kGlanceMove = 0.2f;
constexpr float kGlanceHold = 1.0f;
constexpr float kHomePulse = 0.5f;

// The glance looks by (random AND 3): how far each eye moves, design units.
struct Look {
  Vec2 left;
  Vec2 right;
};
constexpr Look kLooks[4] = {
    {{5, 5}, {-5, 5}},     // up, towards the nose
    {{5, 0}, {-5, 0}},     // towards the nose
    {{-5, -5}, {-5, -5}},  // down to the left
    {{5, 0}, {5, 0}},      // to the right
};

engine::AudioEngine& audio() { return engine::EngineContext::current()->audio(); }
engine::Random& randomSource() { return engine::EngineContext::current()->random(); }

// The point the eyes look straight ahead at: (512, 434) on the design canvas.
Vec2 lookCentre() {
  const float w = My_ScreenSize.width;
  const float h = My_ScreenSize.height;
  // Half the height plus 50 units of a 768-high canvas: 384 + 50 = 434.
  return {w * 0.5f, h * 0.5f + h * 50.0f / 768.0f};
}

void runGlance(engine::Sprite* eye, Vec2 by) {
  if (!eye) return;
  const Vec2 v{by.x * POSX(), by.y * POSY()};
  // The last step undoes the first, so a glance adds no lasting offset. It takes 0.2 + 1.0 + 0.2 =
  // 1.4 s, well within the 8 s between glances.
  eye->runAction(engine::Sequence::create(engine::MoveBy::create(kGlanceMove, v),
                                          engine::DelayTime::create(kGlanceHold),
                                          engine::MoveBy::create(kGlanceMove, -v)));
}

}  // namespace

// Only a reference is kept, so the table has to outlive this object.
CharacterReactions::CharacterReactions(const Table& t) : table(t) {}

void CharacterReactions::attachTo(engine::Layer* layer, const Operations& operations,
                                  engine::Sprite* left, engine::Sprite* right,
                                  SettingPanel* panel) {
  owner = layer;
  ops = operations;
  eyeLeft = left;
  eyeRight = right;
  settingPanel = panel;
  // The homes are read once, here, so the eyes must already stand in their resting place. A
  // missing eye is allowed and skipped throughout.
  if (eyeLeft) eyeLeftHome = eyeLeft->getPosition();
  if (eyeRight) eyeRightHome = eyeRight->getPosition();
}

void CharacterReactions::startGlances() { owner->schedule(ops.glance, kGlanceSeconds); }

void CharacterReactions::trackTouch(const engine::Touch* touch, bool began) {
  const Vec2 gl = touch->getLocation();
  touchPoint = (began || table.followInLayerSpace) ? owner->convertToNodeSpace(gl) : gl;
}

void CharacterReactions::followFinger() {
  // Stops new glances from starting while the finger steers the eyes; eyesHome() schedules them
  // again.
  owner->unschedule(ops.glance);
  // The offset is added to the homes, not to the current positions, so repeated moves do not pile
  // up. With an eyeFactor of 0.05, a finger at (612, 434) puts both eyes 5 units to the right of
  // home.
  const Vec2 offset = (touchPoint - lookCentre()) * table.eyeFactor;
  if (eyeLeft) eyeLeft->setPosition(eyeLeftHome + offset);
  if (eyeRight) eyeRight->setPosition(eyeRightHome + offset);
}

void CharacterReactions::eyesHome() {
  if (eyeLeft) eyeLeft->setPosition(eyeLeftHome);
  if (eyeRight) eyeRight->setPosition(eyeRightHome);
  startGlances();  // a pending timer keeps its phase
}

void CharacterReactions::glance() {
  // The mask keeps the two lowest bits, so the index always fits the four rows; a random value of
  // 14 gives row 2, down to the left.
  const Look& look = kLooks[randomSource().next() & 3u];
  runGlance(eyeLeft, look.left);
  runGlance(eyeRight, look.right);
}

void CharacterReactions::praise() {
  // The table needs at least one praise line, as a remainder by zero is undefined. The stored
  // index counts from 1: with 3 lines, a random value of 7 gives 7 % 3 + 1 = 2 and plays element
  // 1.
  const auto count = std::uint32_t(table.praiseLines.size());
  praiseIndex = int(randomSource().next() % count) + 1;
  audio().stopAllEffects();
  audio().playEffect(table.praiseLines[std::size_t(praiseIndex - 1)]);
}

void CharacterReactions::sparkle() {
  sparkleIndex = int(randomSource().next() % kSparkleCount) + 1;
  char name[32];
  std::snprintf(name, sizeof name, kSparkle, sparkleIndex);
  audio().playEffect(name);
}

// The list takes no ownership and the burst is not on the layer yet, so the caller must add the
// returned node before letting go of it.
engine::RefPtr<engine::Node> CharacterReactions::addBurst(Vec2 position, float scale) {
  engine::RefPtr<engine::Node> burst = ScreenKit::makeParticle(kBurstFile);
  if (table.particleScreenScale) ScreenKit::setScreenScale(burst.get());
  burst->setPosition(position);
  if (scale > 0.0f) burst->setScale(scale * ScreenKit::baseScale());
  bursts.push_back(burst.get());
  return burst;
}

void CharacterReactions::react(int category) {
  const bool placed = category >= 0 && category < categoryCount();
  const Spot* spot = placed ? &table.spots[std::size_t(category)] : nullptr;
  engine::RefPtr<engine::Node> burst =
      addBurst(spot ? ScreenKit::design(spot->first.x, spot->first.y) : Vec2{},
               spot ? spot->firstScale : 0.0f);
  // Tracks the first burst only; a twin is found just in the list.
  completeParticle = burst.get();
  // The delay puts the sparkle after the stopAllEffects() in praise() below, which would otherwise
  // silence it.
  owner->scheduleOnce(ops.sparkle, kSparkleDelay);
  if (praiseBusy == 0) {
    praiseBusy = 1;
    owner->scheduleOnce(ops.praiseDone, kPraiseSeconds);
    praise();
  }
  if (spot && spot->twin) {
    engine::RefPtr<engine::Node> second =
        addBurst(ScreenKit::design(spot->second.x, spot->second.y), spot->secondScale);
    owner->addChild(second, kBurstZ);
  }
  owner->addChild(burst, kBurstZ);
}

void CharacterReactions::prompt(const char* line) {
  audio().playEffect(kTap);
  // Until promptDone() clears the flag, further calls play only the tap sound.
  if (promptBusy != 0) return;
  promptBusy = 1;
  audio().stopAllEffects();
  audio().playEffect(line);
  owner->scheduleOnce(ops.promptDone, kPromptSeconds);
}

void CharacterReactions::markUsed(int category) {
  if (category >= 0 && category < categoryCount()) categoryUsed[std::size_t(category)] = true;
}

void CharacterReactions::watchFinish() {
  const auto used = categoryUsed.begin();
  // Reads one array entry per spot, so the table may list at most kMaxCategories spots.
  if (!std::all_of(used, used + categoryCount(), [](bool u) { return u; })) return;
  // finishOpened limits this to once per object, while the two shared flags hold it back as long
  // as either is set.
  if (finishOpened || *table.levelFlag || *table.resetFlag) return;
  finishOpened = true;
  *table.resetFlag = true;
  engine::log("setting btn open");
  audio().playEffect(table.finishLine);
  if (!settingPanel) return;
  settingPanel->OpenSettingPanel();
  const float s = ScreenKit::baseScale();
  // Each round ends at the base scale where the next begins, so the one-second pulse repeats
  // without a jump.
  settingPanel->getHomeButton()->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kHomePulse, s * 0.9f), engine::ScaleTo::create(kHomePulse, s))));
}

void CharacterReactions::removeFinishedBursts() {
  std::erase_if(bursts, [this](engine::Node* burst) {
    if (!ScreenKit::particleIsFinished(burst)) return false;
    // Cleared before the removal, which may free the node, so that getCompleteParticle() does not
    // hand out a dead pointer.
    if (burst == completeParticle) completeParticle = nullptr;
    burst->removeFromParent();
    return true;
  });
}
