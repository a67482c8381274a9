/*
 * Runs the cooking screen as one chain of steps: popcorn is baked and poured, batter is mixed and
 * fried, four pancakes are plated, and then the party table opens. A touch passes through a table
 * of pick rules whose handlers raise a drag flag; moves and releases go through the drag table,
 * which calls that item's reach or release handler. What may be touched next is held in sprite
 * opacities, tags and done flags, so each step unlocks its successor by changing those, often from
 * a delayed callback. Animations, sounds, callbacks and touch locks run side by side and are
 * matched only by their durations, so changing one number means adding up the others again.
 */
#include "KIDS_PANVIEW.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "HintAnimation.h"
#include "Navigation.h"
#include "NodeTable.h"
#include "Opacity.h"
#include "ParticleNode.h"
#include "ParticleSetup.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "TagChangeAction.h"
#include "Timeline.h"
#include "TouchChecks.h"
#include "actions/ActionEase.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "scene/Sprite.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::design;
using K = KIDS_PANVIEW;
using ScreenKit::kKeepAnchor;
using ScreenKit::kKeepTag;
using ScreenKit::local;
using ScreenKit::Scale;

namespace {

constexpr const char* kScreenName = "Vellamoor_Pancakeview";
constexpr const char* kTap = "TAP.mp3";
constexpr const char* kFryingParticle = "P12_acfuelOverload11.plist";
constexpr const char* kOvenClosed = "Food_VIEW_2-Ovan-Close-Door.png";
constexpr const char* kOvenOpen = "Food_VIEW_3-Ovan-Open-Door.png";
constexpr const char* kDoorOpenSound = "OVEN DOOR OPEN.mp3";
constexpr const char* kStoveSound = "OVEN ON _ OFF.mp3";
constexpr const char* kStoveOffImage = "Food_VIEW_STAVE_01_off_btn.png";
constexpr int kPanelZ = 500;
constexpr int kOverlayZ = 200;
constexpr int kParticleZ = 10000;
constexpr int kLifted = 50;  // z of an item in the hand
// Length of the opening speech started in init(): 0.5 s pause + 1.82 s + 1.72 s = 4.04 s. Change
// it together with those lines, or touches come on at the wrong moment.
constexpr float kStartSeconds = 4.04f;

// Tags that mark the phases of items touched more than once.
constexpr int kDoorOnPopcorn = 10;
constexpr int kOpened = 21;  // door opened; packet emptied for good
// Carried by the popcorn packet, not the door. It is what lets a touch on the packet take the
// baked popcorn out.
constexpr int kPopcornBaked = 11;
// Tag of the batter bowl: 25 while it may be picked up, 26 from the moment pouring starts, so it
// can't be picked up twice.
constexpr int kBowlOffered = 25;
constexpr int kBowlPoured = 26;
// The stove button passes through 75, 74 and then 76, so the numbers do not rise with the steps.
constexpr int kStoveMayGoOn = 75;
constexpr int kStoveOn = 74;
constexpr int kStoveOffForGood = 76;

// Uniform scale for x and y alike, used where a picture must keep its proportions; POSX() and
// POSY() may stretch the axes differently.
float S() { return ScreenKit::baseScale(); }

// Lower corners of the pick areas in design units, in the order the pancakes are taken. They fit
// the pan only where parkFryPan() puts it, so moving that spot means moving these as well.
constexpr Vec2 kPancakePickOrigins[K::kPancakes] = {{338, 309}, {312, 325}, {275, 315}, {297, 298}};
constexpr engine::Size kPancakePickSize{40, 30};
// Where pancake k (1..4) is picked up: a design origin and an unscaled size.
engine::Rect pickArea(int k) { return {kPancakePickOrigins[k - 1], kPancakePickSize}; }

// ---------------------------------------------------------------------------------------------
// Actions

using Act = RefPtr<engine::FiniteTimeAction>;

Act wait(float seconds) { return engine::DelayTime::create(seconds); }
Act seq(engine::ActionList actions) { return engine::Sequence::create(std::move(actions)); }
Act both(Act a, Act b) { return engine::Spawn::createWithTwoActions(std::move(a), std::move(b)); }
Act scaleTo(float seconds, float x, float y) { return engine::ScaleTo::create(seconds, x, y); }
// Scales are absolute, so an item laid out with Scale::Screen returns to its normal size only
// through POSX() and POSY(), not through 1.
Act scaleScreen(float seconds, float factor = 1.0f) {
  return scaleTo(seconds, factor * POSX(), factor * POSY());
}
// Counterpart of scaleScreen() for the uniform base scale: factor 0.5 gives half of S() on both
// axes.
Act scaleUniform(float seconds, float factor = 1.0f) {
  return engine::ScaleTo::create(seconds, factor * S());
}
Act moveTo(float seconds, float x, float y) {
  return engine::MoveTo::create(seconds, design(x, y));
}
// The distances are scaled directly, because design() is meant for positions and this is an offset
// from wherever the node stands.
Act moveBy(float seconds, float dx, float dy) {
  return engine::MoveBy::create(seconds, {dx * POSX(), dy * POSY()});
}
Act rotateTo(float seconds, float degrees) { return engine::RotateTo::create(seconds, degrees); }
Act show() { return engine::Show::create(); }
Act hide() { return engine::Hide::create(); }
// Wrapped as an action so that a tag can change after a wait in a sequence. Stopping the node's
// actions before that moment also cancels the change.
Act tagChange(int tag) { return TagChangeAction::create(unsigned(tag)); }
Act fadeOut(float seconds) { return engine::FadeOut::create(seconds); }
Act fadeIn(float seconds) { return engine::FadeIn::create(seconds); }

// A frame animation; the last frame stays.
Act frames(const std::vector<std::string>& pictures, float secondsPerFrame) {
  return ScreenKit::frameAnimation(pictures, secondsPerFrame);
}
// Lasts the count of numbers times the seconds for one picture: {2, 3, 4, 5} at 0.3 s takes 1.2 s.
// The timings of the steps below are built on such sums.
Act numberedFrames(const char* pattern, std::initializer_list<int> numbers, float seconds) {
  return frames(ScreenKit::numberedPictures(pattern, numbers), seconds);
}

void run(engine::Node* node, const Act& action) { node->runAction(action); }
// Used mainly for shadows, which must stay hidden until the item they belong to is back in place;
// the delay has to equal the length of the item's way home.
void showAfter(engine::Node* node, float seconds) { run(node, seq({wait(seconds), show()})); }

// Pulses marking the offered item: one round, repeated until the item's actions are stopped.
enum class Pulse { Shelf, Grow, Return, LongReturn, Quick, Uniform, UniformReturn, Pancake };
// One round lasts before + 2 × seconds + after. Shelf takes 0 + 0.5 + 0.5 + 0.3 = 1.3 s,
// LongReturn 0.5 + 0.5 + 0.5 + 1.3 = 2.8 s. The waits belong to the round and so come back in each
// repeat.
struct PulseRow {
  float before;  // wait before the squeeze
  float peak;    // scale factor reached in `seconds`, then back to 1 in `seconds`
  float seconds;
  float after;  // wait at the end of the round
  Scale scale;  // Screen, Base or Unit
};
// clang-format off
constexpr PulseRow kPulses[] = {
    /* Shelf */         {0.0f, 0.9f, 0.5f, 0.3f, Scale::Screen},
    /* Grow */          {0.0f, 1.3f, 0.5f, 0.3f, Scale::Screen},
    /* Return */        {0.5f, 0.9f, 0.5f, 0.0f, Scale::Screen},
    /* LongReturn */    {0.5f, 0.9f, 0.5f, 1.3f, Scale::Screen},
    /* Quick */         {0.0f, 0.9f, 0.5f, 0.0f, Scale::Screen},
    /* Uniform */       {0.0f, 0.9f, 0.5f, 0.0f, Scale::Base},
    /* UniformReturn */ {0.5f, 0.9f, 0.5f, 0.0f, Scale::Base},
    /* Pancake */       {0.0f, 1.3f, 0.3f, 0.0f, Scale::Unit},
};
// clang-format on

// Scale x and y of a rule at `factor`.
Vec2 scaleOf(Scale scale, float factor) {
  // The scale kind must match how the node was laid out; otherwise the pulse would leave the item
  // at a different resting size. Children such as the pancakes in the pan use the plain factor,
  // since their parent already carries the screen scale.
  if (scale == Scale::Screen) return {factor * POSX(), factor * POSY()};
  if (scale == Scale::Base) return {factor * S(), factor * S()};
  return {factor, factor};
}

// Starts a pulse beside whatever the node is already doing. The Return kinds wait 0.5 s first,
// which is exactly the time of the moves home, so the squeeze begins once the item has arrived.
void pulse(engine::Node* node, Pulse kind) {
  // The enum value is the row index, so Pulse and kPulses must keep the same order and length.
  const PulseRow& row = kPulses[int(kind)];
  engine::ActionList round{ScreenKit::pulseAction(scaleOf(row.scale, row.peak),
                                                  scaleOf(row.scale, 1), row.seconds, row.before)};
  if (row.after > 0) round.push_back(wait(row.after));
  // The repetition has no end of its own. Pick handlers call stopAllActions(), which also drops
  // any other action on the node and can leave its scale in the middle of a squeeze.
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(std::move(round))));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The touch tables

// Touch move: every item being dragged follows the finger at its offset; its box meeting the
// target rectangle completes the step.
struct KIDS_PANVIEW::DragRule {
  // Member pointers let one table serve all drags. The flag is raised by the pick handler and
  // lowered here in the drag code, on reaching the target or on release.
  bool KIDS_PANVIEW::*flag;
  SpriteId item;
  Vec2 offset;        // design units
  // Corner of the target rectangle, not its centre; design() is applied to it when the rule runs.
  Vec2 target;        // design units
  engine::Size size;  // unscaled points
  // Called once the target is met, with the flag already lowered, so the release handler does not
  // follow for the same drag.
  Op reach;
  // Called when the finger goes up or the touch is cancelled while the flag is still raised; it
  // has to bring the item back to a state in which its pick rule matches again.
  Op release;
};

// clang-format off
const KIDS_PANVIEW::DragRule KIDS_PANVIEW::kDragRules[] = {
    {&K::dragPopcornPacket, popcornPacket, {0, 80}, {109, 552}, {5, 5}, &K::popcornPacketInOven, &K::popcornPacketBack},
    {&K::dragBakedPopcorn, bakedPopcorn, {0, 80}, {102, 259}, {5, 5}, &K::bakedPopcornOnTheCounter, &K::bakedPopcornBackInOven},
    {&K::dragMilkBox, milkBox, {0, 80}, {734, 564}, {5, 5}, &K::pourMilk, &K::milkBack},
    {&K::dragFlourBox, flourBox, {0, 75}, {737, 563}, {5, 5}, &K::pourFlour, &K::flourBack},
    {&K::dragEgg, egg, {0, 75}, {736, 615}, {10, 10}, &K::eggOverBowl, &K::eggBack},
    {&K::dragBlender, blender, {-80, 40}, {708, 560}, {5, 5}, &K::mixBatter, &K::blenderBack},
    {&K::dragBatterBowl, batterBowl, {0, 70}, {555, 527}, {5, 5}, &K::pourBatter, &K::batterBowlHome},
    {&K::dragFryPan, fryPan, {-100, -20}, {334, 307}, {5, 5}, &K::parkFryPan, &K::fryPanBack},
    {&K::dragPancake1, pancakeInHand, {0, 70}, {500, 250}, {50, 50}, &K::pancakeOnPlateK<1>, &K::pancakeBackK<1>},
    {&K::dragPancake2, pancakeInHand, {0, 70}, {500, 250}, {50, 50}, &K::pancakeOnPlateK<2>, &K::pancakeBackK<2>},
    {&K::dragPancake3, pancakeInHand, {0, 70}, {500, 250}, {50, 50}, &K::pancakeOnPlateK<3>, &K::pancakeBackK<3>},
    {&K::dragPancake4, pancakeInHand, {0, 70}, {500, 250}, {50, 50}, &K::pancakeOnPlateK<4>, &K::pancakeBackK<4>},
    {&K::dragPopcornToBowl, bakedPopcorn, {0, 70}, {260, 247}, {5, 5}, &K::pourPopcorn, &K::popcornBackOnCounter},
};
// clang-format on

bool KIDS_PANVIEW::*const KIDS_PANVIEW::kPancakeDrags[kPancakes] = {
    &K::dragPancake1, &K::dragPancake2, &K::dragPancake3, &K::dragPancake4};

// ---------------------------------------------------------------------------------------------
// Building

bool KIDS_PANVIEW::init() {
  // The setup order matters at the end: nodes are built before the opening lines start, and a
  // false return before that point leaves the screen without its sprites.
  GoogleAnalytics::sendScreen(kScreenName);
  setKeypadEnabled(true);
  if (!addSettingPanel(kPanelZ)) return false;
  RefPtr<HintAnimation> hint = HintAnimation::create();
  RefPtr<ParticleSetup> bursts = ParticleSetup::create();
  // Both helpers are needed by nearly every step through plain pointers that are used without a
  // null check, so the screen gives up here if either is missing.
  if (!hint || !bursts) return false;
  addChild(hint, kOverlayZ);
  // A plain pointer is enough, since addChild() keeps the node alive after the local reference
  // goes.
  hintLayer = hint.get();
  addChild(bursts, kOverlayZ);
  particleLayer = bursts.get();
  buildNodes();
  // Step 0: the opening lines; touches come on once they have been said.
  runAction(soundSequence({{0.5f, "time to make some snakes .mp3", 1.82f},
                           {0.0f, "let's make some pop corns .mp3", 1.72f}}));
  // Keeps the packet, already pulsing since buildNodes(), from being picked up during the opening
  // speech.
  lockTouches(kStartSeconds);
  return true;
}

// Builds all sprites from one table and then sets what a row can't express. Rows with a parent
// come after the parent's own row. Items that appear later start hidden, at scale zero or parked
// off screen, and the step that needs them changes only that property, so the start state here and
// the step's animation must agree.
void KIDS_PANVIEW::buildNodes() {
  using Row = ScreenKit::NodeRow<KIDS_PANVIEW>;
  constexpr auto S = &K::sprites;
  constexpr auto F = &K::fryingParticles;
  // Only the milk box starts at this opacity. Its pick rule asks for kOffered, so it stays out of
  // reach until POPCORNFINALCMPT() changes it; that is what puts the popcorn before the pancakes.
  constexpr auto kUsed = Opacity::kUsed;
  // clang-format off
  static const Row kNodes[] = {
      {{S, background},          "Food_VIEW_IPad Size.png",             {512, 384}, Scale::Screen, 0},
      {{S, milkBox},             "Food_VIEW_1-Milk-Box.png",            {516, 691}, Scale::Screen, 10, {}, kKeepAnchor, kKeepTag, kUsed},
      {{S, flourBox},            "Food_VIEW_1 Floar-Box.png",           {409, 686}, Scale::Screen, 10},
      {{S, egg},                 "Food_VIEW_Egg on SHelf.png",          {338, 655}, Scale::Screen, 10},
      {{S, popcornPacket},       "Food_VIEW_Popcorn-Packet.png",        {133, 266}, Scale::Screen, 10},
      {{S, milkBoxShadow},       "Food_VIEW_2 MIlk Box Shadow.png",     {530, 678}, Scale::Screen, 9},
      {{S, flourBoxShadow},      "Food_VIEW_2 Floar Box Shadow.png",    {426, 671}, Scale::Screen, 9},
      {{S, eggShadow},           "Food_VIEW_Egg Shadoe On shelf.png",   {338, 655}, Scale::Screen, 9},
      {{S, popcornPacketShadow}, "Food_VIEW_Popcorn-Shadow.png",        {150, 253}, Scale::Screen, 9},
      {{S, bowlFront},           "Food_VIEW_1-Bowl-Front.png",          {728, 496}, Scale::Screen, 20},
      {{S, bowlBack},            "Food_VIEW_2_Bowl Back.png",           {728, 502}, Scale::Screen, 3},
      {{S, popcornBowlFront},    "Food_VIEW_POPCORN_1 Bowl Front.png",  {316, 213}, Scale::Screen, 10},
      {{S, popcornBowlBack},     "Food_VIEW_POPCORN_2 Bowl Back.png",   {315, 235}, Scale::Screen, 3},
      {{S, popcornBowlShadow},   "Food_VIEW_POPCORN_3 Bowl_shadow.png", {322, 224}, Scale::Screen, 2},
      {{S, blender},             "Food_VIEW_1_Grinder.png",             {898, 530}, Scale::Screen, 2},
      {{S, blenderOverlay},      "Food_VIEW_3_Main_Use.png",            local(18, 33), Scale::Unit, -1, {S, blender}},
      {{S, blenderShadow},       "Food_VIEW_2_Grinder_Shadow.png",      {886, 486}, Scale::Screen, 1},
      {{S, oven},                "Food_VIEW_1-Ovan.png",                {131, 546}, Scale::Screen, 1},
      {{S, ovenDoor},            kOvenClosed,                           {105, 537}, Scale::Screen, 3},
      {{S, ovenLight},           "Food_VIEW_4 Red-Light.png",           {196, 499}, Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 1.3f},
      {{S, pancakePlate},        "Food_VIEW_02_Pancake_Plate.png",      {520, 248}, Scale::Screen, 1},
      {{S, platePancakes1},      "Food_VIEW_01_Pancake_BIG_.png",       {517, 248}, Scale::Screen, 2, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, platePancakes2},      "Food_VIEW_01_Pancake_BIG_.png",       {517, 260}, Scale::Screen, 2, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, platePancakes3},      "Food_VIEW_01_Pancake_BIG_.png",       {517, 272}, Scale::Screen, 2, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, platePancakes4},      "Food_VIEW_01_Pancake_BIG_.png",       {517, 283}, Scale::Screen, 2, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, fryPan},              "Food_VIEW_01_fry_pan.png",            {542, 490}, Scale::Screen, 2},
      {{S, stoveButton},         kStoveOffImage,                        {556, 432}, Scale::Screen, 2},
      {{S, panPancakes1},        "Food_VIEW_SMALL_PAN_ANIM_1.png",      local(99, 27), Scale::Zero, 3, {S, fryPan}},
      {{S, panPancakes2},        "Food_VIEW_SMALL_PAN_ANIM_1.png",      local(75, 41), Scale::Zero, 3, {S, fryPan}},
      {{S, panPancakes3},        "Food_VIEW_SMALL_PAN_ANIM_1.png",      local(36, 33), Scale::Zero, 3, {S, fryPan}},
      {{S, panPancakes4},        "Food_VIEW_SMALL_PAN_ANIM_1.png",      local(60, 18), Scale::Zero, 3, {S, fryPan}},
      {{F, 0},                   kFryingParticle,                       {536, 480}, Scale::Screen, kParticleZ, {}, kKeepAnchor, kKeepTag, 255, true, 1, nullptr, true},
      {{F, 1},                   kFryingParticle,                       {512, 493}, Scale::Screen, kParticleZ, {}, kKeepAnchor, kKeepTag, 255, true, 1, nullptr, true},
      {{F, 2},                   kFryingParticle,                       {473, 483}, Scale::Screen, kParticleZ, {}, kKeepAnchor, kKeepTag, 255, true, 1, nullptr, true},
      {{F, 3},                   kFryingParticle,                       {497, 470}, Scale::Screen, kParticleZ, {}, kKeepAnchor, kKeepTag, 255, true, 1, nullptr, true},
      {{S, clockFace},           "Food_VIEW_1 Clock.png",               {-585, 391}, Scale::Base, 200},
      {{S, clockHand},           "Food_VIEW_2 Clock hand.png",          local(44, 57), Scale::Unit, 0, {S, clockFace}, {0.5f, 0.2f}},
      {{S, bakedPopcorn},        "Food_VIEW_Popcorn after bak.png",     ScreenKit::kParkedPlace, Scale::Screen, 10},
      {{S, milkStream},          "Food_VIEW_Milk STream.png",           {752, 628}, Scale::Zero, 11, {}, {1, 1}},
      {{S, flourPour},           "kidspan_FLORE_1.png",                 {745, 610}, Scale::Zero, 11, {}, {0.7f, 0.9f}},
      {{S, milkLayer2},          "Food_VIEW_Milk 2.png",                {697, 493}, Scale::Zero, 6, {}, {0.2f, 0.3f}},
      {{S, milkLayer1},          "Food_VIEW_Milk 1.png",                {700, 485}, Scale::Zero, 5, {}, {0.2f, 0.3f}},
      {{S, flourInBowl},         "Food_VIEW_Floar In Bowl.png",         {730, 515}, Scale::Screen, 15, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, eggLiquid},           "Food_VIEW_EGG_Anim_Egg Liquid.png",   {731, 622}, Scale::Screen, 5, {}, {0.5f, 1}},
      {{S, eggInBowl},           "Food_VIEW_egg_in_bowl.png",           {727, 525}, Scale::Screen, 16, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, batterBowl},          "Food_VIEW_1-Bowl-Front.png",          {728, 496}, Scale::Screen, 26, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, batterBowlBack},      "Food_VIEW_2_Bowl Back.png",           local(57, 38), Scale::Unit, -2, {S, batterBowl}},
      {{S, batterInBowl},        "Food_VIEW_2_Step_3_mix.png",          local(0, 65), Scale::Unit, -1, {S, batterBowl}, {0, 0.8f}},
      {{S, batterStream},        "Food_VIEW_01_Use_mix_Item_flow.png",  local(9, 63), Scale::Unit, 30, {S, batterBowl}, {1, 1}},
      {{S, pancakeInHand},       "Food_VIEW_SMALL_PAN_ANIM_5.png",      ScreenKit::kParkedPlace, Scale::Screen, 60},
      {{S, popcornStream},       "KIDS_EATTING_POPCORN_flow_ANIM_1.png", {305, 283}, Scale::Screen, 8, {}, kKeepAnchor, kKeepTag, 255, false},
      {{S, popcornBowlFill},     "KIDS_EATTING_POPCORN_BOWL_ANIM_1.png", {312, 240}, Scale::Screen, 4, {}, kKeepAnchor, kKeepTag, 255, false},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kNodes);
  // Streams that grow in along one axis only.
  sprites[eggLiquid]->setScaleY(0);
  // Only y is zeroed, so when pourBatter() scales the stream to 1, 1 it lengthens at full width
  // instead of swelling from a point.
  sprites[batterStream]->setScaleY(0);
  // Cancels the bowl's turn: pourBatter() tilts the bowl by -40 degrees and the stream, being its
  // child, turns with it, so -40 + 40 = 0 leaves it hanging straight down.
  sprites[batterStream]->setRotation(40);
  pulse(sprites[popcornPacket], Pulse::Shelf);
  pulse(sprites[popcornPacketShadow], Pulse::Shelf);
}

// Takes k from 1 to 4; other values would read outside the origin array. Only the origin is
// converted to screen units, the 40 × 30 size is not, in line with the area the pick rules carry.
engine::Rect KIDS_PANVIEW::pancakePickRect(int k) const {
  const Vec2 origin = kPancakePickOrigins[k - 1];
  return {design(origin.x, origin.y), kPancakePickSize};
}

// ---------------------------------------------------------------------------------------------
// Touch framework

bool KIDS_PANVIEW::isDragging() const {
  // A drag exists exactly while one of the rules' flags is raised, so no separate state has to be
  // kept in step.
  for (const DragRule& rule : kDragRules)
    if (this->*rule.flag) return true;
  return false;
}

// Moves one dragged item and ends its drag when its box meets the target. The item is held at an
// offset, for example 80 design units above the finger for the popcorn packet, so the finger does
// not cover it.
void KIDS_PANVIEW::followFinger(const DragRule& rule) {
  // The settings panel stays out of the way while something is being dragged and returns both on
  // success below and in sendHome().
  settingPanel->SettingPenalHide();
  Sprite* item = sprites[rule.item];
  item->setPosition(touchPoint + design(rule.offset.x, rule.offset.y));
  const engine::Rect target{design(rule.target.x, rule.target.y), rule.size};
  // The whole bounding box counts, so even a 5 × 5 target is met as soon as an edge of the picture
  // gets there, well before the item's own position does.
  if (!item->boundingBox().intersectsRect(target)) return;
  // Lowered before the handler runs: a raised flag would let the next move trigger the step again
  // and the lifted finger send the item home.
  this->*rule.flag = false;
  settingPanel->SettingPenalShow();
  hintLayer->HideRoundHint();
  (this->*rule.reach)();
}

// Touch begin: the checks run one after another on the same touch.
void KIDS_PANVIEW::touchesBegan(const engine::TouchSet& touches) {
  constexpr auto S = &K::sprites;
  // The opacity doubles as a state: a rule with kOffered or kUsed matches only while the sprite
  // has exactly that stage, so a change of opacity in a step is also a change of what can be
  // touched.
  constexpr int kOffered = Opacity::kOffered;
  constexpr int kUsed = Opacity::kUsed;
  // clang-format off
  static const TouchCheck<KIDS_PANVIEW> kPickRules[] = {
      {{S, popcornPacket}, &K::pickPopcornPacket, kOffered},
      {{S, ovenDoor},      &K::openOven,          kAnyOpacity, kDoorOnPopcorn},
      {{S, popcornPacket}, &K::takeOutPopcorn,    kAnyOpacity, kPopcornBaked},
      {{S, milkBox},       &K::pickMilk,          kOffered},
      {{S, flourBox},      &K::pickFlour,         kOffered, kAnyTag, &K::milkDone},
      {{S, egg},           &K::pickEgg,           kOffered, kAnyTag, &K::flourDone},
      {{S, egg},           &K::crackEgg,          kUsed},
      {{S, blender},       &K::pickBlender,       kOffered, kAnyTag, &K::eggDone},
      {{S, batterBowl},    &K::pickBatterBowl,    kAnyOpacity, kBowlOffered},
      {{S, stoveButton},   &K::stoveOn,           kAnyOpacity, kStoveMayGoOn},
      {{S, stoveButton},   &K::switchStoveOff,    kAnyOpacity, kStoveOn},
      {{S, fryPan},        &K::pickFryPan,        kOffered, kAnyTag, &K::stoveOff},
      {nullptr,            &K::pickPancakeK<1>,   kOffered, kAnyTag, &K::panParked, nullptr, pickArea(1), {S, panPancakes1}},
      {nullptr,            &K::pickPancakeK<2>,   kUsed,    kAnyTag, nullptr,       nullptr, pickArea(2), {S, panPancakes2}},
      {nullptr,            &K::pickPancakeK<3>,   kUsed,    kAnyTag, nullptr,       nullptr, pickArea(3), {S, panPancakes3}},
      {nullptr,            &K::pickPancakeK<4>,   kUsed,    kAnyTag, nullptr,       nullptr, pickArea(4), {S, panPancakes4}},
      {{S, bakedPopcorn},  &K::pickPopcornToPour, kAnyOpacity, kAnyTag, &K::bakedPopcornOnCounter, &K::popcornPoured},
  };
  // clang-format on
  if (!recordTouch(touches)) return;
  // One touch is tried against the rules in order, and a handler may change what a later rule
  // sees. This is why openOven() and stoveOn() set the tag for the following rule half a second
  // late instead of at once.
  runAllChecks(*this, kPickRules, touchPoint);
}

void KIDS_PANVIEW::touchesMoved(const engine::TouchSet& touches) {
  // Without a recorded touch there is no new finger position, so the items stay where they are.
  if (!recordTouch(touches)) return;
  for (const DragRule& rule : kDragRules)
    if (this->*rule.flag) followFinger(rule);
}

void KIDS_PANVIEW::touchesEnded(const engine::TouchSet& touches) {
  // Settles open drags before the touch is logged. After a drag that met its target no flag is
  // left, and this only shows the settings panel again.
  sendHome();
  logTouchEnd(touches);
}

// A finger the system takes away lets go of the item like a lifted one.
void KIDS_PANVIEW::touchesCancelled(const engine::TouchSet&) { sendHome(); }

// Items released before their target go home and offer themselves again.
void KIDS_PANVIEW::sendHome() {
  // Shown again even if nothing was dragged, so the panel can't stay hidden after a touch ends.
  settingPanel->SettingPenalShow();
  for (const DragRule& rule : kDragRules) {
    if (!(this->*rule.flag)) continue;
    // Cleared first, so that the item no longer counts as dragged while its release handler moves
    // it.
    this->*rule.flag = false;
    (this->*rule.release)();
  }
}

// ---------------------------------------------------------------------------------------------
// Popcorn: steps 1–4

void KIDS_PANVIEW::pickPopcornPacket() {
  // Opens the oven and lifts the packet above the other items. The pulses must stop first, or they
  // would keep changing the scale of the packet in the hand.
  playEffect(kTap);
  sprites[popcornPacket]->stopAllActions();
  sprites[popcornPacketShadow]->stopAllActions();
  dragPopcornPacket = true;
  ScreenKit::showWholePicture(sprites[ovenDoor], kOvenOpen);
  // The shadow belongs to the place on the counter; popcornPacketBack() shows it again if the
  // packet returns.
  sprites[popcornPacketShadow]->setVisible(false);
  sprites[popcornPacket]->setZOrder(kLifted);
  hintLayer->RoundHint(design(111, 555), 0);
}

// Starts the baking, whose parts are all timed from this moment. The clock needs 1 s to come in,
// its hand turns once in 8 s, and at 9 s the burst and the spoken request follow.
void KIDS_PANVIEW::popcornPacketInOven() {
  particleLayer->ResetParticle(false, design(108, 547), 0);
  Sprite* packet = sprites[popcornPacket];
  // Puts the packet between the oven at z 1 and the door at z 3, so the closed door covers it.
  packet->setZOrder(2);
  // Ends the first pick rule for the packet, which asks for kOffered. From here on its tag
  // decides.
  packet->setOpacity(Opacity::kUsed);
  packet->setPosition(design(112, 543));
  // Makes the door touchable, in effect only after the lock below has ended.
  sprites[ovenDoor]->setTag(kDoorOnPopcorn);
  ScreenKit::showWholePicture(sprites[ovenDoor], kOvenClosed);
  ScreenKit::showWholePicture(sprites[ovenLight], "Food_VIEW_5 Green-Light.png");
  runAction(soundSequence({{0, "OVEN.mp3", 9.1f}}));
  runAction(
      soundSequence({{0, "POP CORN IN OVEN.mp3", 4.17f}, {0, "POP CORN IN OVEN.mp3", 4.17f}}));
  runAction(
      soundSequence({{1, "TIMER.mp3", 3.23f}, {0, "TIMER.mp3", 3.23f}, {0, "TIMER.mp3", 1.63f}}));
  run(sprites[clockFace],
      seq({engine::EaseBackOut::create(engine::MoveTo::create(1, design(133, 400))), wait(8),
           engine::EaseBackIn::create(engine::MoveTo::create(1, design(-500, 391)))}));
  // Waits for the clock face to arrive, then makes one full turn in the 8 s the face stands still.
  run(sprites[clockHand], seq({wait(1), engine::RotateBy::create(8, 360)}));
  hintLayer->RoundHint(design(108, 547), 10);
  scheduleOnce(&K::FloreparticleSTART, 9);
  // Ends with the request to open the door: it starts at 9 s and lasts 2.55 s, 9 + 2.55 = 11.55 s.
  lockTouches(11.55f);
  runAction(soundSequence({{9, "open the door and remove the pop corn .mp3", 2.55f}}));
}

void KIDS_PANVIEW::popcornPacketBack() {
  lockTouches(1);
  // Takes 0.5 s, the same as the delay of the shadow and the first wait of the Return pulse, so
  // the shadow appears and the squeezing starts when the packet lands.
  run(sprites[popcornPacket], moveTo(0.5f, 133, 266));
  showAfter(sprites[popcornPacketShadow], 0.5f);
  ScreenKit::showWholePicture(sprites[ovenDoor], kOvenClosed);
  pulse(sprites[popcornPacket], Pulse::Return);
  pulse(sprites[popcornPacketShadow], Pulse::Return);
  hintLayer->HideRoundHint();
}

void KIDS_PANVIEW::openOven() {
  playEffect(kDoorOpenSound);
  ScreenKit::showWholePicture(sprites[ovenLight], "Food_VIEW_4 Red-Light.png");
  ScreenKit::showWholePicture(sprites[ovenDoor], kOvenOpen);
  hintLayer->HideRoundHint();
  pulse(sprites[popcornPacket], Pulse::Quick);
  // Takes the door out of its rule, so further touches on it do nothing.
  sprites[ovenDoor]->setTag(kOpened);
  // Tagging the packet right here would let the rule after this one match the same touch and pull
  // the popcorn out as the door opens.
  scheduleOnce(&K::popcorntoolCMPT, 0.5f);
}

void KIDS_PANVIEW::popcorntoolCMPT() { sprites[popcornPacket]->setTag(kPopcornBaked); }

void KIDS_PANVIEW::FloreparticleSTART() {
  particleLayer->ResetParticle(false, design(108, 547), 0);
}

// Swaps the packet for the baked popcorn and puts that in the hand. The packet keeps its
// kPopcornBaked tag until the popcorn reaches the counter, so a dropped popcorn can be taken out
// again.
void KIDS_PANVIEW::takeOutPopcorn() {
  playEffect("OVEN DOOR CLOSE.mp3");
  ScreenKit::showWholePicture(sprites[ovenDoor], kOvenClosed);
  sprites[popcornPacket]->setVisible(false);
  // The sprite is parked off screen until now; starting at the finger avoids a jump when the first
  // move arrives.
  sprites[bakedPopcorn]->setPosition(touchPoint);
  sprites[bakedPopcorn]->setZOrder(60);
  dragBakedPopcorn = true;
  hintLayer->RoundHint(design(102, 260), 0);
}

void KIDS_PANVIEW::bakedPopcornOnTheCounter() {
  Sprite* popcorn = sprites[bakedPopcorn];
  popcorn->setZOrder(3);
  popcorn->setPosition(design(102, 286));
  // Both tags move on to a value no pick rule asks for, which closes the oven part for good.
  sprites[popcornPacket]->setTag(kOpened);
  sprites[ovenDoor]->setTag(kOpened);
  particleLayer->ResetParticle(false, design(99, 273), 0);
  pulse(popcorn, Pulse::Uniform);
  // Opens the last pick rule, so the popcorn can now be dragged to the bowl. No lock is needed, as
  // the earlier drag flag is already down.
  bakedPopcornOnCounter = true;
  runAction(soundSequence({{0, "take out the pop corn in the bowl .mp3", 2.19f}}));
}

// Undoes takeOutPopcorn(): the popcorn flies back to the oven in 0.5 s and is parked, and the
// packet, still tagged as baked, shows up at the same moment behind the open door.
void KIDS_PANVIEW::bakedPopcornBackInOven() {
  run(sprites[bakedPopcorn],
      seq({moveTo(0.5f, 110, 541), engine::Place::create(ScreenKit::kParked)}));
  showAfter(sprites[popcornPacket], 0.5f);
  ScreenKit::showWholePicture(sprites[ovenDoor], kOvenOpen);
  playEffect(kDoorOpenSound);
  lockTouches(0.5f);
}

void KIDS_PANVIEW::pickPopcornToPour() {
  playEffect(kTap);
  sprites[bakedPopcorn]->stopAllActions();
  dragPopcornToBowl = true;
  hintLayer->RoundHint(design(241, 294), 0);
  sprites[bakedPopcorn]->setZOrder(61);
}

void KIDS_PANVIEW::pourPopcorn() {
  // Set at the start of the pour, not at its end, so the popcorn can't be picked up again while it
  // is emptied.
  popcornPoured = true;
  Sprite* popcorn = sprites[bakedPopcorn];
  popcorn->setZOrder(7);
  popcorn->setPosition(design(215, 343));
  // Takes 0.5 + 3.6 + 0.5 + 0.5 = 5.1 s. The stream runs inside the tilted phase: it shows at 0.5
  // s and hides at 0.5 + 0.2 + 1.2 + 1.5 = 3.4 s, before the popcorn turns upright at 4.1 s.
  run(popcorn, seq({rotateTo(0.5f, 50), wait(3.6f), rotateTo(0.5f, 0), moveTo(0.5f, 102, 286)}));
  run(sprites[popcornStream],
      seq({wait(0.5f), show(), wait(0.2f),
           numberedFrames("KIDS_EATTING_POPCORN_flow_ANIM_%d.png", {2, 3, 4, 5}, 0.3f), wait(1.5f),
           hide()}));
  // Begins at 1.8 s, when the stream is already falling, and ends at 1.8 + 0.2 + 4 × 0.3 = 3.2 s,
  // just before the stream disappears.
  run(sprites[popcornBowlFill],
      seq({wait(1.8f), show(), wait(0.2f),
           numberedFrames("KIDS_EATTING_POPCORN_BOWL_ANIM_%d.png", {2, 3, 4, 5}, 0.3f)}));
  particleLayer->ResetParticle(false, design(312, 240), 4);
  lockTouches(5);
  popcornDone = true;
  // The milk is offered a second before the pour's lock ends; the finish is checked (too early).
  static constexpr TimelineRow<K> kAfterPour[] = {{4, &K::POPCORNFINALCMPT},
                                                  {5, &K::eattransition}};
  runTimeline(this, kAfterPour);
  runAction(soundSequence({{1, "pop corn pour.mp3", 3.13f}}));
}

// The popcorn stays flagged as standing on the counter and not poured, so its pick rule matches
// again as soon as the lock ends.
void KIDS_PANVIEW::popcornBackOnCounter() {
  run(sprites[bakedPopcorn], moveTo(0.5f, 102, 286));
  pulse(sprites[bakedPopcorn], Pulse::UniformReturn);
  lockTouches(0.5f);
}

// Hands over from popcorn to pancakes. Raising the milk box to kOffered is what opens its pick
// rule; the pulse alone would only show it.
void KIDS_PANVIEW::POPCORNFINALCMPT() {
  sprites[bakedPopcorn]->setOpacity(Opacity::kDimmed);
  pulse(sprites[milkBox], Pulse::Shelf);
  pulse(sprites[milkBoxShadow], Pulse::Shelf);
  sprites[milkBox]->setOpacity(Opacity::kOffered);
  playEffect("pour some milk in the bowl .mp3");
  // Covers the spoken request to pour the milk.
  lockTouches(1.8f);
}

// ---------------------------------------------------------------------------------------------
// Pancakes: steps 5–14

void KIDS_PANVIEW::pickMilk() {
  playEffect(kTap);
  sprites[milkBox]->stopAllActions();
  sprites[milkBoxShadow]->stopAllActions();
  dragMilkBox = true;
  sprites[milkBoxShadow]->setVisible(false);
  hintLayer->RoundHint(design(735, 562), 0);
  sprites[milkBox]->setZOrder(kLifted);
}

void KIDS_PANVIEW::pourMilk() {
  runAction(soundSequence({{1.4f, "MILK.mp3", 1.5f}}));
  Sprite* box = sprites[milkBox];
  box->setZOrder(10);
  // The pulse may have been stopped in mid-squeeze when the box was picked up, so its normal size
  // is restored before it tilts.
  box->setScale(POSX(), POSY());
  box->setPosition(design(786, 612));
  box->setOpacity(Opacity::kUsed);
  // Takes 0.5 + 2.4 + 0.5 + 0.5 = 3.9 s, the delay after which the shadow returns on the shelf.
  run(box, seq({rotateTo(0.5f, -60), wait(2.4f), rotateTo(0.5f, 0), moveTo(0.5f, 516, 691)}));
  showAfter(sprites[milkBoxShadow], 3.9f);
  // Fully grown at 0.45 + 1 = 1.45 s, the moment the two milk layers start to rise in the bowl,
  // and gone at 2.45 s, when the burst and the next spoken line come.
  run(sprites[milkStream], seq({wait(0.45f), scaleUniform(1), wait(1), fadeOut(0)}));
  run(sprites[milkLayer2], seq({wait(1.45f), scaleUniform(1)}));
  run(sprites[milkLayer1], seq({wait(1.45f), scaleUniform(0.5f)}));
  lockTouches(4.3f);
  particleLayer->ResetParticle(false, design(730, 515), 2.45f);
  // Runs as the lock ends, so the flour can be taken only once the milk box is back and the line
  // about the flour, 2.45 + 1.62 = 4.07 s, is over.
  scheduleOnce(&K::milktoolCMPT, 4.3f);
  runAction(soundSequence({{2.45f, "add some flour to it .mp3", 1.62f}}));
}

// The opacity is still kOffered, since only pourMilk() changes it, so the box can be taken again
// after the lock.
void KIDS_PANVIEW::milkBack() {
  run(sprites[milkBox], moveTo(0.5f, 516, 691));
  showAfter(sprites[milkBoxShadow], 0.5f);
  pulse(sprites[milkBox], Pulse::LongReturn);
  pulse(sprites[milkBoxShadow], Pulse::LongReturn);
  lockTouches(1.8f);
}

void KIDS_PANVIEW::milktoolCMPT() {
  // The flour already has the right opacity from the start; this flag is the only thing that kept
  // its rule closed.
  milkDone = true;
  pulse(sprites[flourBox], Pulse::Shelf);
  pulse(sprites[flourBoxShadow], Pulse::Shelf);
  sprites[milkBox]->setOpacity(Opacity::kDimmed);
  sprites[milkBoxShadow]->setOpacity(Opacity::kDimmed);
}

void KIDS_PANVIEW::pickFlour() {
  playEffect(kTap);
  sprites[flourBox]->stopAllActions();
  sprites[flourBoxShadow]->stopAllActions();
  sprites[flourBox]->setZOrder(kLifted);
  sprites[flourBoxShadow]->setVisible(false);
  dragFlourBox = true;
  hintLayer->RoundHint(design(735, 562), 0);
}

void KIDS_PANVIEW::pourFlour() {
  Sprite* box = sprites[flourBox];
  box->setZOrder(10);
  box->setPosition(design(774, 614));
  // Closes the pick rule for the flour, which would otherwise match again after the lock because
  // milkDone stays true.
  box->setOpacity(Opacity::kUsed);
  // The turn back is instant, so the way home ends at 0.5 + 2 + 0 + 0.5 = 3 s, which is when the
  // shadow shows.
  run(box, seq({rotateTo(0.5f, -70), wait(2), rotateTo(0, 0), moveTo(0.5f, 409, 686)}));
  showAfter(sprites[flourBoxShadow], 3);
  // Grows from 0.4 to 0.9 s, plays four pictures of 0.2 s until 1.7 s and then vanishes. The flour
  // in the bowl appears at 1.4 s, so the two overlap and the bowl is never seen without flour in
  // between.
  run(sprites[flourPour], seq({wait(0.4f), scaleScreen(0.5f),
                               frames({"kidspan_FLORE_1.png", "kidspan_FLORE2.png",
                                       "kidspan_FLORE3.png", "kidspan_FLORE4.png"},
                                      0.2f),
                               both(scaleTo(0, 0, 0), fadeOut(0))}));
  runAction(soundSequence({{0.9f, "POUR FLOUR.mp3", 1}}));
  run(sprites[flourInBowl], seq({wait(1.4f), show(), fadeIn(0.5f)}));
  // The spoken line about the egg starts at 2 s and lasts 1.67 s, 3.67 s in all; floretoolCMPT()
  // opens the egg at the same time.
  lockTouches(3.67f);
  particleLayer->ResetParticle(false, design(730, 515), 2);
  scheduleOnce(&K::floretoolCMPT, 3.67f);
  runAction(soundSequence({{2, "put an egg in to it .mp3", 1.67f}}));
}

void KIDS_PANVIEW::flourBack() {
  run(sprites[flourBox], moveTo(0.5f, 409, 686));
  showAfter(sprites[flourBoxShadow], 0.5f);
  pulse(sprites[flourBox], Pulse::LongReturn);
  pulse(sprites[flourBoxShadow], Pulse::LongReturn);
  lockTouches(0.5f);
}

void KIDS_PANVIEW::floretoolCMPT() {
  // Opens the pick rule for the egg, the same way milkDone opened the one for the flour.
  flourDone = true;
  pulse(sprites[egg], Pulse::Grow);
  pulse(sprites[eggShadow], Pulse::Grow);
  sprites[flourBox]->setOpacity(Opacity::kDimmed);
  sprites[flourBoxShadow]->setOpacity(Opacity::kDimmed);
}

void KIDS_PANVIEW::pickEgg() {
  playEffect(kTap);
  sprites[egg]->stopAllActions();
  sprites[eggShadow]->stopAllActions();
  dragEgg = true;
  hintLayer->RoundHint(design(735, 615), 0);
  sprites[egg]->setZOrder(kLifted);
  sprites[eggShadow]->setVisible(false);
}

// The egg needs two touches: this ends the drag and leaves it hanging over the bowl, and the next
// touch cracks it.
void KIDS_PANVIEW::eggOverBowl() {
  // Switches the egg from the pick rule to the crack rule, which tests the same sprite for kUsed.
  // It happens during a move, so the touch that carried the egg can't crack it as well.
  sprites[egg]->setOpacity(Opacity::kUsed);
  sprites[egg]->setPosition(design(730, 615));
  pulse(sprites[egg], Pulse::Uniform);
}

void KIDS_PANVIEW::eggBack() {
  run(sprites[egg], moveTo(0.5f, 338, 655));
  showAfter(sprites[eggShadow], 0.5f);
  pulse(sprites[egg], Pulse::Return);
  pulse(sprites[eggShadow], Pulse::Return);
  lockTouches(0.5f);
}

void KIDS_PANVIEW::crackEgg() {
  playEffect("egg.mp3");
  runAction(soundSequence({{0.8f, "mix the batter well .mp3", 1.62f}}));
  Sprite* shell = sprites[egg];
  // Ends the endless pulse from eggOverBowl(), which would otherwise work against the shrinking
  // shell below.
  shell->stopAllActions();
  // The shell is gone at 0.2 + 4 × 0.2 + 0.5 = 1.5 s. The fade also takes its opacity away from
  // kUsed, so the crack rule no longer matches; the lock must therefore last longer than 1.5 s.
  run(shell, seq({wait(0.2f), numberedFrames("Food_VIEW_EGG_Anim_%d.png", {1, 2, 3, 4}, 0.2f),
                  both(scaleTo(0.5f, 0, 0), fadeOut(0.5f))}));
  // Falls 80 design units while stretching out, and hides at 0.9 s; the egg in the bowl shows at 1
  // s.
  run(sprites[eggLiquid], seq({wait(0.4f), both(scaleScreen(0.5f), moveBy(0.5f, 0, -80)), hide()}));
  run(sprites[eggInBowl], seq({wait(1), show(), fadeIn(0)}));
  // Covers the spoken line: 0.8 + 1.62 = 2.42 s. The blender is already offered at 1 s but reacts
  // only after this.
  lockTouches(2.42f);
  scheduleOnce(&K::eggtoolCMPT, 1);
  particleLayer->ResetParticle(false, design(730, 515), 0.8f);
}

void KIDS_PANVIEW::eggtoolCMPT() {
  eggDone = true;
  pulse(sprites[blender], Pulse::Uniform);
  pulse(sprites[blenderShadow], Pulse::Uniform);
}

void KIDS_PANVIEW::pickBlender() {
  playEffect(kTap);
  sprites[blender]->stopAllActions();
  sprites[blenderShadow]->stopAllActions();
  dragBlender = true;
  sprites[blenderShadow]->setVisible(false);
  hintLayer->RoundHint(design(735, 562), 0);
  sprites[blender]->setZOrder(kLifted);
}

// Works without a touch lock. The blender is closed by its opacity, and the bowl for the next step
// accepts a touch only from 5.5 s, when the blender is home again.
void KIDS_PANVIEW::mixBatter() {
  Sprite* mixer = sprites[blender];
  // Places the blender above the milk layers at 5 and 6 but behind the bowl front at 20, so it
  // looks dipped into the bowl.
  mixer->setZOrder(14);
  mixer->setOpacity(Opacity::kUsed);
  mixer->setPosition(design(764, 583));
  // The lift out of the bowl is instant: the blender is home when its shadow shows at 4.8 s.
  run(mixer, seq({wait(0.3f), rotateTo(0.5f, -20), wait(3), moveBy(0, 0, 30), rotateTo(0.5f, 0),
                  moveTo(0.5f, 898, 530)}));
  showAfter(sprites[blenderShadow], 4.8f);
  runAction(soundSequence({{0.3f, "BLENDER.mp3", 3}}));
  ScreenKit::showWholePicture(sprites[blenderOverlay], "Food_VIEW_4_Animation_mix.png");
  // The upper milk layer becomes the batter: from 1 s on it changes through three pictures of 1 s
  // each.
  run(sprites[milkLayer2],
      seq({wait(1), frames({"Food_VIEW_1_Main_Mix_Item.png", "Food_VIEW_2_Step_2-mix.png",
                            "Food_VIEW_2_Step_3_mix.png"},
                           1)}));
  // Egg and flour fade between 0.8 and 1.1 s, as the first mixed picture takes over.
  for (SpriteId id : {eggInBowl, flourInBowl})
    run(sprites[id], seq({wait(0.8f), both(fadeOut(0.3f), moveBy(0.3f, 0, -5))}));
  static constexpr TimelineRow<K> kAfterMixing[] = {{3, &K::blendertoolCMPT},
                                                    {4.5f, &K::Brenderopacity}};
  runTimeline(this, kAfterMixing);
  runAction(soundSequence({{3, "pour it in the pan .mp3", 1.46f}}));
}

void KIDS_PANVIEW::blenderBack() {
  run(sprites[blender], moveTo(0.5f, 898, 530));
  showAfter(sprites[blenderShadow], 0.5f);
  pulse(sprites[blender], Pulse::UniformReturn);
  pulse(sprites[blenderShadow], Pulse::UniformReturn);
  lockTouches(0.5f);
}

void KIDS_PANVIEW::blendertoolCMPT() {
  ScreenKit::showWholePicture(sprites[blenderOverlay], "Food_VIEW_3_Main_Use.png");
  particleLayer->ResetParticle(false, design(728, 513), 0);
  // Runs at 3 + 1.5 = 4.5 s, counted from the start of the mixing.
  scheduleOnce(&K::dymbowlshow, 1.5f);
}

void KIDS_PANVIEW::Brenderopacity() {
  sprites[blender]->setOpacity(Opacity::kDimmed);
  sprites[blenderOverlay]->setOpacity(Opacity::kDimmed);
}

// Swaps the fixed bowl for one that can be carried. Its back, batter and stream are children of
// the front picture and move and tilt with it. Both fronts use the same picture at the same place,
// so the change is not noticed.
void KIDS_PANVIEW::dymbowlshow() {
  Sprite* bowl = sprites[batterBowl];
  // The bowl can be picked up only 1 s after it appears. The wait is one of the bowl's own
  // actions, so stopping them earlier would leave it untouchable.
  run(bowl, seq({wait(1), tagChange(kBowlOffered)}));
  for (SpriteId id : {bowlFront, bowlBack, eggInBowl, flourInBowl, milkLayer2, milkLayer1})
    sprites[id]->setVisible(false);
  bowl->setVisible(true);
  pulse(bowl, Pulse::UniformReturn);
}

void KIDS_PANVIEW::pickBatterBowl() {
  playEffect(kTap);
  dragBatterBowl = true;
  sprites[batterBowl]->stopAllActions();
  hintLayer->RoundHint(design(555, 527), 0);
}

// Pours while the bowl moves over four spots of the pan. Batter, stream and pancakes have separate
// actions that all finish at 4.5 s, before the bowl turns upright at 5 s and is home at 6 s.
void KIDS_PANVIEW::pourBatter() {
  Sprite* bowl = sprites[batterBowl];
  // Ends the bowl's only pick rule, which tests the tag and ignores the opacity.
  bowl->setTag(kBowlPoured);
  bowl->setOpacity(Opacity::kDimmed);
  bowl->setPosition(design(613, 565));
  run(bowl, seq({rotateTo(0.5f, -40), wait(1), moveTo(0.5f, 592, 577), wait(0.5f),
                 moveTo(0.5f, 552, 568), wait(0.5f), moveTo(0.5f, 575, 555), wait(1),
                 rotateTo(0.5f, 0), moveTo(0.5f, 728, 496)}));
  run(sprites[batterStream], seq({wait(0.5f), scaleTo(0.5f, 1, 1), wait(3.5f), scaleTo(0, 0, 0)}));
  runAction(soundSequence({{0.5f, "pour mixture.mp3", 1},
                           {0.5f, "pour mixture.mp3", 0.5f},
                           {0.5f, "pour mixture.mp3", 0.5f},
                           {0.5f, "pour mixture.mp3", 0.5f}}));
  // Pancake k starts after k seconds and grows for 0.5 s, so the fourth is finished at 4.5 s, when
  // the stream is cut off.
  for (int k = 1; k <= kPancakes; ++k)
    run(panPancake(k), seq({wait(float(k)), scaleTo(0.5f, 1, 1)}));
  run(sprites[batterInBowl], scaleTo(4.5f, 0, 0));
  particleLayer->ResetParticle(false, design(506, 484), 4.5f);
  lockTouches(6.69f);
  hintLayer->RoundHint(design(558, 431), 5);
  // Set at 5 s together with the round hint, but usable only when the lock ends at 6.69 s.
  run(sprites[stoveButton], seq({wait(5), tagChange(kStoveMayGoOn)}));
  runAction(soundSequence({{4.5f, "switch on the gas stove .mp3", 1.69f}}));
}

void KIDS_PANVIEW::batterBowlHome() {
  run(sprites[batterBowl], moveTo(0.5f, 728, 496));
  pulse(sprites[batterBowl], Pulse::UniformReturn);
  hintLayer->HideRoundHint();
  lockTouches(0.5f);
}

void KIDS_PANVIEW::stoveOn() {
  playEffect(kStoveSound);
  Sprite* button = sprites[stoveButton];
  // Late on purpose: the rule that switches the stove off comes next in the pick table and would
  // match the same touch if the tag changed at once.
  run(button, seq({wait(0.5f), tagChange(kStoveOn)}));
  ScreenKit::showWholePicture(button, "Food_VIEW_STAVE_02_on_btn.png");
  run(sprites[clockFace],
      seq({engine::EaseBackOut::create(engine::MoveTo::create(1, design(472, 373))), wait(8),
           engine::EaseBackIn::create(engine::MoveTo::create(1, design(-500, 391)))}));
  run(sprites[clockHand], seq({wait(1), engine::RotateBy::create(8, 360)}));
  particleLayer->ResetParticle(false, design(505, 480), 9);
  hintLayer->HideRoundHint();
  for (int k = 1; k <= kPancakes; ++k) {
    // Four pictures of 2 s after a 1 s wait, so the pancakes are done at 9 s. The clock hand stops
    // then too and the request to switch off begins.
    run(panPancake(k),
        seq({wait(1), numberedFrames("Food_VIEW_SMALL_PAN_ANIM_%d.png", {2, 3, 4, 5}, 2)}));
    fryingParticle(k)->restart();
  }
  runAction(soundSequence({{0.5f, "FRYING.mp3", 6.25f}, {0, "FRYING.mp3", 2.55f}}));
  runAction(
      soundSequence({{1, "TIMER.mp3", 3.23f}, {0, "TIMER.mp3", 3.23f}, {0, "TIMER.mp3", 1.63f}}));
  runAction(soundSequence({{0.3f, "wait for sometime .mp3", 1.62f}}));
  // Frying can't be cut short: the lock holds until the request is spoken, 9 + 1.69 = 10.69 s.
  lockTouches(10.69f);
  hintLayer->RoundHint(design(558, 431), 9);
  runAction(soundSequence({{9, "switch off the gas stove .mp3", 1.69f}}));
}

void KIDS_PANVIEW::switchStoveOff() {
  playEffect(kStoveSound);
  // Opens the pick rule for the pan, whose opacity has been right from the start.
  stoveOff = true;
  hintLayer->HideRoundHint();
  sprites[stoveButton]->setTag(kStoveOffForGood);
  ScreenKit::showWholePicture(sprites[stoveButton], kStoveOffImage);
  pulse(sprites[fryPan], Pulse::Quick);
  // The particles are placed on the screen and not on the pan, so they would stay behind over the
  // stove if they went on while the pan is carried away.
  for (ParticleNode* particle : fryingParticles) particle->stop();
}

void KIDS_PANVIEW::pickFryPan() {
  playEffect(kTap);
  sprites[fryPan]->stopAllActions();
  hintLayer->RoundHint(design(332, 317), 0);
  dragFryPan = true;
  sprites[fryPan]->setZOrder(kLifted);
}

// The pancakes are children of the pan and arrive with it. Their pick areas are fixed on the
// screen and match this position only.
void KIDS_PANVIEW::parkFryPan() {
  sprites[fryPan]->setPosition(design(357, 327));
  sprites[fryPan]->setOpacity(Opacity::kUsed);
  // Opens the rule for pancake 1. The others need kUsed, which pancakeOnPlate() gives them one at
  // a time, so the order is fixed.
  panParked = true;
  pulse(panPancake(1), Pulse::Pancake);
  particleLayer->ResetParticle(false, design(320, 318), 0);
  runAction(soundSequence({{0, "remove the pan cakles in the plate .mp3", 2.16f},
                           {0, "pile them 1 by 1 .mp3", 1.69f}}));
  // Covers the first of the two spoken lines; during the second, pancakes can already be taken.
  lockTouches(2.16f);
}

void KIDS_PANVIEW::fryPanBack() {
  run(sprites[fryPan], moveTo(0.5f, 542, 490));
  lockTouches(0.5f);
  pulse(sprites[fryPan], Pulse::UniformReturn);
}

// One sprite stands for whichever pancake is in the hand, and the raised flag tells which one it
// is. The four drag rules differ only in that flag and their handlers.
void KIDS_PANVIEW::pickPancake(int k) {
  playEffect(kTap);
  hintLayer->RoundHint(design(511, 252), 0);
  // Must come before the scale is set to 0, or the pulse would bring the pancake in the pan back
  // into view.
  panPancake(k)->stopAllActions();
  this->*kPancakeDrags[k - 1] = true;
  sprites[pancakeInHand]->setPosition(touchPoint);
  panPancake(k)->setScale(0);
}

void KIDS_PANVIEW::pancakeOnPlate(int k) {
  ScreenKit::park(sprites[pancakeInHand]);
  // Opacity 0 fits no pick rule, so the area of pancake k stops reacting while the areas around
  // it, which may overlap it, stay usable.
  panPancake(k)->setOpacity(0);
  panPancake(k)->setVisible(false);
  particleLayer->ResetParticle(false, design(514, 252), 0);
  platePancake(k)->setVisible(true);
  if (k < kPancakes) {
    // Offers the next one: after pancake 1 is plated, pancake 2 gets the opacity its rule asks for
    // and begins to pulse. Pancake 4 has no successor and goes on to the finish.
    panPancake(k + 1)->setOpacity(Opacity::kUsed);
    pulse(panPancake(k + 1), Pulse::Pancake);
    return;
  }
  sprites[fryPan]->setOpacity(Opacity::kDimmed);
  sprites[fryPan]->setZOrder(2);
  pancakesDone = true;
  scheduleOnce(&K::eattransition, 1);
}

// The opacity was not touched by the pick, so restoring the scale is enough for the same rule to
// match again.
void KIDS_PANVIEW::pancakeBack(int k) {
  ScreenKit::park(sprites[pancakeInHand]);
  panPancake(k)->setScale(1);
  pulse(panPancake(k), Pulse::Pancake);
}

// ---------------------------------------------------------------------------------------------
// Step 15: the finish

void KIDS_PANVIEW::eattransition() {
  // Called from both ends, 5 s after the popcorn pour and 1 s after the last pancake. The call
  // that finds one part open returns without any effect.
  if (!popcornDone || !pancakesDone) return;
  runAction(soundSequence({{0, "wow snakes are ready for my friends .mp3", 3.34f}}));
  // A pending unlock would turn touches on again during the closing line, so it is cancelled
  // before they are switched off.
  cancelTouchUnlock();
  setTouchEnabled(false);
  // The delay is the length of the closing line, so the screen changes when it has been said.
  scheduleOnce(&K::transitiontime, 3.34f);
}

void KIDS_PANVIEW::transitiontime() { Navigation::toPartyTable(); }
