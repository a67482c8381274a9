/*
 * Runs the makeup screen from tables: one row per category says which pictures its panel lists and
 * which sprites an item changes, and one row per page turn says where the strip and arrows go. A
 * touch that begins on a category picture arms it, and the end of the touch opens its panel. An
 * item button calls its category's method, which leads through applyItem to putOn or takeOff. The
 * worn item is kept in a shared variable per category, from which buildCharacter dresses the girl
 * on the next visit, while lastApplied belongs to this screen alone. Category values index
 * kCategories, itemPanels, lastApplied and kSpots alike, so their orders must agree.
 */
#include "MakeUp_view.h"

#include <cstdio>
#include <string>

#include "ChosenLook.h"
#include "GameState.h"
#include "GoogleAnalytics.h"
#include "NodeTable.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "Timeline.h"
#include "actions/MoveTo.h"
#include "core/Log.h"
#include "scene/LayerColor.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

using engine::Sprite;
using engine::Vec2;
using ScreenKit::design;
using ScreenKit::kKeepAnchor;
using ScreenKit::NodeRow;
using ScreenKit::Scale;

namespace {

constexpr const char* kScreenName = "Vellamoor_MakeupView";
constexpr const char* kOpeningLine = "aww i 'll be late i need to get ready.mp3";
constexpr float kOpeningDelay = 0.5f;
constexpr float kOpeningSeconds = 3.52f;
// As long as kStripSlide, so touches stay locked while the strip makes its entrance.
constexpr float kStartLock = 0.5f;
// As long as kPageSlide, so that a second arrow press cannot start while the strip is still
// moving.
constexpr float kPageLock = 0.2f;
constexpr float kPageSlide = 0.2f;
constexpr float kStripSlide = 0.5f;
constexpr float kPressSeconds = 0.2f;
constexpr const char* kTap = "TAP.mp3";
// Used both when the arrow is built and when kPrevTurns brings it back from its parking place, so
// the two positions cannot drift apart.
constexpr Vec2 kNextAt{850, 240};
constexpr Vec2 kPrevAt{150, 240};
constexpr Vec2 kNextParked{2000, 20000};
constexpr int kPanelZ = 22;
constexpr int kStripZ = 10;
constexpr int kStripTag = 20;
constexpr int kPageTag = 21;
constexpr int kThumbZ = 21;
constexpr int kArrowZ = 100;
constexpr int kSettingPanelZ = 500;

constexpr const char* kPraiseLines[] = {"wow .mp3",
                                        "wow that shade is so nice .mp3",
                                        "wow i loved it .mp3",
                                        "wow beautiful .mp3",
                                        "this is beautiful .mp3",
                                        "beautiful .mp3",
                                        "good hair style .mp3",
                                        "great shade .mp3",
                                        "hey it's so cute .mp3",
                                        "that's marvelous .mp3",
                                        "this 1 matches very well .mp3",
                                        "aww that 1 is nice .mp3",
                                        "aww this 1 looks nice .mp3"};

// Bursts by category, in category order.
constexpr CharacterReactions::Spot kSpots[MakeUp_view::kCategoryCount] = {
    {{501, 638}, 1.0f, false, {}, 0.0f},         // hair
    {{433, 496}, 0.5f, true, {581, 495}, 0.5f},  // lenses
    {{433, 496}, 0.5f, true, {581, 495}, 0.5f},  // lashes
    {{433, 496}, 0.5f, true, {581, 495}, 0.5f},  // eye shadow
    {{499, 405}, 1.0f, false, {}, 0.0f},         // blusher
    {{503, 406}, 0.5f, false, {}, 0.0f},         // lips
    {{348, 409}, 0.3f, true, {650, 407}, 0.3f},  // earrings
    {{507, 295}, 0.5f, false, {}, 0.0f},         // necklace
};

// The makeup row of the girl's table of differences.
const CharacterReactions::Table kReactionTable{
    .eyeFactor = 0.0165f,
    .followInLayerSpace = true,
    .particleScreenScale = false,
    .praiseLines = kPraiseLines,
    .spots = kSpots,
    .levelFlag = &islevelsettingpanal,
    .resetFlag = &isresetsettingpanal,
    .finishLine = "aha my make up is don .mp3",
};

}  // namespace

// One category: the shared choice, the item list (picture pattern, count, y(n) = yBase + yStep ·
// n, content height, the y the items rise from), the prompt, the item method, and what wearing an
// item changes: the slot's sprites take the item's picture; off, they take the plain picture or
// hide; `covered` sprites hide while an item is on.
struct MakeUp_view::CategoryRow {
  // Points at the shared variable: 0 when nothing is worn, otherwise the 1-based item number.
  int* chosen;
  const char* itemPicture;
  int count;
  // With yBase -70 and yStep 120, hair item 1 lies at y 50 and item 9 at 1010, inside the height
  // of 1070. The lenses count downwards instead: 1200 and -115 put item 1 at 1085 and item 10 at
  // 50. A change of count therefore calls for a new look at base, step and height together.
  float yBase;
  float yStep;
  float height;
  float startY;
  const char* prompt;
  // A pointer to member, so that buildPanel can wire the buttons of all categories with one
  // lambda.
  void (MakeUp_view::*method)(engine::MenuItem*);
  // The second entry is null for a category with a single sprite; the lenses use both, one for
  // each eye.
  std::array<Sprite * MakeUp_view::*, 2> slot;
  const char* wornPicture;
  // Null makes takeOff hide the slot's sprites. Hair and lenses have a plain picture because the
  // girl still needs hair and eyes with nothing chosen; hair has 9 items, so its picture number 10
  // is free for this.
  const char* plainPicture;
  // An empty initializer leaves both entries null, and putOn and takeOff skip null entries. The
  // lashes use this field for the two bare lids.
  std::array<Sprite * MakeUp_view::*, 2> covered;
  // Null here or in offLog means that nothing is logged.
  const char* onLog;
  const char* offLog;
};

// clang-format off
const MakeUp_view::CategoryRow MakeUp_view::kCategories[kCategoryCount] = {
    {&hair_var, "makeU_hairThumb%d.png", 9, -70, 120, 1070, -1093,
     "time to do some hair style .mp3", &MakeUp_view::HairMethod,
     {&MakeUp_view::hair, nullptr}, "makeUpHair%d.png", "makeUpHair10.png", {}, "set object 1", "set object 0"},
    {&lance_var, "makeUp_LanceThumb%d.png", 10, 1200, -115, 1140, -1140,
     "i wish to change the eye lances .mp3", &MakeUp_view::LanceMethod,
     {&MakeUp_view::eyeLeft, &MakeUp_view::eyeRight}, "makeUp_Lence%d.png", "makeUpEye_Ball.png", {}, nullptr, nullptr},
    {&eyeLesh_var, "makeU_EeyLeshThumb%d.png", 10, 1200, -115, 1130, -1130,
     "time to apply the eye mask .mp3", &MakeUp_view::EyeLeshMethod,
     {&MakeUp_view::lashes, nullptr}, "makeUp_EyeLash%d.png", nullptr,
     {&MakeUp_view::bareLidLeft, &MakeUp_view::bareLidRight}, nullptr, nullptr},
    {&eyeShadow_var, "makeU_EyeShadowThumb%d.png", 10, 1220, -117, 1155, -1155,
     "time to apply some eye shadow .mp3", &MakeUp_view::EyeShadowMethod,
     {&MakeUp_view::eyeShadow, nullptr}, "makeUp_EyeShadow%d.png", nullptr, {}, nullptr, nullptr},
    {&blusher_var, "makeU_BlusherColorThumb%d.png", 10, 1200, -115, 1130, -1130,
     "let me apply some blusher.mp3", &MakeUp_view::BlusherMethod,
     {&MakeUp_view::blusher, nullptr}, "makeUp_Blusher%d.png", nullptr, {}, nullptr, nullptr},
    {&lips_var, "makeU_LipsThumb%d.png", 10, 1200, -115, 1130, -1130,
     "i wish to do some lips stick .mp3", &MakeUp_view::LipsMethod,
     {&MakeUp_view::lips, nullptr}, "makeUp_Lips%d.png", nullptr, {}, nullptr, nullptr},
    {&earRing_var, "makeU_EarRingThumb%d.png", 10, 1220, -117, 1150, -1150,
     "time to choose some earrings .mp3", &MakeUp_view::EarRingMethod,
     {&MakeUp_view::earRings, nullptr}, "makeUp_EarRing%d.png", nullptr, {}, nullptr, nullptr},
    {&nackLess_var, "makeU_NacklessThumb%d.png", 10, 1200, -115, 1150, -1130,
     "i wish to wear a matching neckless .mp3", &MakeUp_view::NecklessMethod,
     {&MakeUp_view::necklace, nullptr}, "makeUp_NeckLess%d.png", nullptr, {}, nullptr, nullptr},
};
// clang-format on

// A page arrow pressed on page `from`: the page it shows, the strip's x afterwards (design units),
// and the arrow that moves (null: none) to a design point or, when `parks`, to a raw point out of
// the screen.
struct MakeUp_view::PageTurn {
  // Compared with the current page; a page without a row in the table cannot be left by that
  // arrow.
  int from;
  int to;
  // Page p is shown at -1024 · (p - 1), so page 3 needs -2048; turnPage multiplies this by POSX().
  float stripX;
  Sprite* MakeUp_view::*arrow;
  Vec2 arrowAt;
  bool parks;
};

// Has no row for page 4, the last one; the turn that reaches it also parks the next arrow.
const MakeUp_view::PageTurn MakeUp_view::kNextTurns[] = {
    {1, 2, -1024, &MakeUp_view::prevButton, kPrevAt, false},
    {2, 3, -2048, nullptr, {}, false},
    {3, 4, -3072, &MakeUp_view::nextButton, kNextParked, true},
};
// Mirrors kNextTurns: page 1 has no row, the turn back to it parks the previous arrow, and leaving
// page 4 puts the next arrow back at kNextAt.
const MakeUp_view::PageTurn MakeUp_view::kPrevTurns[] = {
    {2, 1, 0, &MakeUp_view::prevButton, ScreenKit::kParked, true},
    {3, 2, -1024, nullptr, {}, false},
    {4, 3, -2048, &MakeUp_view::nextButton, kNextAt, false},
};

MakeUp_view::MakeUp_view() : reactions(kReactionTable) {}

// ---------------------------------------------------------------------------------------------
// Building

bool MakeUp_view::init() {
  static constexpr SoundStep kOpening[] = {{kOpeningDelay, kOpeningLine, kOpeningSeconds}};
  GoogleAnalytics::sendScreen(kScreenName);
  setKeypadEnabled(true);
  isMakeUp = true;
  lockTouches(kStartLock);
  // Has to succeed before the lines below, which use settingPanel directly; a failure ends init
  // before anything else is built.
  if (!addSettingPanel(kSettingPanelZ)) return false;
  settingPanel->setScaleX(POSX() * 1.3f);
  settingPanel->setPositionX(44.0f);
  runAction(soundSequence(kOpening));
  // Must match the strip's resting place at x 0, because turnPage and armCategory go by this
  // number and not by the strip's position.
  page = 1;
  buildDecoration();
  createAllScroll();
  buildCharacter();
  // Needs the eye sprites from buildCharacter and the panel from addSettingPanel, so it cannot
  // move above either of them.
  reactions.attach(this, eyeLeft, eyeRight, settingPanel);
  reactions.startGlances();
  schedule(&MakeUp_view::settingbtnopen, 0.0f);
  // Hair is the one panel that buildPanel leaves visible, so it makes the entrance;
  // createAllScroll must have run before.
  itemPanels[Hair].slideIn(kCategories[Hair].startY);
  setScaleX(ScaleingRatio);
  buildArrows();
  return true;
}

// The background (1.3 times as wide, so that it still covers the squeezed screen), the bottom
// panel, the strip of four pages with two category pictures each, sliding in from the left,
// and the side panel.
void MakeUp_view::buildDecoration() {
  using ScreenKit::local;
  // clang-format off
  static const NodeRow<MakeUp_view> kNodes[] = {
      {&MakeUp_view::background, "makeUp_BG_IPad.png", {512, 384}, Scale::Wide, 1},
      {&MakeUp_view::bottomPanel, "makeUp_Bottom Penal.png", {512, 91}, Scale::Screen, 5},
      {&MakeUp_view::categoryStrip, nullptr, local(-4096, 0), Scale::Unit, kStripZ, {}, kKeepAnchor, kStripTag, 255, true, 1.0f, nullptr, false, {4096, 250}},
      {{&MakeUp_view::categoryPages, 0}, nullptr, {0, 0}, Scale::Unit, kStripZ, &MakeUp_view::categoryStrip, kKeepAnchor, kPageTag, 255, true, 1.0f, nullptr, false, {1024, 250}},
      {{&MakeUp_view::categoryPages, 1}, nullptr, {1024, 0}, Scale::Unit, kStripZ, &MakeUp_view::categoryStrip, kKeepAnchor, kPageTag, 255, true, 1.0f, nullptr, false, {1024, 250}},
      {{&MakeUp_view::categoryPages, 2}, nullptr, {2048, 0}, Scale::Unit, kStripZ, &MakeUp_view::categoryStrip, kKeepAnchor, kPageTag, 255, true, 1.0f, nullptr, false, {1024, 250}},
      {{&MakeUp_view::categoryPages, 3}, nullptr, {3072, 0}, Scale::Unit, kStripZ, &MakeUp_view::categoryStrip, kKeepAnchor, kPageTag, 255, true, 1.0f, nullptr, false, {1024, 250}},
      {{&MakeUp_view::categoryThumbs, 0}, "makeUpThumb1.png", {383, 165}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 0}},
      {{&MakeUp_view::categoryThumbs, 1}, "makeUpThumb2.png", {734, 170}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 0}},
      {{&MakeUp_view::categoryThumbs, 2}, "makeUpThumb3.png", {349, 196}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 1}},
      {{&MakeUp_view::categoryThumbs, 3}, "makeUpThumb4.png", {734, 196}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 1}},
      {{&MakeUp_view::categoryThumbs, 4}, "makeUpThumb5.png", {383, 196}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 2}},
      {{&MakeUp_view::categoryThumbs, 5}, "makeUpThumb6.png", {734, 196}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 2}},
      {{&MakeUp_view::categoryThumbs, 6}, "makeUpThumb7.png", {383, 202}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 3}},
      {{&MakeUp_view::categoryThumbs, 7}, "makeUpThumb8.png", {734, 190}, Scale::Screen, kThumbZ, {&MakeUp_view::categoryPages, 3}},
      {&MakeUp_view::sidePanel, "makeUp_SidePenal.png", {990, 476}, Scale::Screen, 20},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kNodes);
  // Replaces the width that the table's Scale::Screen gave the panel, so it has to follow
  // buildNodes.
  bottomPanel->setScaleX(2.0f * POSX());
  // The strip is built at x -4096, four page widths to the left, and comes to rest at 0 with page
  // 1 in view.
  categoryStrip->runAction(engine::MoveTo::create(kStripSlide, {0.0f, 0.0f}));
}

// The girl as the shared choices left her.
void MakeUp_view::buildCharacter() {
  using ChosenLook::Shown;
  // clang-format off
  static const ChosenLook::Row<MakeUp_view> kGirl[] = {
      {{&MakeUp_view::body, "makeUp_characterBody.png", {501, 203}, Scale::Screen, 1}, nullptr, nullptr},
      {{&MakeUp_view::face, "makeUp_characterFace.png", {498, 504}, Scale::Screen, 1}, nullptr, nullptr},
      {{&MakeUp_view::eyeWhiteLeft, "makeUp_L_Eye_White_Part.png", {430, 501}, Scale::Screen, 2}, nullptr, nullptr},
      {{&MakeUp_view::eyeWhiteRight, "makeUp_R_Eye_White_Part.png", {578, 502}, Scale::Screen, 2}, nullptr, nullptr},
      {{&MakeUp_view::eyeLeft, "makeUpEye_Ball.png", {431, 498}, Scale::Screen, 2}, "makeUp_Lence%d.png", &lance_var},
      {{&MakeUp_view::eyeRight, "makeUpEye_Ball.png", {578, 497}, Scale::Screen, 2}, "makeUp_Lence%d.png", &lance_var},
      {{&MakeUp_view::outlineLeft, "makeUp_OT_Left_Eyepart.png", {429, 505}, Scale::Screen, 2}, nullptr, nullptr},
      {{&MakeUp_view::outlineRight, "makeUp_OT_Right_Eyepart.png", {582, 508}, Scale::Screen, 2}, nullptr, nullptr},
      {{&MakeUp_view::bareLidLeft, "makeUp_L_Eye_Less.png", {426, 507}, Scale::Screen, 2}, nullptr, &eyeLesh_var, Shown::WhenNone},
      {{&MakeUp_view::bareLidRight, "makeUp_R_Eye_Less.png", {582, 507}, Scale::Screen, 2}, nullptr, &eyeLesh_var, Shown::WhenNone},
      {{&MakeUp_view::lashes, "makeUp_EyeLash1.png", {503, 517}, Scale::Screen, 2}, "makeUp_EyeLash%d.png", &eyeLesh_var, Shown::WhenChosen},
      {{&MakeUp_view::hair, "makeUpHair10.png", {500, 458}, Scale::Screen, 3}, "makeUpHair%d.png", &hair_var},
      {{&MakeUp_view::eyeShadow, "makeUp_EyeShadow1.png", {507, 507}, Scale::Screen, 1}, "makeUp_EyeShadow%d.png", &eyeShadow_var, Shown::WhenChosen},
      {{&MakeUp_view::blusher, "makeUp_Blusher1.png", {499, 421}, Scale::Screen, 1}, "makeUp_Blusher%d.png", &blusher_var, Shown::WhenChosen},
      {{&MakeUp_view::lips, "makeUp_Lips1.png", {500, 412}, Scale::Screen, 1}, "makeUp_Lips%d.png", &lips_var, Shown::WhenChosen},
      {{&MakeUp_view::earRings, "makeUp_EarRing1.png", {501, 414}, Scale::Screen, 4}, "makeUp_EarRing%d.png", &earRing_var, Shown::WhenChosen},
      {{&MakeUp_view::necklace, "makeUp_NeckLess1.png", {502, 299}, Scale::Screen, 1}, "makeUp_NeckLess%d.png", &nackLess_var, Shown::WhenChosen},
  };
  // clang-format on
  ChosenLook::build(*this, kGirl, ChosenLook::Absent::Hidden);
}

// The page arrows: the previous one parked until a page is turned.
void MakeUp_view::buildArrows() {
  static const NodeRow<MakeUp_view> kArrows[] = {
      {&MakeUp_view::nextButton, "Next_Button.png", {kNextAt.x, kNextAt.y}, Scale::Screen, kArrowZ},
      {&MakeUp_view::prevButton, "Prev_Button.png", ScreenKit::kParkedPlace, Scale::Screen,
       kArrowZ},
  };
  ScreenKit::buildNodes(*this, kArrows);
}

void MakeUp_view::createAllScroll() {
  // Runs over the enum's values 0 to 7, so a new category needs its enum value, kCategoryCount and
  // table row changed together.
  for (int c = 0; c < kCategoryCount; ++c) buildPanel(Category(c));
}

void MakeUp_view::buildPanel(Category c) {
  const CategoryRow& row = kCategories[c];
  // Size, spacing and picture pattern come from the category's row; the remaining numbers are
  // shared by all eight panels, which therefore lie at the same place and are told apart by
  // visibility.
  const ItemPanel::Layout layout{{880, 235},      {150, 480}, {180, row.height},
                                 row.itemPicture, row.count,  100,
                                 row.yBase,       row.yStep,  0};
  const auto method = row.method;
  // The lambda captures the pointer to member by value, so a button in the lens panel ends up in
  // LanceMethod with its own item as the argument.
  itemPanels[c] = ItemPanel::build(this, kPanelZ, layout,
                                   [this, method](engine::MenuItem* it) { (this->*method)(it); });
  // Leaves one panel visible from the start, so visibleCategory has an answer before any category
  // has been opened.
  itemPanels[c].view()->setVisible(c == Hair);
}

void MakeUp_view::hideAllScroll() {
  // Clears the way for openCategory to show a single panel; without it two panels would lie over
  // each other and visibleCategory would report the lower-numbered one.
  for (const ItemPanel& panel : itemPanels) panel.view()->setVisible(false);
}

engine::ScrollView* MakeUp_view::getItemPanel(Category c) const { return itemPanels[c].view(); }

engine::MenuItem* MakeUp_view::getItem(Category c, int n) const { return itemPanels[c].item(n); }

int MakeUp_view::itemCount(Category c) const { return kCategories[c].count; }

// ---------------------------------------------------------------------------------------------
// Categories and items

void MakeUp_view::openCategory(Category c) {
  // Rewinds first, so the list does not open where it was last scrolled to. The same steps run
  // when the category is already open: its prompt and its entrance are simply played again.
  itemPanels[c].rewind();
  reactions.prompt(kCategories[c].prompt);
  hideAllScroll();
  itemPanels[c].view()->setVisible(true);
  // Starts after the panel has been made visible, from the row's own startY, which differs with
  // the height of the list.
  itemPanels[c].slideIn(kCategories[c].startY);
}

int MakeUp_view::visibleCategory() const {
  // Goes by what is on the screen and keeps no separate variable, so hiding or showing a panel
  // elsewhere changes the answer too.
  for (int c = 0; c < kCategoryCount; ++c)
    if (itemPanels[std::size_t(c)].view()->isVisible()) return c;
  // Reached only when every panel is hidden, as after a bare hideAllScroll; partical then hands -1
  // to the reactions.
  return -1;
}

// This method and the seven after it only fix the category; the item number travels in the item's
// tag.
void MakeUp_view::HairMethod(engine::MenuItem* item) { applyItem(Hair, item); }
void MakeUp_view::LanceMethod(engine::MenuItem* item) { applyItem(Lenses, item); }
void MakeUp_view::EyeLeshMethod(engine::MenuItem* item) { applyItem(Lashes, item); }
void MakeUp_view::EyeShadowMethod(engine::MenuItem* item) { applyItem(Shadow, item); }
void MakeUp_view::BlusherMethod(engine::MenuItem* item) { applyItem(Blusher, item); }
void MakeUp_view::LipsMethod(engine::MenuItem* item) { applyItem(Lips, item); }
void MakeUp_view::EarRingMethod(engine::MenuItem* item) { applyItem(EarRings, item); }
void MakeUp_view::NecklessMethod(engine::MenuItem* item) { applyItem(Necklace, item); }

void MakeUp_view::applyItem(Category c, engine::MenuItem* item) {
  // The 1-based item number, which later fills the %d of the worn picture's name.
  const int n = item->getTag();
  engine::log("val is %d", n);
  // Comes before the choice between on and off, so taking an item off counts as using the category
  // too.
  reactions.markUsed(c);
  ScreenKit::pulse(item, 0.9f, kPressSeconds);
  *kCategories[c].chosen = n;
  // Compares with this screen's own memory, not with the shared choice. Tapping 3 puts item 3 on,
  // a second tap on 3 takes it off and a third puts it on again; 3 followed by 5 changes straight
  // to 5 without takeOff. As lastApplied starts at 0, the first tap on an item carried over from
  // an earlier visit puts it on once more.
  if (n == lastApplied[c]) {
    playEffect(kTap);
    takeOff(c);
    *kCategories[c].chosen = 0;
    // No item has the number 0, so the next tap in this category always counts as putting on.
    lastApplied[c] = 0;
    return;
  }
  // Only putting on makes the girl react. The reaction is chosen by the visible panel and not by
  // c.
  partical();
  playEffect(kTap);
  putOn(c, n);
  lastApplied[c] = n;
}

void MakeUp_view::putOn(Category c, int n) {
  const CategoryRow& row = kCategories[c];
  if (row.onLog) engine::log("%s", row.onLog);
  // For lenses and n = 4 the pattern makeUp_Lence%d.png gives makeUp_Lence4.png. The patterns
  // agree with those in buildCharacter, so a later visit shows the same picture.
  const std::string picture = ScreenKit::numbered(row.wornPicture, n);
  // Swaps the picture on the existing sprite, so position and z order stay as buildCharacter set
  // them. The sprite is also shown, because it may have been hidden since the build or by takeOff.
  for (Sprite* MakeUp_view::*field : row.slot) {
    if (!field) continue;
    ScreenKit::swapPicture(this->*field, picture);
    (this->*field)->setVisible(true);
  }
  // The bare lids would otherwise show together with the lashes that replace them.
  for (Sprite* MakeUp_view::*field : row.covered)
    if (field) (this->*field)->setVisible(false);
}

void MakeUp_view::takeOff(Category c) {
  const CategoryRow& row = kCategories[c];
  if (row.offLog) engine::log("%s", row.offLog);
  for (Sprite* MakeUp_view::*field : row.slot) {
    if (!field) continue;
    // Hair goes back to makeUpHair10.png and stays visible. A row without a plain picture, such as
    // the lips, hides its sprite, which keeps its last picture until putOn replaces it.
    if (row.plainPicture)
      ScreenKit::swapPicture(this->*field, row.plainPicture);
    else
      (this->*field)->setVisible(false);
  }
  // Undoes what putOn hid, so the bare lids come back once the lashes are off.
  for (Sprite* MakeUp_view::*field : row.covered)
    if (field) (this->*field)->setVisible(true);
}

void MakeUp_view::settingbtnopen() {
  // Called by the schedule that init sets up, so the clearing of bursts and the watch for the
  // finish go on without any touch.
  reactions.removeFinishedBursts();
  reactions.watchFinish();
}

// ---------------------------------------------------------------------------------------------
// Input

bool MakeUp_view::turnPage(const PageTurn* turns, std::size_t count, const Sprite* arrow) {
  // Tests the arrow where it stands now, so a parked one is out of reach. The touch point must
  // have been updated by trackTouch beforehand.
  if (!ScreenKit::hits(arrow, reactions.getTouchPoint())) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const PageTurn& turn = turns[i];
    // The first row for the current page is used and the loop ends there, so one call turns at
    // most one page.
    if (turn.from != page) continue;
    categoryStrip->runAction(engine::MoveTo::create(kPageSlide, {turn.stripX * POSX(), 0.0f}));
    page = turn.to;
    // Between pages 2 and 3 both arrows stay where they are, so those rows name none.
    if (turn.arrow)
      (this->*turn.arrow)
          ->setPosition(turn.parks ? turn.arrowAt : design(turn.arrowAt.x, turn.arrowAt.y));
    lockTouches(kPageLock);
    return true;
  }
  return false;
}

// The pictures of the page now shown, tested in the page's own coordinates; the later wins.
void MakeUp_view::armCategory() {
  const Vec2 point = reactions.getTouchPoint();
  // A touch outside the strip arms nothing, and an earlier armed state is left as it is.
  if (!ScreenKit::hits(categoryStrip, point)) return;
  // Page 3 holds pictures 5 and 6, which are entries 4 and 5 of categoryThumbs. Pictures of other
  // pages are not tested.
  for (int number = 2 * page - 1; number <= 2 * page; ++number) {
    if (!ScreenKit::hits(categoryThumbs[std::size_t(number - 1)], point)) continue;
    // Stored 1-based like the picture's number, so touchesEnded subtracts 1 to get the Category.
    armedCategory = number;
    categoryArmed = 1;
  }
}

void MakeUp_view::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  // Has to come first: the arrow and picture tests below read the point from the reactions and not
  // from the touch.
  reactions.trackTouch(touches.front(), true);
  turnPage(kNextTurns, std::size(kNextTurns), nextButton);
  turnPage(kPrevTurns, std::size(kPrevTurns), prevButton);
  // Runs even when an arrow has just turned the page, and then tests the pictures of the new page,
  // since page has already changed.
  armCategory();
}

void MakeUp_view::touchesMoved(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), false);
  // The eyes follow the tracked point, so the touch is recorded before this call.
  DoEyeRotation();
}

void MakeUp_view::touchesEnded(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), false);
  StopEyeRotation();
  // The place of release is not tested: a finger that came down on a picture and slid away still
  // opens that category.
  if (categoryArmed == 1) {
    openCategory(Category(armedCategory - 1));
    // Cleared after use, so the next touch opens a category only if it arms one itself.
    categoryArmed = 0;
  }
  ScreenKit::logTouchPosition(reactions.getTouchPoint());
}
