/*
 * Runs a snack-serving screen: juice, popcorn and pancakes are dragged to three animated friends
 * until the three kinds of food are used up. A touch start sets drag flags, touch moves carry the
 * flagged items and test them against small target rectangles, and a touch end sends home what was
 * not served. Servings update counters that lead to three done flags, and the closing starts once
 * those flags are set. Between touches each friend runs an idle cycle, which a long pause turns
 * into a sad one. Effects are timed by delays that must agree with each other and with the touch
 * locks.
 */
#include "KIDS_EATVIEW.h"

#include <string>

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
#include "SkeletonNode.h"
#include "SoundAction.h"
#include "Timeline.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Hide.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ProgressFromTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "platform/TextureCache.h"
#include "scene/EngineContext.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::design;
using ScreenKit::kKeepAnchor;
using ScreenKit::kKeepTag;
using ScreenKit::kParkedPlace;
using ScreenKit::local;
using ScreenKit::NodeRow;
using ScreenKit::Scale;

namespace {

constexpr const char* kScreenName = "Vellamoor_Eatingview";
constexpr const char* kTap = "TAP.mp3";
// Equals the three opening lines played one after another: 3.52 + 1.88 + 2.35 = 7.75 s. Change it
// together with kOpeningLines in init.
constexpr float kOpeningLock = 7.75f;
// Pause before the friends turn sad, counted from the start of the screen and again from a touch
// end. A serving uses kAfterServingSeconds instead.
constexpr float kIdleSeconds = 35.0f;
constexpr float kAfterServingSeconds = 30.0f;
constexpr float kSadRepeatSeconds = 7.0f;
// Above the table items (z 1 to 5) but below the syrup drop (51) and the popcorn in hand (60).
constexpr int kDragZ = 50;
// Side of the square that target() builds. It serves the jug and syrup targets as well as the
// mouths, and is used unscaled, while the square's origin goes through design().
constexpr float kMouthSize = 5.0f;

// ------------------------------------------------------------------------------- friends

// Serving geometry per friend, design points.
struct Seat {
  Vec2 mouth;     // mouth rectangle origin, bites fly here, burst point
  Vec2 drinking;  // the glass is held here
  // A served pancake jumps here first, 20 units under the mouth, and then moves up into it.
  Vec2 biteStart;
  // How long expBusy holds the friend before idleCheck may queue the next sequence.
  float idleSeconds;  // one idle sequence
};
constexpr Seat kSeats[KIDS_EATVIEW::kFriends] = {
    {{281, 523}, {305, 473}, {281, 503}, 8.0f},
    {{544, 523}, {568, 474}, {544, 503}, 8.0f},
    {{755, 527}, {780, 476}, {755, 507}, 9.0f},
};

using Names = std::vector<const char*>;

// One part of an idle sequence: a friend (0-based) gets `names` queued, its track cleared first
// when `clearFirst` (pose and busy state untouched).
struct IdlePart {
  // Need not be the friend whose turn it is: the third friend's second sequence also gives parts
  // to the other two.
  int friendIndex;
  bool clearFirst;
  Names names;
};
using IdleSequence = std::vector<IdlePart>;

// State 1 selects the first sequence of friend k and other values the second. The table is static,
// so the returned reference stays valid after the call.
const IdleSequence& idleSequence(int k, int state) {
  // clang-format off
  static const IdleSequence kSequences[KIDS_EATVIEW::kFriends][2] = {
      {{{0, false, {"idle_stand_iblink", "idle_stand", "idle_stand_iblink", "idle_stand_looking_right_side", "idle_stand", "idle_stand_Happy", "idle_stand_Happy_Iblink", "idle_stand"}}},
       {{0, false, {"idle_stand_iblink", "idle_stand", "idle_stand_looking_left_side", "idle_stand", "idle_stand_Happy", "idle_stand_Happy_Iblink", "idle_stand"}}}},
      {{{1, false, {"idle_stand", "idle_stand_iblink", "idle_stand_Happy", "idle_stand_Happy_Iblink", "idle_stand", "idle_stand_looking_left_side", "idle_stand", "idle_stand_iblink", "idle_stand"}}},
       {{1, false, {"idle_stand", "idle_stand_iblink", "idle_stand_Happy", "idle_stand_Happy_Iblink", "idle_stand", "idle_stand_looking_right_side", "idle_stand", "idle_stand_iblink"}}}},
      {{{2, false, {"idle_stand", "idle_stand_iblink", "idle_stand_looking_right_side", "idle_stand", "idle_stand_iblink", "idle_stand_user_hit_on_face", "idle_stand"}}},
       {{2, false, {"idle_stand", "happy_animation_for_anywhere"}},
        {0, true, {"idle_stand", "idle_stand_iblink", "idle_stand_looking_left_side"}},
        {1, true, {"idle_stand", "idle_stand_iblink", "idle_stand_looking_left_side"}},
        {2, false, {"idle_stand", "idle_stand_iblink", "idle_stand_looking_left_side", "idle_stand", "idle_stand_iblink", "happy_animation_for_anywhere", "idle_stand"}}}},
  };
  // clang-format on
  return kSequences[k][state == 1 ? 0 : 1];
}

// One pass of sad animations for friend k. sad_call queues it once per friend and then again at a
// fixed interval.
const Names& sadSequence(int k) {
  // clang-format off
  static const Names kSad[KIDS_EATVIEW::kFriends] = {
      {"idle_stand_Sad", "idle_stand_looking_left_side_Sad", "idle_stand_Sad", "idle_stand_Sad_Iblink", "idle_stand_Sad", "idle_stand_looking_right_side_Sad", "idle_stand_Sad_Iblink", "idle_stand_Sad"},
      {"idle_stand_Sad", "idle_stand_Sad_Iblink", "idle_stand_Sad", "idle_stand_looking_right_side_Sad", "idle_stand_Sad", "idle_stand_Sad_Iblink", "idle_stand_Sad", "idle_stand_looking_left_side_Sad"},
      {"idle_stand_Sad", "idle_stand_looking_left_side_Sad", "idle_stand_Sad_Iblink", "idle_stand_Sad", "idle_stand_looking_right_side_Sad", "idle_stand_Sad", "idle_stand_Sad_Iblink", "idle_stand_Sad"},
  };
  // clang-format on
  return kSad[k];
}

// Reactions: friends 1 and 2 share one, friend 3 jumps for joy.
const Names& reaction(int k, bool juice) {
  static const Names kJuice = {"Drink", "idle_stand_Happy", "idle_stand_Happy_Iblink",
                               "idle_stand"};
  static const Names kJuice3 = {"Drink", "happy_animation_for_anywhere", "idle_stand"};
  static const Names kFood = {"eating", "idle_stand_Happy", "idle_stand_Happy_Iblink",
                              "idle_stand"};
  static const Names kFood3 = {"eating", "happy_animation_for_anywhere", "idle_stand"};
  // k is 0-based, so 2 is the third friend. Its reactions have three animations where the shared
  // ones have four.
  if (k == 2) return juice ? kJuice3 : kFood3;
  return juice ? kJuice : kFood;
}

// Random praise, by the random value modulo 7: the line (none for 5 and 6) and when touches
// come back.
struct Praise {
  // Null means that this draw is silent.
  const char* line;
  // Seconds from the moment the praise is drawn, not from the serving itself.
  float unlockAfter;
};
constexpr Praise kPraise[7] = {
    {"you can have it i am sure you will love it .mp3", 2.89f},
    {"i am sure it's gonna be yummy .mp3", 1.98f},
    {"hmm it's delicious .mp3", 2.16f},
    {"hope you are having a great time .mp3", 2.06f},
    {"this 1 for you dear .mp3", 1.59f},
    {nullptr, 0.3f},
    {nullptr, 0.3f},
};

// ------------------------------------------------------------------------------- the juice

struct GlassPlace {
  Vec2 glass, shadow;
  Vec2 hint;        // round hint while the jug is carried
  Vec2 jugTarget;   // 5 × 5 rectangle the carried jug must meet
  Vec2 jugPouring;  // where the jug pours
  Vec2 burst;
};
constexpr GlassPlace kGlassPlaces[KIDS_EATVIEW::kGlasses] = {
    {{207, 435}, {224, 403}, {217, 434}, {259, 522}, {295, 482}, {214, 406}},
    {{464, 468}, {480, 438}, {472, 468}, {529, 515}, {560, 517}, {464, 468}},
    {{779, 428}, {797, 398}, {789, 431}, {836, 474}, {871, 474}, {789, 395}},
};
// The carried jug flies here after a pour or a release, and is then parked off the table while the
// standing jug shows again.
constexpr Vec2 kJugHome{300, 383};
// One row per pour, chosen by the number of pours already made. The last frame of a row is the
// picture kJugAfterPour gives for the same pour, so the carried jug lands looking like the
// standing one that replaces it. Keep the two tables in step.
const std::vector<std::string> kPourFrames[3] = {
    {"KIDS_EATING_VIEW_Jug-1.png", "KIDS_EATING_VIEW_Jug-2.png", "KIDS_EATING_VIEW_Jug-3.png",
     "KIDS_EATING_VIEW_Jug-4.png", "KIDS_EATING_VIEW_Jug-5.png",
     "KIDS_EATING_VIEW_Jug-Liquid-2.png"},
    {"KIDS_EATING_VIEW_Jug-2.png", "KIDS_EATING_VIEW_Jug-2.png", "KIDS_EATING_VIEW_Jug-3.png",
     "KIDS_EATING_VIEW_Jug-4.png", "KIDS_EATING_VIEW_Jug-5.png",
     "KIDS_EATING_VIEW_jug-Liquid-3.png"},
    {"KIDS_EATING_VIEW_Jug-3.png", "KIDS_EATING_VIEW_Jug-3.png", "KIDS_EATING_VIEW_Jug-3.png",
     "KIDS_EATING_VIEW_Jug-4.png", "KIDS_EATING_VIEW_Jug-5.png", "KIDS_EATING_VIEW_Empty-Jug.png"},
};
// The jug's picture after pours 1, 2 and 3.
constexpr const char* kJugAfterPour[3] = {"KIDS_EATING_VIEW_Jug-Liquid-2.png",
                                          "KIDS_EATING_VIEW_jug-Liquid-3.png",
                                          "KIDS_EATING_VIEW_Empty-Jug.png"};

// ------------------------------------------------------------------------------- the food

constexpr Vec2 kPopcornHome{712, 352};
// Second touch area for the bowl, tested besides the bowl's own picture. Its origin is in design
// units, and its size is used as it stands.
constexpr engine::Rect kSnackBowlTouchRect{657, 325, 50, 50};
// How far above the finger a dragged pancake is held, by pancake index, before scaling with
// POSY().
constexpr float kPancakeLift[KIDS_EATVIEW::kPancakes] = {80, 70, 70, 80};
constexpr Vec2 kSyrupHome{603, 357};
// The carried bottle must meet this spot to pour, and the round hint is shown at the same point.
constexpr Vec2 kSyrupTarget{475, 393};

// ------------------------------------------------------------------------------- helpers

// After `delay` s, the line `file` for `seconds`.
RefPtr<engine::FiniteTimeAction> line(const char* file, float seconds, float delay = 0) {
  // The seconds give the action its length, which is what makes lines in a Sequence follow each
  // other rather than overlap.
  RefPtr<engine::FiniteTimeAction> sound = SoundAction::create(file, seconds);
  if (delay <= 0) return sound;
  return engine::Sequence::create(engine::DelayTime::create(delay), sound);
}

// Puts a delay in front of one action. Most serving effects are timed this way, as parallel
// actions counted from the same moment.
RefPtr<engine::FiniteTimeAction> after(float delay, RefPtr<engine::FiniteTimeAction> action) {
  return engine::Sequence::create(engine::DelayTime::create(delay), action);
}

// Swaps a sprite's picture. If the image can't be loaded the old picture stays. The texture rect
// is reset to the full new size, since the rect of the former picture may not fit the new one.
void showPicture(Sprite* sprite, const char* image) {
  engine::Texture2D* texture = engine::EngineContext::current()->textureCache().addImage(image);
  if (!texture) return;
  sprite->setTexture(texture);
  sprite->setTextureRect(engine::Rect({0, 0}, texture->contentSize()));
}

// The 5 × 5 target rectangle at a design origin.
engine::Rect target(Vec2 origin) {
  // Only the origin is converted from design units. The result is in the screen's own coordinates,
  // as are the bounding boxes of the dragged nodes, which are direct children of the screen.
  const Vec2 p = design(origin.x, origin.y);
  return {p.x, p.y, kMouthSize, kMouthSize};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

bool KIDS_EATVIEW::init() {
  static constexpr SoundStep kOpeningLines[] = {
      {0, "wow i am so happy to have my friends at my home.mp3", 3.52f},
      {0, "hey my friends are here .mp3", 1.88f},
      {0, "let me serve some refreshments .mp3", 2.35f},
  };
  GoogleAnalytics::sendScreen(kScreenName);
  // idleSequence treats 1 as the first sequence, so each friend begins with that one.
  expState.fill(1);
  if (!addSettingPanel(500)) return false;
  setKeypadEnabled(true);
  // The reference writes straight into the member array. The layers are kept as raw pointers,
  // which stay valid because the screen holds them as children. Layer k marks glass k, and layer 0
  // also marks the syrup target.
  for (HintAnimation*& hint : hintLayers) {
    RefPtr<HintAnimation> layer = HintAnimation::create();
    if (!layer) return false;
    addChild(layer, 200);
    hint = layer.get();
  }
  RefPtr<ParticleSetup> bursts = ParticleSetup::create();
  if (!bursts) return false;
  addChild(bursts, 200);
  particleLayer = bursts.get();
  // Must come before startIdleCycle, which queues animations on the friends at once and so needs
  // their nodes.
  buildNodes();
  runAction(soundSequence(kOpeningLines));
  // The lock runs beside the opening lines, so the first drag can't start while they are being
  // spoken.
  lockTouches(kOpeningLock);
  startIdleCycle();
  // The pause is counted from here, not from the end of the opening lock: an untouched screen
  // turns sad after 35 s, about 27 s after touches come on.
  scheduleOnce(&KIDS_EATVIEW::sad_call, kIdleSeconds);
  return true;
}

// Creates the nodes from one table and then does what a row can't express: saving home positions,
// adding the juice bars and preparing the skeletons. A row that names a parent comes after the row
// of that parent, and its position is local to it.
void KIDS_EATVIEW::buildNodes() {
  using V = KIDS_EATVIEW;
  constexpr float kCakeCrumbs = 0.8f;
  // clang-format off
  static const NodeRow<V> kNodes[] = {
      {&V::background, "KIDS_EATING_VIEW_I pad Size.png", {512, 384}, Scale::Screen, 0},
      {{&V::friends, 0}, "S_P_G_1.json", {277, 231}, Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 0.4f},
      {{&V::friends, 1}, "S_P_G_2.json", {540, 214}, Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 0.4f},
      {{&V::friends, 2}, "S_P_G_3.json", {751, 253}, Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 0.5f},
      {&V::table, "KIDS_EATING_VIEW_1 Table.png", {493, 202}, Scale::Screen, 1},
      {&V::tableShadow, "KIDS_EATING_VIEW_2 Table Shadow.png", {482, 156}, Scale::Screen, 0},
      {&V::jugShadow, "KIDS_EATING_VIEW_2 Jug Shadow.png", {311, 341}, Scale::Screen, 2},
      {&V::jug, "KIDS_EATING_VIEW_Jug-Liquid-1.png", {300, 373}, Scale::Screen, 2},
      {&V::pancakeDish, "KIDS_EATING_VIEW_PanCake Dish.png", {464, 336}, Scale::Screen, 2},
      {{&V::dishPancakes, 0}, "KIDS_EATING_VIEW_Pan Cake on Dish.png", {461, 336}, Scale::Base, 2},
      {{&V::dishPancakes, 1}, "KIDS_EATING_VIEW_Pan Cake on Dish.png", {461, 348}, Scale::Base, 2},
      {{&V::dishPancakes, 2}, "KIDS_EATING_VIEW_Pan Cake on Dish.png", {461, 360}, Scale::Base, 2},
      {{&V::dishPancakes, 3}, "KIDS_EATING_VIEW_Pan Cake on Dish.png", {461, 372}, Scale::Base, 2},
      {{&V::pancakeSyrups, 0}, "KIDS_EATING_VIEW_PANSYRUP_1.png", local(60, 47), Scale::Unit, 1, {&V::dishPancakes, 0}, kKeepAnchor, kKeepTag, 255, false},
      {{&V::pancakeSyrups, 1}, "KIDS_EATING_VIEW_PANSYRUP_1.png", local(60, 47), Scale::Unit, 1, {&V::dishPancakes, 1}, kKeepAnchor, kKeepTag, 255, false},
      {{&V::pancakeSyrups, 2}, "KIDS_EATING_VIEW_PANSYRUP_1.png", local(60, 47), Scale::Unit, 1, {&V::dishPancakes, 2}, kKeepAnchor, kKeepTag, 255, false},
      {{&V::pancakeSyrups, 3}, "KIDS_EATING_VIEW_PANSYRUP_1.png", local(60, 47), Scale::Unit, 1, {&V::dishPancakes, 3}, kKeepAnchor, kKeepTag, 255, false},
      {&V::syrupBottleShadow, "KIDS_EATING_VIEW_Syrup BottleShadow.png", {607, 323}, Scale::Screen, 2},
      {&V::syrupBottle, "KIDS_EATING_VIEW_Syrup Bottle.png", {603, 357}, Scale::Screen, 2},
      {{&V::glasses, 0}, "KIDS_EATING_VIEW_Use_Glass.png", {207, 435}, Scale::Screen, 2},
      {{&V::glassShadows, 0}, "KIDS_EATING_VIEW_Use_Glass_Shadow.png", {224, 403}, Scale::Screen, 1},
      {{&V::glasses, 1}, "KIDS_EATING_VIEW_Use_Glass.png", {464, 468}, Scale::Screen, 2},
      {{&V::glassShadows, 1}, "KIDS_EATING_VIEW_Use_Glass_Shadow.png", {480, 438}, Scale::Screen, 1},
      {{&V::glasses, 2}, "KIDS_EATING_VIEW_Use_Glass.png", {779, 428}, Scale::Screen, 2},
      {{&V::glassShadows, 2}, "KIDS_EATING_VIEW_Use_Glass_Shadow.png", {797, 398}, Scale::Screen, 1},
      {&V::snackBowl, "KIDS_EATING_VIEW_1 Bowl Front.png", {710, 333}, Scale::Screen, 5},
      {&V::snackBowlBack, "KIDS_EATING_VIEW_2 Bowl Back.png", local(55, 41), Scale::Unit, -2, &V::snackBowl},
      {&V::snackBowlShadow, "KIDS_EATING_VIEW_3 Bowl Shadow.png", local(68, 31), Scale::Unit, -3, &V::snackBowl},
      {{&V::popcornPieces, 0}, "KIDS_EATING_VIEW_popcorn.png", local(32, 38), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 1}, "KIDS_EATING_VIEW_popcorn.png", local(44, 27), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 2}, "KIDS_EATING_VIEW_popcorn.png", local(73, 29), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 3}, "KIDS_EATING_VIEW_popcorn.png", local(82, 39), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 4}, "KIDS_EATING_VIEW_popcorn.png", local(83, 48), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 5}, "KIDS_EATING_VIEW_popcorn.png", local(56, 51), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 6}, "KIDS_EATING_VIEW_popcorn.png", local(30, 50), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 7}, "KIDS_EATING_VIEW_popcorn.png", local(44, 42), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 8}, "KIDS_EATING_VIEW_popcorn.png", local(80, 45), Scale::Unit, -1, &V::snackBowl},
      {{&V::popcornPieces, 9}, "KIDS_EATING_VIEW_popcorn.png", local(73, 51), Scale::Unit, -1, &V::snackBowl},
      {&V::popcornInHand, "KIDS_EATING_VIEW_popcorn.png", kParkedPlace, Scale::Base, 60},
      {{&V::juiceStreams, 0}, "KIDS_EATING_VIEW_STream.png", {245, 506}, Scale::Zero, 1, {}, {1, 1}},
      {{&V::juiceStreams, 1}, "KIDS_EATING_VIEW_STream.png", {508, 538}, Scale::Zero, 1, {}, {1, 1}},
      {{&V::juiceStreams, 2}, "KIDS_EATING_VIEW_STream.png", {822, 498}, Scale::Zero, 1, {}, {1, 1}},
      {&V::jugInHand, "KIDS_EATING_VIEW_Jug-1.png", kParkedPlace, Scale::Screen, 50},
      {&V::syrupDrop, "KIDS_EATING_VIEW_Syrup Drop.png", {468, 424}, Scale::Zero, 51, {}, {0.8f, 0.9f}},
      {{&V::eatingParticles, 0}, "eating.plist", {281, 523}, Scale::Base, 10000, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, true},
      {{&V::eatingParticles, 1}, "eating.plist", {544, 523}, Scale::Base, 10000, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, true},
      {{&V::eatingParticles, 2}, "eating.plist", {755, 527}, Scale::Base, 10000, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, true},
      {{&V::cakeEatingParticles, 0}, "eating copy.plist", {281, 523}, Scale::Base, 10000, {}, kKeepAnchor, kKeepTag, 255, true, kCakeCrumbs, nullptr, true},
      {{&V::cakeEatingParticles, 1}, "eating copy.plist", {544, 523}, Scale::Base, 10000, {}, kKeepAnchor, kKeepTag, 255, true, kCakeCrumbs, nullptr, true},
      {{&V::cakeEatingParticles, 2}, "eating copy.plist", {755, 527}, Scale::Base, 10000, {}, kKeepAnchor, kKeepTag, 255, true, kCakeCrumbs, nullptr, true},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kNodes);
  // Homes are read back from the placed nodes, so they are in screen coordinates and go to MoveTo
  // without design(). They must be saved here, before a drag can move a glass or a pancake.
  for (int k = 0; k < kGlasses; ++k) glassHomes[k] = glasses[k]->getPosition();
  for (int p = 0; p < kPancakes; ++p) pancakeHomes[p] = dishPancakes[p]->getPosition();
  // Needs the glasses to exist, since the bars become their children.
  buildGlassJuice();
  setUpFriends();
}

// Null when the friend has no skeleton. Callers check for that, so a friend that did not load
// skips its animations while the rest of the serving goes on.
engine::SkeletonAnimation* KIDS_EATVIEW::getFriend(int index) const {
  return friends[index] ? friends[index]->skeleton() : nullptr;
}

// A friend whose files did not load stays an empty node; the servings still work.
void KIDS_EATVIEW::setUpFriends() {
  for (int k = 0; k < kFriends; ++k) {
    engine::SkeletonAnimation* skeleton = getFriend(k);
    if (!skeleton) continue;
    skeleton->setToSetupPose();
    skeleton->setTimeScale(1);
    skeleton->setDebugBones(false);
    // The table is drawn after the friends: what it hides of them is left out.
    skeleton->setCover(table);
  }
}

void KIDS_EATVIEW::buildGlassJuice() {
  for (int k = 0; k < kGlasses; ++k) {
    // A picture that does not load gives a placeholder sprite, so the bar always exists.
    RefPtr<engine::ProgressTimer> bar =
        engine::ProgressTimer::create(Sprite::create("KIDS_EATING_VIEW_Glass-Juice.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint (0, 0) with a change rate of (0, 1) makes the bar keep its full width and grow
    // upwards from the bottom, so a percentage reads as the juice level.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(0);
    // Local to the glass, so the juice moves with it when the glass is dragged.
    bar->setPosition(38, 25);
    // The negative z draws the juice behind the picture of its glass.
    glasses[k]->addChild(bar, -1);
    glassJuice[k] = bar.get();
  }
}

// Starts the three idle checks, on the first start and again after a sad spell. The direct calls
// queue the first sequences at once. An interval of 0 then repeats the checks on every tick, which
// is cheap because idleCheck returns early while a friend is busy.
void KIDS_EATVIEW::startIdleCycle() {
  RandomeEXP();
  RandomeEXP1();
  RandomeEXP2();
  schedule(&KIDS_EATVIEW::RandomeEXP, 0);
  schedule(&KIDS_EATVIEW::RandomeEXP1, 0);
  schedule(&KIDS_EATVIEW::RandomeEXP2, 0);
}

// ---------------------------------------------------------------------------------------------
// Idle expressions, the sad cycle and reactions

void KIDS_EATVIEW::RandomeEXP() { idleCheck(0); }
void KIDS_EATVIEW::RandomeEXP1() { idleCheck(1); }
void KIDS_EATVIEW::RandomeEXP2() { idleCheck(2); }
// Ends the busy time, so the next tick's idleCheck queues the friend's other sequence.
void KIDS_EATVIEW::exp_finish() { expBusy[0] = false; }
void KIDS_EATVIEW::exp_finish1() { expBusy[1] = false; }
void KIDS_EATVIEW::exp_finish2() { expBusy[2] = false; }

// Queues the next idle sequence of friend k when the last one's time is up, alternating between
// two. The first friend plays sequence 1, is released after 8 s, plays sequence 2 for another 8 s,
// and then starts again with sequence 1.
void KIDS_EATVIEW::idleCheck(int k) {
  // Timers are identified by their method, so the friends need separate finish methods for their
  // busy times to run independently.
  static constexpr Op kFinish[kFriends] = {&KIDS_EATVIEW::exp_finish, &KIDS_EATVIEW::exp_finish1,
                                           &KIDS_EATVIEW::exp_finish2};
  // Without the busy test the track would be cleared and refilled on every tick, and no animation
  // would get past its first frame.
  if (sadMode || expBusy[k]) return;
  // Leftovers of the last sequence or of a reaction are dropped here. Without this, a queue longer
  // than idleSeconds would grow from round to round.
  if (engine::SkeletonAnimation* f = getFriend(k)) {
    f->clearTrack(0);
    f->setToSetupPose();
  }
  queueIdleSequence(k, expState[k]);
  // Set even for a friend without a skeleton. Its cycle still runs, which matters for the third
  // friend, whose second sequence also animates the other two.
  expBusy[k] = true;
  scheduleOnce(kFinish[k], kSeats[k].idleSeconds);
  expState[k] = expState[k] == 1 ? 2 : 1;
}

// Plays the parts in table order. In the third friend's second sequence it queues two animations
// for that friend, then three each for the other two after clearing their tracks, then seven more
// for the third friend. Those seven are appended to the first two, giving nine in a row.
void KIDS_EATVIEW::queueIdleSequence(int k, int state) {
  for (const IdlePart& part : idleSequence(k, state)) {
    engine::SkeletonAnimation* f = getFriend(part.friendIndex);
    if (f && part.clearFirst) f->clearTrack(0);
    queue(part.friendIndex, part.names.data(), part.names.size());
  }
}

// Appends the names to track 0, each played once without looping. It clears nothing, so a caller
// that wants an immediate change must clear the track first.
void KIDS_EATVIEW::queue(int k, const char* const* names, std::size_t count) {
  engine::SkeletonAnimation* f = getFriend(k);
  if (!f) return;
  for (std::size_t i = 0; i < count; ++i) f->addAnimation(0, names[i], false);
}

void KIDS_EATVIEW::queueSad(int k) {
  const Names& names = sadSequence(k);
  queue(k, names.data(), names.size());
}

// These three have no arguments so that the scheduler can start them and leaveSadMode can cancel
// them by name.
void KIDS_EATVIEW::sadEXP() { queueSad(0); }
void KIDS_EATVIEW::sadEXP1() { queueSad(1); }
void KIDS_EATVIEW::sadEXP2() { queueSad(2); }

// Turns the friends sad after a pause without touches. The sad animations are appended, so the
// current idle sequence plays out first.
void KIDS_EATVIEW::sad_call() {
  // Stops idleCheck from clearing the track and wiping out the sad animations.
  sadMode = true;
  unschedule(&KIDS_EATVIEW::RandomeEXP);
  unschedule(&KIDS_EATVIEW::RandomeEXP1);
  unschedule(&KIDS_EATVIEW::RandomeEXP2);
  // The middle friend starts at once, the first after 0.5 s and the third after 1 s, so they don't
  // move in step.
  sadEXP1();
  scheduleOnce(&KIDS_EATVIEW::sadEXP, 0.5f);
  scheduleOnce(&KIDS_EATVIEW::sadEXP2, 1.0f);
  for (int k = 0; k < kFriends; ++k) {
    // The repeat runs as an action on the friend's own node, so leaveSadMode can end it with
    // stopAllActions. Its 7 s count from this call, not from the staggered starts above.
    friends[k]->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kSadRepeatSeconds),
                                 engine::CallFunc::create([this, k] { queueSad(k); }))));
  }
}

// Undoes sad_call when a touch arrives.
void KIDS_EATVIEW::leaveSadMode() {
  // Must be cleared before scheduleallexp, whose direct idle checks would otherwise return without
  // queuing anything.
  sadMode = false;
  for (int k = 0; k < kFriends; ++k) {
    if (engine::SkeletonAnimation* f = getFriend(k)) f->setToSetupPose();
  }
  scheduleallexp();
  // Ends the 7 s repeats, which would otherwise go on adding sad animations to the idle ones.
  for (SkeletonNode* f : friends) f->stopAllActions();
  // Sad sequences still waiting to start would make a friend sad again after the touch.
  unschedule(&KIDS_EATVIEW::sadEXP);
  unschedule(&KIDS_EATVIEW::sadEXP2);
}

void KIDS_EATVIEW::scheduleallexp() {
  // Drops the sad animations still queued, so that the idle ones don't have to wait behind them.
  for (SkeletonNode* f : friends) f->clearTrack(0);
  startIdleCycle();
}

// Replaces whatever friend k is playing with the reaction to a serving. The idle timer is not
// touched, so the friend's next idle sequence takes over when it comes due, even if the reaction
// is still playing.
void KIDS_EATVIEW::react(int k, Serving serving) {
  engine::SkeletonAnimation* f = getFriend(k);
  if (!f) return;
  f->setToSetupPose();
  f->clearTrack(0);
  const Names& names = reaction(k, serving == Serving::Juice);
  queue(k, names.data(), names.size());
}

// What every serving does besides its own effects: the panel comes back, touches stay off until
// the praise, and the idle timer restarts.
void KIDS_EATVIEW::servedFriend() {
  // dragTo hid the panel while the item was being carried.
  settingPanel->SettingPenalShow();
  setTouchEnabled(false);
  // touchesBegan cancelled the sad timer, and with touches now off the touch end can't be relied
  // on to start it again.
  scheduleOnce(&KIDS_EATVIEW::sad_call, kAfterServingSeconds);
}

void KIDS_EATVIEW::randaprisetion() {
  // A random value of 12 gives 12 % 7 = 5, a silent draw that unlocks after 0.3 s. After a drink
  // the draw comes at 1.5 s, so with the longest line touches return 1.5 + 2.89 = 4.39 s after the
  // serving.
  const Praise& praise = kPraise[context().random().next() % 7];
  if (praise.line) playEffect(praise.line);
  // Once the closing has begun, touches stay off.
  if (!finished) lockTouches(praise.unlockAfter);
}

// The bite bursts are separate methods because the scheduler takes a method. A serving calls one
// directly and schedules it again 0.3 s later, so the crumbs burst twice. The first three are for
// popcorn and the next three for pancakes.
void KIDS_EATVIEW::eattingparticle() { eatingParticles[0]->restart(); }
void KIDS_EATVIEW::eattingparticle1() { eatingParticles[1]->restart(); }
void KIDS_EATVIEW::eattingparticle2() { eatingParticles[2]->restart(); }
void KIDS_EATVIEW::eattingparticlepan() { cakeEatingParticles[0]->restart(); }
void KIDS_EATVIEW::eattingparticle1pan() { cakeEatingParticles[1]->restart(); }
void KIDS_EATVIEW::eattingparticle2pan() { cakeEatingParticles[2]->restart(); }

// ---------------------------------------------------------------------------------------------
// Touches

void KIDS_EATVIEW::touchesBegan(const engine::TouchSet& touches) {
  // A touch that recordTouch turns down starts no drag and leaves the sad timer running.
  if (!recordTouch(touches)) return;
  // The friends don't turn sad while a finger is down. A touch end or a serving starts the timer
  // again.
  unschedule(&KIDS_EATVIEW::sad_call);
  if (sadMode) leaveSadMode();
  // The tests below are independent rather than exclusive, so one touch on overlapping items can
  // start several drags. moveDrags and releaseDrags therefore handle each flag on its own.
  if (Opacity::isOffered(jug) && ScreenKit::hits(jug, touchPoint)) pickUpJug();
  for (int k = 0; k < kGlasses; ++k) {
    // An empty glass can't be picked up. It has to be filled by pourInto first.
    if (glassFull[k] && ScreenKit::hits(glasses[k], touchPoint)) pickUpGlass(k);
  }
  if (Opacity::isOffered(snackBowl) && snackBowlTouched()) pickUpPopcorn();
  // Only the top pancake can be taken. The index is -1 when the dish is empty, so it is tested
  // before the array is read.
  const int p = topPancake();
  if (p >= 0 && ScreenKit::hits(dishPancakes[p], touchPoint)) pickUpPancake(p);
  if (Opacity::isOffered(syrupBottle) && ScreenKit::hits(syrupBottle, touchPoint)) pickUpSyrup();
}

void KIDS_EATVIEW::touchesMoved(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  moveDrags();
  // The check does nothing until popcorn and pancakes are finished too, so asking on each move is
  // harmless.
  if (drinksDone) requestCompletionCheck(2.1f);
}

void KIDS_EATVIEW::touchesEnded(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  logTouchEnd(touches);
  settingPanel->SettingPenalShow();
  scheduleOnce(&KIDS_EATVIEW::sad_call, kIdleSeconds);
  // Items already served have cleared their flags during a move, so only those still in hand are
  // sent back.
  releaseDrags();
}

bool KIDS_EATVIEW::snackBowlTouched() const {
  const engine::Rect rect(design(kSnackBowlTouchRect.origin.x, kSnackBowlTouchRect.origin.y),
                          kSnackBowlTouchRect.size);
  return ScreenKit::hits(snackBowl, touchPoint) || rect.containsPoint(touchPoint);
}

// Pancakes leave from the top, highest index first. With four on the dish, none served gives 4 - 1
// - 0 = 3, three served gives 0, and four served gives -1.
int KIDS_EATVIEW::topPancake() const {
  return pancakesServed < kPancakes ? kPancakes - 1 - pancakesServed : -1;
}

// Holds the node at an offset from the finger. The offset must already be scaled with POSX() or
// POSY(), as the callers do. The settings panel is hidden until a serving or a touch end shows it
// again.
void KIDS_EATVIEW::dragTo(engine::Node* node, Vec2 offset) {
  settingPanel->SettingPenalHide();
  node->setPosition(touchPoint + offset);
}

// Index of the first friend whose mouth square touches the node's box, or -1. If a large item
// covers two mouths, the lower index is served.
int KIDS_EATVIEW::mouthMet(const engine::Node* node) const {
  const engine::Rect box = node->boundingBox();
  for (int f = 0; f < kFriends; ++f) {
    if (box.intersectsRect(target(kSeats[f].mouth))) return f;
  }
  return -1;
}

// Moves each carried item and serves it as soon as it meets its target, without waiting for the
// finger to lift. The serving methods clear the drag flag, so an item is served once and ignores
// the rest of the touch.
void KIDS_EATVIEW::moveDrags() {
  if (dragJug) {
    dragTo(jugInHand, {-55 * POSX(), -20 * POSY()});
    // pourInto clears dragJug, which ends the loop, so one carry fills one glass even where two
    // targets would be met.
    for (int k = 0; k < kGlasses && dragJug; ++k) {
      if (!glassFull[k] &&
          jugInHand->boundingBox().intersectsRect(target(kGlassPlaces[k].jugTarget)))
        pourInto(k);
    }
  }
  for (int k = 0; k < kGlasses; ++k) {
    if (!dragGlass[k]) continue;
    dragTo(glasses[k], {0, 80 * POSY()});
    if (const int f = mouthMet(glasses[k]); f >= 0) drink(k, f);
  }
  if (dragPopcorn) {
    dragTo(popcornInHand, {0, 75 * POSY()});
    if (const int f = mouthMet(popcornInHand); f >= 0) eatPopcorn(f);
  }
  for (int p = kPancakes - 1; p >= 0; --p) {
    if (!dragDishPancake[p]) continue;
    dragTo(dishPancakes[p], {0, kPancakeLift[p] * POSY()});
    if (const int f = mouthMet(dishPancakes[p]); f >= 0) eatPancake(p, f);
  }
  if (dragSyrup) {
    dragTo(syrupBottle, {0, 70 * POSY()});
    // pourSyrup uses topPancake as an array index, so it must not be called with an empty dish.
    if (topPancake() >= 0 && syrupBottle->boundingBox().intersectsRect(target(kSyrupTarget)))
      pourSyrup();
  }
}

// Sends back whatever is still carried when the finger lifts. The release methods leave the
// serving counters alone, so the item can be picked up again.
void KIDS_EATVIEW::releaseDrags() {
  if (dragJug) releaseJug();
  for (int k = 0; k < kGlasses; ++k) {
    if (dragGlass[k]) releaseGlass(k);
  }
  if (dragPopcorn) releasePopcorn();
  for (int p = kPancakes - 1; p >= 0; --p) {
    if (dragDishPancake[p]) releasePancake(p);
  }
  if (dragSyrup) releaseSyrup();
}

// ---------------------------------------------------------------------------------------------
// Juice

void KIDS_EATVIEW::pickUpJug() {
  // The spoken line comes with the first pick-up only. Popcorn, pancakes and syrup follow the same
  // pattern with their own flags.
  if (!saidJugLine) {
    saidJugLine = true;
    playEffect("let me pour in the glass .mp3");
  }
  playEffect(kTap);
  reorderChild(jugInHand, kDragZ);
  // The jug starts right under the finger. The carrying offset is added with the first move.
  jugInHand->setPosition(touchPoint);
  dragJug = true;
  // The carried jug is a separate sprite, so the standing one is hidden meanwhile and shown again
  // when the carried one is back.
  jug->setVisible(false);
  jugShadow->setVisible(false);
  for (int k = 0; k < kGlasses; ++k) {
    const Vec2 hint = kGlassPlaces[k].hint;
    // Filled glasses get no hint, as moveDrags won't pour into them.
    if (!glassFull[k]) hintLayers[k]->RoundHint(design(hint.x, hint.y), 0);
  }
}

// Runs one pour as parallel timed actions. The jug frames start at 0.5 s, the sound at 0.8 s and
// the stream at 0.9 s. The glass fills from 1.2 to 1.6 s, the jug flies home from 1.6 to 2.1 s,
// and then the standing jug replaces it.
void KIDS_EATVIEW::pourInto(int k) {
  const GlassPlace& place = kGlassPlaces[k];
  dragJug = false;
  // Set at once, before the juice is visible. The touch lock below keeps the glass from being
  // taken while it fills.
  glassFull[k] = true;
  jugInHand->setPosition(design(place.jugPouring.x, place.jugPouring.y));
  for (HintAnimation* hint : hintLayers) hint->HideRoundHint();
  // jugPours still holds the count before this pour, so the first pour uses row 0. The minimum
  // keeps the index inside the three rows.
  jugInHand->runAction(
      after(0.5f, ScreenKit::frameAnimation(kPourFrames[std::min(jugPours, 2)], 0.2f)));
  runAction(line("JUICE POUR IN GLASS.mp3", 0.8f, 0.8f));
  const float s = ScreenKit::baseScale();
  juiceStreams[k]->runAction(
      engine::Sequence::create(engine::DelayTime::create(0.9f), engine::ScaleTo::create(0.4f, s),
                               engine::DelayTime::create(0.2f), engine::ScaleTo::create(0, 0)));
  glassJuice[k]->runAction(after(1.2f, engine::ProgressFromTo::create(0.4f, 0, 100)));
  jugInHand->runAction(engine::Sequence::create(
      engine::DelayTime::create(1.6f), engine::MoveTo::create(0.5f, design(kJugHome.x, kJugHome.y)),
      engine::Place::create(ScreenKit::kParked)));
  jug->runAction(after(2.1f, engine::Show::create()));
  jugShadow->runAction(after(2.1f, engine::Show::create()));
  // Outlasts the spoken line, which ends at 2.0 + 1.93 = 3.93 s, by half a second. It must not
  // drop below 2.1 s, or the jug could be taken before it is back and its picture updated.
  lockTouches(4.43f);
  // Timed for the moment the carried jug lands, so the jug's picture changes as the standing jug
  // returns.
  scheduleOnce(&KIDS_EATVIEW::checkglassctr, 2.1f);
  particleLayer->ResetParticle(false, design(place.burst.x, place.burst.y), 2.0f);
  runAction(line("aww she wants some juice .mp3", 1.93f, 2.0f));
  if (k > 0) settingPanel->SettingPenalShow();
}

// Counts a finished pour and updates the jug's picture. After the first pour, index 0 is read and
// the count becomes 1. After the third, index 2 gives the empty jug, which is dimmed and no longer
// offered.
void KIDS_EATVIEW::checkglassctr() {
  if (jugPours >= 3) return;
  const char* picture = kJugAfterPour[jugPours];
  ++jugPours;
  showPicture(jug, picture);
  if (jugPours < 3) {
    // The carried jug must look right for its next trip too. After the third pour there is no next
    // trip, so that case skips this.
    showPicture(jugInHand, picture);
    return;
  }
  Opacity::dim(jug);
  jug->stopAllActions();
  jugShadow->stopAllActions();
  // Does not finish the drinks by itself: drink() sets drinksDone at the next glass served.
  jugEmpty = true;
}

void KIDS_EATVIEW::releaseJug() {
  for (HintAnimation* hint : hintLayers) hint->HideRoundHint();
  dragJug = false;
  jugInHand->runAction(
      engine::Sequence::create(engine::MoveTo::create(0.5f, design(kJugHome.x, kJugHome.y)),
                               engine::Place::create(ScreenKit::kParked)));
  // Matches the 0.5 s flight, so the standing jug appears as the carried one lands. The touch lock
  // has the same length, so the jug can't be grabbed on its way back.
  jug->runAction(after(0.5f, engine::Show::create()));
  jugShadow->runAction(after(0.5f, engine::Show::create()));
  lockTouches(0.5f);
}

void KIDS_EATVIEW::pickUpGlass(int k) {
  playEffect("GLASS TAKE.mp3");
  dragGlass[k] = true;
  glassShadows[k]->setVisible(false);
  reorderChild(glasses[k], kDragZ);
}

// Friend f drinks glass k. The glass jumps to the straw position, empties from 0.3 to 1.3 s, flies
// home from 1.5 to 2.0 s, and gets its shadow back as it lands.
void KIDS_EATVIEW::drink(int k, int f) {
  const Seat& seat = kSeats[f];
  runAction(line("DRINK WITH STRAW .mp3", 1.5f));
  dragGlass[k] = false;
  // Makes the glass a target for the jug again, so the same glass can be filled more than once.
  glassFull[k] = false;
  glasses[k]->setPosition(design(seat.drinking.x, seat.drinking.y));
  glassJuice[k]->runAction(after(0.3f, engine::ProgressFromTo::create(1.0f, 100, 0)));
  glasses[k]->runAction(after(1.5f, engine::MoveTo::create(0.5f, glassHomes[k])));
  glassShadows[k]->runAction(after(2.0f, engine::Show::create()));
  servedFriend();
  particleLayer->ResetParticle(false, design(seat.mouth.x, seat.mouth.y), 1.5f);
  scheduleOnce(&KIDS_EATVIEW::randaprisetion, 1.5f);
  react(f, Serving::Juice);
  // True after the third pour, so the first glass drunk from then on completes the drinks.
  if (jugEmpty) {
    drinksDone = true;
    // Just after the glass lands at 2.0 s, so the closing doesn't begin while it is still in the
    // air.
    requestCompletionCheck(2.1f);
  }
}

// The glass keeps its juice and stays full, so it can be offered again. The sound starts at 0.4 s,
// just before the landing at 0.5 s.
void KIDS_EATVIEW::releaseGlass(int k) {
  dragGlass[k] = false;
  glasses[k]->runAction(engine::MoveTo::create(0.5f, glassHomes[k]));
  glassShadows[k]->runAction(after(0.5f, engine::Show::create()));
  lockTouches(0.5f);
  runAction(line("GLASS PUT.mp3", 0.63f, 0.4f));
}

// ---------------------------------------------------------------------------------------------
// Popcorn

void KIDS_EATVIEW::pickUpPopcorn() {
  if (!saidPopcornLine) {
    saidPopcornLine = true;
    playEffect("aww you wish to have the pop corn .mp3");
  }
  playEffect(kTap);
  snackBowl->stopAllActions();
  snackBowl->setScale(ScreenKit::baseScale());
  // Needed for each pick-up, because eating shrinks this one shared sprite to nothing.
  popcornInHand->setScale(ScreenKit::baseScale());
  popcornInHand->setPosition(touchPoint);
  dragPopcorn = true;
  // Takes the last visible piece out of the bowl: with ten pieces, index 9 at first and index 6
  // after three are eaten. The bowl is dimmed when the last piece goes, so the index doesn't fall
  // below 0.
  popcornPieces[kPopcornPieces - 1 - popcornEaten]->setVisible(false);
}

void KIDS_EATVIEW::eatPopcorn(int f) {
  static constexpr Op kBites[kFriends] = {&KIDS_EATVIEW::eattingparticle,
                                          &KIDS_EATVIEW::eattingparticle1,
                                          &KIDS_EATVIEW::eattingparticle2};
  const Vec2 mouth = design(kSeats[f].mouth.x, kSeats[f].mouth.y);
  runAction(line("POP CORN EAT.mp3", 1.0f));
  dragPopcorn = false;
  popcornInHand->runAction(
      engine::Spawn::create(engine::MoveTo::create(0.5f, mouth), engine::ScaleTo::create(0.5f, 0)));
  servedFriend();
  // The piece is counted 0.1 s later, while servedFriend keeps touches off, so no new pick-up can
  // use the old count.
  scheduleOnce(&KIDS_EATVIEW::popdownctr, 0.1f);
  (this->*kBites[f])();
  scheduleOnce(kBites[f], 0.3f);
  scheduleOnce(&KIDS_EATVIEW::randaprisetion, 0.5f);
  react(f, Serving::Food);
}

// Counts one eaten piece. The count goes up first, so 10 - 1 = 9 is the same piece that
// pickUpPopcorn hid with 10 - 1 - 0.
void KIDS_EATVIEW::popdownctr() {
  if (popcornEaten >= kPopcornPieces) return;
  ++popcornEaten;
  popcornPieces[kPopcornPieces - popcornEaten]->setOpacity(0);
  if (popcornEaten < kPopcornPieces) return;
  // Reached with the last piece only: the empty bowl stops being offered and the popcorn part is
  // done.
  Opacity::dim(snackBowl);
  Opacity::dim(snackBowlBack);
  snackBowl->stopAllActions();
  particleLayer->ResetParticle(false, design(709, 340), 0.5f);
  popcornDone = true;
  scheduleOnce(&KIDS_EATVIEW::levelCMPT, 1.1f);
}

void KIDS_EATVIEW::releasePopcorn() {
  dragPopcorn = false;
  popcornInHand->runAction(
      engine::Sequence::create(engine::MoveTo::create(0.5f, design(kPopcornHome.x, kPopcornHome.y)),
                               engine::Place::create(ScreenKit::kParked)));
  lockTouches(0.6f);
  // popcornEaten did not change, so this is the piece that was hidden at the pick-up. It shows
  // again as the carried one reaches the bowl, shortly before touches return at 0.6 s.
  popcornPieces[kPopcornPieces - 1 - popcornEaten]->runAction(after(0.5f, engine::Show::create()));
}

// ---------------------------------------------------------------------------------------------
// Pancakes and syrup

void KIDS_EATVIEW::pickUpPancake(int p) {
  // The top pancake has the highest index and is the first to go, so the line belongs to that one.
  if (p == kPancakes - 1 && !saidPancakeLine) {
    saidPancakeLine = true;
    playEffect("let me have the pan cake .mp3");
  }
  playEffect(kTap);
  dragDishPancake[p] = true;
  reorderChild(dishPancakes[p], kDragZ);
  // Stops a running scale or movement that would fight with the drag, and restores the normal size
  // in case it was stopped halfway.
  dishPancakes[p]->stopAllActions();
  dishPancakes[p]->setScale(ScreenKit::baseScale());
}

// Friend f eats pancake p, which must be the top one, since serving it only raises a counter.
void KIDS_EATVIEW::eatPancake(int p, int f) {
  static constexpr Op kBites[kFriends] = {&KIDS_EATVIEW::eattingparticlepan,
                                          &KIDS_EATVIEW::eattingparticle1pan,
                                          &KIDS_EATVIEW::eattingparticle2pan};
  const Seat& seat = kSeats[f];
  const Vec2 mouth = design(seat.mouth.x, seat.mouth.y);
  runAction(line("CAKE EAT.mp3", 1.0f));
  dishPancakes[p]->setPosition(design(seat.biteStart.x, seat.biteStart.y));
  dragDishPancake[p] = false;
  dishPancakes[p]->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(1.0f, mouth), engine::ScaleTo::create(1.0f, 0)),
      engine::Hide::create()));
  servedFriend();
  // Makes the next pancake the top one. After the first serving, topPancake goes from 3 to 2,
  // which is also where the next syrup will land.
  ++pancakesServed;
  (this->*kBites[f])();
  scheduleOnce(kBites[f], 0.3f);
  particleLayer->ResetParticle(false, mouth, 1.0f);
  scheduleOnce(&KIDS_EATVIEW::randaprisetion, 0.5f);
  react(f, Serving::Food);
  if (pancakesServed < kPancakes) {
    // pourSyrup marked the bottle as used. With a pancake left it is offered again, for the new
    // top one.
    Opacity::offer(syrupBottle);
    return;
  }
  // The dish is empty, so there is nothing left to pour on.
  Opacity::dim(syrupBottle);
  syrupBottle->stopAllActions();
  syrupBottleShadow->stopAllActions();
  pancakesDone = true;
  // Leaves time for the last pancake to finish its 1 s of shrinking before the closing can start.
  scheduleOnce(&KIDS_EATVIEW::levelCMPT, 1.1f);
}

void KIDS_EATVIEW::releasePancake(int p) {
  dragDishPancake[p] = false;
  // Back to its own height in the stack, as saved in buildNodes. pancakesServed is unchanged, so
  // it is still the top one.
  dishPancakes[p]->runAction(engine::MoveTo::create(0.5f, pancakeHomes[p]));
  lockTouches(0.5f);
}

void KIDS_EATVIEW::pickUpSyrup() {
  if (!saidSyrupLine) {
    saidSyrupLine = true;
    playEffect("let me add some souce on it .mp3");
  }
  playEffect(kTap);
  dragSyrup = true;
  syrupBottle->stopAllActions();
  // A delayed Show from an earlier release could otherwise bring the shadow back while the bottle
  // is being carried.
  syrupBottleShadow->stopAllActions();
  syrupBottleShadow->setVisible(false);
  reorderChild(syrupBottle, kDragZ);
  hintLayers[0]->RoundHint(design(kSyrupTarget.x, kSyrupTarget.y), 0);
  // Stops whatever still moves or scales the pancakes and brings them to normal size before syrup
  // is poured on them.
  for (Sprite* pancake : dishPancakes) {
    pancake->stopAllActions();
    pancake->setScale(ScreenKit::baseScale());
  }
}

// Pours on the top pancake; the caller has checked that there is one. The bottle tips for 0.5 s,
// waits 1.5 s, turns back in 0.2 s and flies home in 0.5 s, 2.7 s in all.
void KIDS_EATVIEW::pourSyrup() {
  const int p = topPancake();
  const float s = ScreenKit::baseScale();
  hintLayers[0]->HideRoundHint();
  dragSyrup = false;
  syrupBottle->setPosition(design(509, 435));
  syrupBottle->runAction(
      engine::Sequence::create(engine::RotateTo::create(0.5f, -100),
                               engine::DelayTime::create(1.5f), engine::RotateTo::create(0.2f, 0),
                               engine::MoveTo::create(0.5f, design(kSyrupHome.x, kSyrupHome.y))));
  // 0.5 + 1.5 + 0.2 + 0.5 = 2.7 s, the moment the bottle is back on the table.
  syrupBottleShadow->runAction(after(2.7f, engine::Show::create()));
  // Two drops, one growing from 0.5 to 1.0 s and the other from 1.0 to 1.5 s. A ScaleTo of 0 s
  // makes the drop vanish at once.
  syrupDrop->runAction(
      engine::Sequence::create(engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.5f, s),
                               engine::ScaleTo::create(0, 0), engine::ScaleTo::create(0.5f, s),
                               engine::ScaleTo::create(0, 0)));
  runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                     line("SYRUP DROP.mp3", 0.34f, 0),
                                     line("SYRUP DROP.mp3", 0.34f, 0.2f)));
  // The first syrup picture appears as the first drop ends at 1.0 s, and the second picture
  // follows when the second drop ends at 1.5 s. It is a child of the pancake, so it travels with
  // it to the mouth.
  pancakeSyrups[p]->runAction(engine::Sequence::create(
      engine::DelayTime::create(1.0f), engine::Show::create(), engine::DelayTime::create(0.5f),
      ScreenKit::frameAnimation({"KIDS_EATING_VIEW_PANSYRUP_2.png"}, 0.2f)));
  // Longer than the bottle's 2.7 s, so neither bottle nor pancake can be taken during the pour.
  lockTouches(3.0f);
  // Counterpart of the offer in eatPancake, which brings the bottle back once this pancake has
  // been eaten and others remain.
  Opacity::use(syrupBottle);
  particleLayer->ResetParticle(false, design(462, 347), 2.0f);
}

void KIDS_EATVIEW::releaseSyrup() {
  hintLayers[0]->HideRoundHint();
  dragSyrup = false;
  syrupBottle->runAction(engine::MoveTo::create(0.5f, design(kSyrupHome.x, kSyrupHome.y)));
  syrupBottleShadow->runAction(after(0.5f, engine::Show::create()));
  lockTouches(0.5f);
}

// ---------------------------------------------------------------------------------------------
// Completion

void KIDS_EATVIEW::requestCompletionCheck(float delay) {
  // Nothing more is scheduled once the closing has begun.
  if (!finished) scheduleOnce(&KIDS_EATVIEW::levelCMPT, delay);
}

// Starts the closing once drinks, popcorn and pancakes are done. It is requested from several
// places, so calls that come too early or a second time return here without effect.
void KIDS_EATVIEW::levelCMPT() {
  if (finished || !drinksDone || !popcornDone || !pancakesDone) return;
  finished = true;
  // Touches stay off: the last serving's pending unlock must not bring them back.
  setTouchEnabled(false);
  cancelTouchUnlock();
  // The celebration stops every effect when it fires on the next tick; the lines, scheduled
  // after it for the same tick, start once it has. A step burst still pending would keep its
  // later time (and fire as this celebration), so it is dropped first.
  particleLayer->unschedule(&ParticleSetup::ResetTimer);
  particleLayer->ResetParticle(true, design(512, 384), 0);
  scheduleOnce(&KIDS_EATVIEW::closingLines, 0);
  scheduleOnce(&KIDS_EATVIEW::redirectLevelScreen, 3.0f);
}

void KIDS_EATVIEW::closingLines() {
  // In one Sequence, so the thanks begin when the first line's 2.32 s are over.
  runAction(engine::Sequence::create(line("i am very happy to have you over here .mp3", 2.32f),
                                     line("thank you for coming .mp3", 1.62f)));
}

void KIDS_EATVIEW::redirectLevelScreen() { Navigation::toActivitySelection(); }
