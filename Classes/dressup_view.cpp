/*
 * Builds the dress-up screen and turns taps into changes of the girl's outfit. One table,
 * kCategories, describes the seven categories, and the building, opening and dressing code reads
 * it by category index. A tap on a category button swaps the visible item panel; a tap on an item
 * goes through the row's Menu_Action method to applyItem, which updates the shared choice, the
 * worn sprites and the reactions. Worn sprites are all created up front and switched by scale: 1
 * is shown, 0 is hidden.
 */
#include "dressup_view.h"

#include <string>
#include <vector>

#include "ChosenLook.h"
#include "GameState.h"
#include "GoogleAnalytics.h"
#include "NodeTable.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "Timeline.h"
#include "core/Log.h"
#include "demoClass.h"
#include "scene/MenuItem.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::NodeRow;
using ScreenKit::Scale;

namespace {

constexpr const char* kScreenName = "Vellamoor_Dressupview";
constexpr const char* kOpeningLine = "i need to hurry up i am getting very late.mp3";
constexpr float kOpeningDelay = 0.5f;
constexpr float kOpeningSeconds = 2.98f;
constexpr float kPressSeconds = 0.2f;
constexpr const char* kTap = "TAP.mp3";
constexpr const char* kButtonOff = "dressup_%d_ButtonOFF.png";
constexpr const char* kButtonOn = "dressup_%d_ButtonON.png";
// Item buttons carry tag 1000 + n, so applyItem gets the 1-based item number back by subtraction:
// tag 1003 is item 3.
constexpr int kItemTagOffset = 1000;
constexpr int kPanelZ = 22;
constexpr int kSettingPanelZ = 500;
constexpr int kCharacterZ = 3;
constexpr int kLowEarRingZ = 1;

constexpr const char* kPraiseLines[] = {
    "very good .mp3",         "woo that's nice .mp3", "very weldone .mp3", "marvelous .mp3",
    "this is beautiful .mp3", "awesome .mp3",         "fantastic .mp3"};

// Bursts by category, in category order.
constexpr CharacterReactions::Spot kSpots[dressup_view::kCategoryCount] = {
    {{472, 676}, 1.0f, false, {}, 0.0f},         // hair
    {{472, 676}, 1.0f, false, {}, 0.0f},         // hair accessories
    {{385, 581}, 0.3f, true, {549, 574}, 0.3f},  // earrings
    {{470, 518}, 0.5f, false, {}, 0.0f},         // necklace
    {{480, 411}, 0.0f, false, {}, 0.0f},         // dress
    {{468, 148}, 0.0f, false, {}, 0.0f},         // shoes
    {{332, 385}, 0.0f, false, {}, 0.0f},         // bag
};

// The dress-up row of the girl's table of differences.
const CharacterReactions::Table kReactionTable{
    .eyeFactor = 0.0085f,
    .followInLayerSpace = false,
    .particleScreenScale = true,
    .praiseLines = kPraiseLines,
    .spots = kSpots,
    .levelFlag = &isdressuplevelsettingpanal,
    .resetFlag = &isdressupresetsettingpanal,
    .finishLine = "i am so exited to meet my friends now .mp3",
};

// Face coordinates of hair style and hair accessory n (1..10).
constexpr Vec2 kHairAt[dressup_view::kMaxWorn] = {{106, 60}, {105, 107}, {99, 110}, {99, 110},
                                                  {99, 93},  {103, 73},  {102, 70}, {99, 110},
                                                  {102, 89}, {110, 82}};
constexpr Vec2 kHairBandAt[dressup_view::kMaxWorn] = {{103, 152}, {94, 184},  {104, 178}, {99, 172},
                                                      {14, 172},  {103, 191}, {16, 163},  {4, 168},
                                                      {123, 154}, {96, 174}};

}  // namespace

namespace {
enum class Parent { Face, Body };
}  // namespace

// One category: its shared choice, the worn item shown when none is chosen (0: none), the worn
// sprites (picture pattern, count, parent, z, one place for all or a place per item), the item
// list (picture, count, y step, content height, y the items rise from, the panel's y), the
// prompt, the item method, the hide-all method, whether the tap sounds before the reaction, and
// whether the item number is logged.
struct dressup_view::CategoryRow {
  int* chosen;
  // Counts worn pictures, not panel items. Hair has ten pictures but nine items, so style 10 is
  // the plain look and cannot be picked from the panel; dress 8 is both the plain look and an
  // ordinary item.
  int plainItem;
  const char* wornPicture;
  int wornCount;
  Parent parent;
  int z;
  Vec2 wornAt;
  // When set, it replaces wornAt and must hold at least wornCount places, since buildWorn indexes
  // it by n - 1 without a check.
  const Vec2* wornAtEach;
  const char* itemPicture;
  // Must not exceed wornCount: applyItem accepts numbers up to this one, and a number past the
  // pictures would be stored as the choice with no sprite to show.
  int itemCount;
  float yStep;
  float height;
  float startY;
  float panelY;
  const char* prompt;
  void (dressup_view::*method)(engine::MenuItem*);
  void (dressup_view::*hideAll)();
  bool tapFirst;
  bool logsValue;
};

// clang-format off
const dressup_view::CategoryRow dressup_view::kCategories[kCategoryCount] = {
    {&hair_var, 10, "dressup_Hair %d_Use.png", 10, Parent::Face, 2, {}, kHairAt,
     "dressup_Hair-%d_Penal.png", 9, 110, 1093, -1093, 170, "let me do some nice hairstyle .mp3",
     &dressup_view::Menu_Action1, &dressup_view::tool, false, true},
    {&hairBand_var, 0, "dressup_Headset %d_Use.png", 10, Parent::Face, 3, {}, kHairBandAt,
     "dressup_Headset%d_Penal.png", 10, 110, 1093, -1093, 160, "time to put some hair accesories .mp3",
     &dressup_view::Menu_Action2, &dressup_view::tool2, true, false},
    {&earRing_var, 0, "dressup_Earing %d_Use.png", 10, Parent::Face, 3, {100, 47}, nullptr,
     "dressup_Earing %d_Penal.png", 10, 110, 1093, -1093, 160, "time to put on the ear rings .mp3",
     &dressup_view::Menu_Action3, &dressup_view::tool3, false, false},
    {&nackLess_var, 0, "dressup_Neckless %d_Use.png", 10, Parent::Body, 2, {166, 381}, nullptr,
     "dressup_Neckless%d_Penal.png", 10, 110, 1093, -1093, 160, "let me wear a neckless also .mp3",
     &dressup_view::Menu_Action4, &dressup_view::tool4, false, false},
    {&dress_var, 8, "dressup_Dress %d_Use.png", 9, Parent::Body, 1, {165, 238}, nullptr,
     "dressup_Dress %d_Penal.png", 9, 115, 1129, -1129, 160, "timew to pick a nice dress .mp3",
     &dressup_view::Menu_Action5, &dressup_view::tool5, false, false},
    {&shose_var, 0, "dressup_Shoe %d_Use.png", 10, Parent::Body, 1, {164, 14}, nullptr,
     "dressup_Shoe %d_Penal.png", 10, 110, 1093, -1093, 160, "let me wear my foot wear now .mp3",
     &dressup_view::Menu_Action6, &dressup_view::tool6, false, false},
    {&bag_var, 0, "dressup_Beg %d_Use.png", 10, Parent::Body, 1, {12, 187}, nullptr,
     "dressup_Bag %d_penal.png", 10, 110, 1093, -1093, 160, "time to take a trendy hand bag .mp3",
     &dressup_view::Menu_Action7, &dressup_view::tool7, false, false},
};
// clang-format on

dressup_view::dressup_view() : reactions(kReactionTable) {}

// ---------------------------------------------------------------------------------------------
// Building

bool dressup_view::init() {
  static constexpr SoundStep kOpening[] = {{kOpeningDelay, kOpeningLine, kOpeningSeconds}};
  GoogleAnalytics::sendScreen(kScreenName);
  demoClass::ZorPromotion_ShowHomeScreenPopup(false);
  isMakeUp = false;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  // The order matters from here on: the settings panel must exist before it is scaled and passed
  // to the reactions, the figure before attach receives the eye sprites, and the item panels
  // before the hair panel slides in.
  if (!addSettingPanel(kSettingPanelZ)) return false;
  settingPanel->setScaleX(POSX() * 1.3f);
  settingPanel->setPositionX(44.0f);
  runAction(soundSequence(kOpening));
  buildDecoration();
  buildCharacter();
  for (void (dressup_view::*build)() :
       {&dressup_view::CreateScroll1, &dressup_view::CreateScroll2, &dressup_view::CreateScroll3,
        &dressup_view::CreateScroll4, &dressup_view::CreateScroll5, &dressup_view::CreateScroll6,
        &dressup_view::CreateScroll7})
    (this->*build)();
  reactions.attach(this, eyeLeft, eyeRight, settingPanel);
  itemPanels[Hair].slideIn(kCategories[Hair].startY);
  schedule(&dressup_view::settingbtnopen, 0.0f);
  reactions.startGlances();
  setScaleX(ScaleingRatio);
  return true;
}

// The background (1.3 times as wide, so that it still covers the squeezed screen), the side
// panel and the column of category buttons.
void dressup_view::buildDecoration() {
  // clang-format off
  static const NodeRow<dressup_view> kNodes[] = {
      {&dressup_view::background, "dressup_I Pad Size.png", {512, 386}, Scale::Wide, 1},
      {&dressup_view::sidePanel, "dressup_Side _penal.png", {879, 439}, Scale::Screen, 2},
      {{&dressup_view::categoryButtons, 0}, "dressup_1_ButtonOFF.png", {944, 680}, Scale::Base, 3},
      {{&dressup_view::categoryButtons, 1}, "dressup_2_ButtonOFF.png", {944, 600}, Scale::Base, 3},
      {{&dressup_view::categoryButtons, 2}, "dressup_3_ButtonOFF.png", {944, 520}, Scale::Base, 3},
      {{&dressup_view::categoryButtons, 3}, "dressup_4_ButtonOFF.png", {944, 440}, Scale::Base, 3},
      {{&dressup_view::categoryButtons, 4}, "dressup_5_ButtonOFF.png", {944, 360}, Scale::Base, 3},
      {{&dressup_view::categoryButtons, 5}, "dressup_6_ButtonOFF.png", {944, 280}, Scale::Base, 3},
      {{&dressup_view::categoryButtons, 6}, "dressup_7_ButtonOFF.png", {944, 200}, Scale::Base, 3},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kNodes);
}

// The girl: body and face, the makeup chosen in the makeup activity on the face (parts of no
// chosen item are not built), then every worn sprite.
void dressup_view::buildCharacter() {
  using ChosenLook::Shown;
  using ScreenKit::local;
  // clang-format off
  static const ChosenLook::Row<dressup_view> kGirl[] = {
      {{&dressup_view::body, "dressup_body.png", {473, 338}, Scale::Screen, kCharacterZ}, nullptr, nullptr},
      {{&dressup_view::face, "dressup_Face.png", {468, 618}, Scale::Screen, kCharacterZ}, nullptr, nullptr},
      {{&dressup_view::eyeShadow, nullptr, local(105, 91), Scale::Unit, 0, &dressup_view::face}, "Phase4_eyeShadow%d.png", &eyeShadow_var, Shown::WhenChosen},
      {{&dressup_view::eyeWhiteLeft, "dressup_L_Eye_White_Part.png", local(63, 92), Scale::Unit, 0, &dressup_view::face}, nullptr, nullptr},
      {{&dressup_view::eyeWhiteRight, "dressup_R_Eye_White_Part.png", local(144, 91), Scale::Unit, 0, &dressup_view::face}, nullptr, nullptr},
      {{&dressup_view::eyeLeft, "dressup_L_Eye_Ball.png", local(63, 84), Scale::Unit, 0, &dressup_view::face}, "Phase4_Lence%d.png", &lance_var},
      {{&dressup_view::eyeRight, "dressup_R_Eye_Ball.png", local(144, 84), Scale::Unit, 0, &dressup_view::face}, "Phase4_Lence%d.png", &lance_var},
      {{&dressup_view::eyePartLeft, "L_Eye_Part.png", local(66, 91), Scale::Unit, 0, &dressup_view::face}, nullptr, nullptr},
      {{&dressup_view::eyePartRight, "R_Eye_Part.png", local(145, 90), Scale::Unit, 0, &dressup_view::face}, nullptr, nullptr},
      {{&dressup_view::lashes, nullptr, local(104, 98), Scale::Unit, 2, &dressup_view::face}, "Phase4_EyeLesh%d.png", &eyeLesh_var, Shown::WhenChosen},
      {{&dressup_view::plainLashLeft, "dressup_L_Eye_Lash.png", local(63, 92), Scale::Unit, 1, &dressup_view::face}, nullptr, &eyeLesh_var, Shown::WhenNone},
      {{&dressup_view::plainLashRight, "dressup_R_Eye_Lash.png", local(144, 91), Scale::Unit, 1, &dressup_view::face}, nullptr, &eyeLesh_var, Shown::WhenNone},
      {{&dressup_view::blusher, nullptr, local(103, 37), Scale::Unit, 0, &dressup_view::face}, "Phase4_Blusher%d.png", &blusher_var, Shown::WhenChosen},
      {{&dressup_view::lips, nullptr, local(102, 38), Scale::Unit, 1, &dressup_view::face}, "Phase4_Lips%d.png", &lips_var, Shown::WhenChosen},
  };
  // clang-format on
  ChosenLook::build(*this, kGirl, ChosenLook::Absent::NotBuilt);
  // Comes after the build above because each worn sprite becomes a child of face or body.
  for (int c = 0; c < kCategoryCount; ++c) buildWorn(Category(c));
}

// Every worn sprite of a category, hidden (scale 0) but the one the shared choice names, or the
// plain look when nothing is chosen.
void dressup_view::buildWorn(Category c) {
  const CategoryRow& row = kCategories[c];
  Sprite* parent = row.parent == Parent::Face ? face : body;
  std::vector<std::string> pictures;
  for (int n = 1; n <= row.wornCount; ++n)
    pictures.push_back(ScreenKit::numbered(row.wornPicture, n));
  ScreenKit::preloadPictures(pictures);
  for (int n = 1; n <= row.wornCount; ++n) {
    RefPtr<Sprite> sprite = Sprite::create(pictures[static_cast<std::size_t>(n - 1)]);
    sprite->setPosition(row.wornAtEach ? row.wornAtEach[n - 1] : row.wornAt);
    // wornShown returns this tag, so it has to stay equal to the 1-based picture number.
    sprite->setTag(n);
    sprite->setScale(0.0f);
    parent->addChild(sprite, row.z);
    // Only a plain pointer is kept; the parent holds the sprite once the local RefPtr is gone.
    // Adding in order of n puts picture n at index n - 1.
    worn[c].push_back(sprite.get());
  }
  // A stored 0 means no choice. With dress_var 0 the plain dress 8 is shown, with dress_var 3
  // dress 3. With hairBand_var 0 the plain item is 0 too, for which getWorn returns null and
  // nothing is shown.
  showWorn(c, *row.chosen != 0 ? *row.chosen : row.plainItem);
}

void dressup_view::createScroll(Category c) {
  const CategoryRow& row = kCategories[c];
  // The layout's start value grows with the item count: nine hair items at a step of 110 give 50 +
  // 110 * 9 = 1040, ten items give 1150, and nine dresses at 115 give 1085. The step itself is
  // passed negated.
  const float n = float(row.itemCount);
  const ItemPanel::Layout layout{{736, row.panelY},  {120, 560},    {150, row.height},
                                 row.itemPicture,    row.itemCount, 70,
                                 50 + row.yStep * n, -row.yStep,    kItemTagOffset};
  const auto method = row.method;
  itemPanels[c] = ItemPanel::build(this, kPanelZ, layout,
                                   [this, method](engine::MenuItem* it) { (this->*method)(it); });
  // Leaves only the hair panel visible, the same one that init slides in.
  itemPanels[c].view()->setVisible(c == Hair);
}

// view() is used without a check, so all seven panels have to be built before this is called.
void dressup_view::hideallscroll() {
  for (const ItemPanel& panel : itemPanels) panel.view()->setVisible(false);
}

// Turns the 1-based number into a vector index. Null for 0 is relied on: showWorn passes a plain
// item of 0 through here to show nothing.
engine::Sprite* dressup_view::getWorn(Category c, int n) const {
  if (n < 1 || n > int(worn[c].size())) return nullptr;
  return worn[c][std::size_t(n - 1)];
}

// Reads the sprites rather than the shared choice, so a plain look counts too: with no hair chosen
// the result is 10.
int dressup_view::wornShown(Category c) const {
  for (const Sprite* sprite : worn[c])
    if (sprite->getScaleX() != 0.0f) return sprite->getTag();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Categories and items

void dressup_view::selectedButton(int k) {
  // All seven buttons are set on each call, so the previously lit one need not be remembered. For
  // k = 3, button 3 gets dressup_3_ButtonON.png and the other six their OFF pictures.
  for (int b = 1; b <= kCategoryCount; ++b)
    ScreenKit::swapPicture(getButton(b), ScreenKit::numbered(b == k ? kButtonOn : kButtonOff, b));
}

// Switches to the tapped category; tapping the one already open rewinds it and slides it in again.
// Categories count from 0 and buttons from 1, hence c + 1. The panel is made visible last because
// hideallscroll hides this category's panel as well.
void dressup_view::openCategory(Category c) {
  reactions.prompt(kCategories[c].prompt);
  selectedButton(c + 1);
  itemPanels[c].rewind();
  hideallscroll();
  itemPanels[c].slideIn(kCategories[c].startY);
  itemPanels[c].view()->setVisible(true);
}

// Returns the first visible panel's category, or -1 when none is visible. It relies on
// openCategory keeping one panel visible at a time.
int dressup_view::visibleCategory() const {
  for (int c = 0; c < kCategoryCount; ++c)
    if (itemPanels[std::size_t(c)].view()->isVisible()) return c;
  return -1;
}

// Scale 0 is what wornShown tests for, so hiding the sprites by visibility instead would make it
// report hidden items.
void dressup_view::hideWorn(Category c) {
  for (Sprite* sprite : worn[c]) sprite->setScale(0.0f);
}

// Besides hiding the earrings, moves all of them from the table's z 3 to z 1. Nothing here moves
// them back, so from the first earring tap on they are drawn behind the worn hair at z 2 instead
// of in front of it.
void dressup_view::tool3() {
  hideWorn(EarRings);
  for (Sprite* sprite : worn[EarRings]) sprite->getParent()->reorderChild(sprite, kLowEarRingZ);
}

// Does not hide the others, so the category must be hidden first. A number of 0 or past the count
// is ignored.
void dressup_view::showWorn(Category c, int n) {
  if (Sprite* sprite = getWorn(c, n)) sprite->setScale(1.0f);
}

// Puts the tapped item on, or takes it off when it was also the last one applied. Traced for
// dresses: a tap on 3 shows dress 3 and sets dress_var and lastApplied to 3; a second tap shows
// plain dress 8 and sets both to 0; a third puts dress 3 on again. lastApplied starts at 0 and is
// not filled from the shared choice, so the first tap in each category always applies.
void dressup_view::applyItem(Category c, engine::MenuItem* item) {
  const CategoryRow& row = kCategories[c];
  const int n = item->getTag() - kItemTagOffset;
  if (row.logsValue) engine::log("val is %d", n);
  // Leaves before anything is changed, so a stray tag neither marks the category used nor hides
  // what she wears.
  if (n < 1 || n > row.itemCount) return;
  // Runs before the on-or-off decision, so taking an item off marks the category as used too.
  reactions.markUsed(c);
  ScreenKit::pulse(item, 0.9f, kPressSeconds);
  (this->*row.hideAll)();
  *row.chosen = n;
  // The category is already hidden at this point, so only the plain look has to return. Leaving
  // here also skips the reaction.
  if (n == lastApplied[c]) {
    playEffect(kTap);
    showWorn(c, row.plainItem);
    *row.chosen = 0;
    lastApplied[c] = 0;
    return;
  }
  if (row.tapFirst) playEffect(kTap);
  // Finds its category from the visible panel, not from c, so it depends on the item's panel being
  // the one open.
  partical();
  if (!row.tapFirst) playEffect(kTap);
  showWorn(c, n);
  lastApplied[c] = n;
}

// Scheduled by init, so finished bursts and the end of the activity are noticed by polling;
// applyItem only has to mark the category as used.
void dressup_view::settingbtnopen() {
  reactions.removeFinishedBursts();
  reactions.watchFinish();
}

// ---------------------------------------------------------------------------------------------
// Input

void dressup_view::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), true);
  // Read only after trackTouch has been given the new touch, so the hit test does not use the
  // previous position.
  const Vec2 point = reactions.getTouchPoint();
  engine::log(" POSX --> %3.0f , POSY-->%3.0f  ", point.x, point.y);
  for (int c = 0; c < kCategoryCount; ++c) {
    // The first button hit ends the search, so one touch cannot open two categories.
    if (!ScreenKit::hits(categoryButtons[std::size_t(c)], point)) continue;
    openCategory(Category(c));
    return;
  }
}

void dressup_view::touchesMoved(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), false);
  DoEyeRotation();
}

// Sends the eyes home on each non-empty end event, whether or not other fingers are still down; no
// finger count is kept here.
void dressup_view::touchesEnded(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), false);
  StopEyeRotation();
  logTouchEnd(touches);
}
