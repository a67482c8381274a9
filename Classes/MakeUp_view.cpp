#include "MakeUp_view.h"

#include <cstdio>
#include <string>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "core/Log.h"
#include "levelscreen.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/LayerColor.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::design;

namespace {

constexpr const char* kScreenName = "Vellamoor_MakeupView";
constexpr const char* kOpeningLine = "aww i 'll be late i need to get ready.mp3";
constexpr float kOpeningDelay = 0.5f;
constexpr float kOpeningSeconds = 3.52f;
constexpr float kStartLock = 0.5f;
constexpr float kPageLock = 0.2f;
constexpr float kPageSlide = 0.2f;
constexpr float kStripSlide = 0.5f;
constexpr float kPageWidth = 1024.0f;
constexpr float kStripHeight = 250.0f;
constexpr float kPressSeconds = 0.2f;
constexpr const char* kTap = "TAP.mp3";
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

const CharacterReactions::Table kReactionTable{0.0165f,
                                               true,
                                               false,
                                               kPraiseLines,
                                               kSpots,
                                               &islevelsettingpanal,
                                               &isresetsettingpanal,
                                               "aha my make up is don .mp3"};

engine::AudioEngine& audio() { return engine::EngineContext::current()->audio(); }

}  // namespace

namespace {
enum class Shown { Always, Chosen, Bare };
}  // namespace

// One sprite of the girl: its field, the picture when nothing is chosen, the picture pattern of
// the chosen item (null: always the plain one), the shared choice it shows, where, z and when it
// shows at build.
struct MakeUp_view::CharacterRow {
  Sprite* MakeUp_view::*field;
  const char* plain;
  const char* pattern;
  int* chosen;
  Vec2 at;
  int z;
  Shown shown;
};

// clang-format off
const MakeUp_view::CharacterRow MakeUp_view::kCharacter[] = {
    {&MakeUp_view::body, "makeUp_characterBody.png", nullptr, nullptr, {501, 203}, 1, Shown::Always},
    {&MakeUp_view::face, "makeUp_characterFace.png", nullptr, nullptr, {498, 504}, 1, Shown::Always},
    {&MakeUp_view::eyeWhiteLeft, "makeUp_L_Eye_White_Part.png", nullptr, nullptr, {430, 501}, 2, Shown::Always},
    {&MakeUp_view::eyeWhiteRight, "makeUp_R_Eye_White_Part.png", nullptr, nullptr, {578, 502}, 2, Shown::Always},
    {&MakeUp_view::eyeLeft, "makeUpEye_Ball.png", "makeUp_Lence%d.png", &lance_var, {431, 498}, 2, Shown::Always},
    {&MakeUp_view::eyeRight, "makeUpEye_Ball.png", "makeUp_Lence%d.png", &lance_var, {578, 497}, 2, Shown::Always},
    {&MakeUp_view::outlineLeft, "makeUp_OT_Left_Eyepart.png", nullptr, nullptr, {429, 505}, 2, Shown::Always},
    {&MakeUp_view::outlineRight, "makeUp_OT_Right_Eyepart.png", nullptr, nullptr, {582, 508}, 2, Shown::Always},
    {&MakeUp_view::bareLidLeft, "makeUp_L_Eye_Less.png", nullptr, &eyeLesh_var, {426, 507}, 2, Shown::Bare},
    {&MakeUp_view::bareLidRight, "makeUp_R_Eye_Less.png", nullptr, &eyeLesh_var, {582, 507}, 2, Shown::Bare},
    {&MakeUp_view::lashes, "makeUp_EyeLash1.png", "makeUp_EyeLash%d.png", &eyeLesh_var, {503, 517}, 2, Shown::Chosen},
    {&MakeUp_view::hair, "makeUpHair10.png", "makeUpHair%d.png", &hair_var, {500, 458}, 3, Shown::Always},
    {&MakeUp_view::eyeShadow, "makeUp_EyeShadow1.png", "makeUp_EyeShadow%d.png", &eyeShadow_var, {507, 507}, 1, Shown::Chosen},
    {&MakeUp_view::blusher, "makeUp_Blusher1.png", "makeUp_Blusher%d.png", &blusher_var, {499, 421}, 1, Shown::Chosen},
    {&MakeUp_view::lips, "makeUp_Lips1.png", "makeUp_Lips%d.png", &lips_var, {500, 412}, 1, Shown::Chosen},
    {&MakeUp_view::earRings, "makeUp_EarRing1.png", "makeUp_EarRing%d.png", &earRing_var, {501, 414}, 4, Shown::Chosen},
    {&MakeUp_view::necklace, "makeUp_NeckLess1.png", "makeUp_NeckLess%d.png", &nackLess_var, {502, 299}, 1, Shown::Chosen},
};
// clang-format on

// One category: its picture in the strip, the shared choice, the item list (picture pattern,
// count, y(n) = yBase + yStep · n, content height, the y the items rise from), the prompt, the
// item method, and what wearing an item changes: the slot's sprites take the item's picture; off,
// they take the plain picture or hide; `covered` sprites hide while an item is on.
struct MakeUp_view::CategoryRow {
  int page;
  Vec2 thumbAt;
  int* chosen;
  const char* itemPicture;
  int count;
  float yBase;
  float yStep;
  float height;
  float startY;
  const char* prompt;
  void (MakeUp_view::*method)(engine::MenuItem*);
  std::array<Sprite * MakeUp_view::*, 2> slot;
  const char* wornPicture;
  const char* plainPicture;
  std::array<Sprite * MakeUp_view::*, 2> covered;
  const char* onLog;
  const char* offLog;
};

// clang-format off
const MakeUp_view::CategoryRow MakeUp_view::kCategories[kCategoryCount] = {
    {1, {383, 165}, &hair_var, "makeU_hairThumb%d.png", 9, -70, 120, 1070, -1093,
     "time to do some hair style .mp3", &MakeUp_view::HairMethod,
     {&MakeUp_view::hair, nullptr}, "makeUpHair%d.png", "makeUpHair10.png", {}, "set object 1", "set object 0"},
    {1, {734, 170}, &lance_var, "makeUp_LanceThumb%d.png", 10, 1200, -115, 1140, -1140,
     "i wish to change the eye lances .mp3", &MakeUp_view::LanceMethod,
     {&MakeUp_view::eyeLeft, &MakeUp_view::eyeRight}, "makeUp_Lence%d.png", "makeUpEye_Ball.png", {}, nullptr, nullptr},
    {2, {349, 196}, &eyeLesh_var, "makeU_EeyLeshThumb%d.png", 10, 1200, -115, 1130, -1130,
     "time to apply the eye mask .mp3", &MakeUp_view::EyeLeshMethod,
     {&MakeUp_view::lashes, nullptr}, "makeUp_EyeLash%d.png", nullptr,
     {&MakeUp_view::bareLidLeft, &MakeUp_view::bareLidRight}, nullptr, nullptr},
    {2, {734, 196}, &eyeShadow_var, "makeU_EyeShadowThumb%d.png", 10, 1220, -117, 1155, -1155,
     "time to apply some eye shadow .mp3", &MakeUp_view::EyeShadowMethod,
     {&MakeUp_view::eyeShadow, nullptr}, "makeUp_EyeShadow%d.png", nullptr, {}, nullptr, nullptr},
    {3, {383, 196}, &blusher_var, "makeU_BlusherColorThumb%d.png", 10, 1200, -115, 1130, -1130,
     "let me apply some blusher.mp3", &MakeUp_view::BlusherMethod,
     {&MakeUp_view::blusher, nullptr}, "makeUp_Blusher%d.png", nullptr, {}, nullptr, nullptr},
    {3, {734, 196}, &lips_var, "makeU_LipsThumb%d.png", 10, 1200, -115, 1130, -1130,
     "i wish to do some lips stick .mp3", &MakeUp_view::LipsMethod,
     {&MakeUp_view::lips, nullptr}, "makeUp_Lips%d.png", nullptr, {}, nullptr, nullptr},
    {4, {383, 202}, &earRing_var, "makeU_EarRingThumb%d.png", 10, 1220, -117, 1150, -1150,
     "time to choose some earrings .mp3", &MakeUp_view::EarRingMethod,
     {&MakeUp_view::earRings, nullptr}, "makeUp_EarRing%d.png", nullptr, {}, nullptr, nullptr},
    {4, {734, 190}, &nackLess_var, "makeU_NacklessThumb%d.png", 10, 1200, -115, 1150, -1130,
     "i wish to wear a matching neckless .mp3", &MakeUp_view::NecklessMethod,
     {&MakeUp_view::necklace, nullptr}, "makeUp_NeckLess%d.png", nullptr, {}, nullptr, nullptr},
};
// clang-format on

// A page arrow pressed on page `from`: the page it shows, the strip's x afterwards (design units),
// and the arrow that moves (null: none) to a design point or, when `parks`, to a raw point out of
// the screen.
struct MakeUp_view::PageTurn {
  int from;
  int to;
  float stripX;
  Sprite* MakeUp_view::*arrow;
  Vec2 arrowAt;
  bool parks;
};

const MakeUp_view::PageTurn MakeUp_view::kNextTurns[] = {
    {1, 2, -1024, &MakeUp_view::prevButton, kPrevAt, false},
    {2, 3, -2048, nullptr, {}, false},
    {3, 4, -3072, &MakeUp_view::nextButton, kNextParked, true},
};
const MakeUp_view::PageTurn MakeUp_view::kPrevTurns[] = {
    {2, 1, 0, &MakeUp_view::prevButton, ScreenKit::kParked, true},
    {3, 2, -1024, nullptr, {}, false},
    {4, 3, -2048, &MakeUp_view::nextButton, kNextAt, false},
};

RefPtr<MakeUp_view> MakeUp_view::create() {
  RefPtr<MakeUp_view> layer(new MakeUp_view());
  if (!layer->init()) return nullptr;
  return layer;
}

RefPtr<engine::Scene> MakeUp_view::scene() {
  RefPtr<engine::Scene> scene = engine::Scene::create();
  if (RefPtr<MakeUp_view> layer = create()) scene->addChild(layer);
  return scene;
}

MakeUp_view::MakeUp_view() : reactions(kReactionTable) {}

// ---------------------------------------------------------------------------------------------
// Building

bool MakeUp_view::init() {
  GoogleAnalytics::sendScreen(kScreenName);
  setKeypadEnabled(true);
  isMakeUp = true;
  ScreenKit::lockTouches(this, kStartLock, &MakeUp_view::startingtouchenable);
  RefPtr<SettingPanel> panel = SettingPanel::create();
  if (!panel) return false;
  addChild(panel, kSettingPanelZ);
  settingPanel = panel.get();
  settingPanel->setScaleX(POSX() * 1.3f);
  settingPanel->setPositionX(44.0f);
  runAction(engine::Sequence::create(engine::DelayTime::create(kOpeningDelay),
                                     SoundAction::create(kOpeningLine, kOpeningSeconds)));
  page = 1;
  buildDecoration();
  buildCategoryStrip();
  RefPtr<Sprite> side = Sprite::create("makeUp_SidePenal.png");
  side->setPosition(design(990, 476));
  ScreenKit::setScreenScale(side.get());
  addChild(side, 20);
  sidePanel = side.get();
  createAllScroll();
  buildCharacter();
  reactions.attach(this, eyeLeft, eyeRight, settingPanel);
  reactions.startGlances();
  schedule(&MakeUp_view::settingbtnopen, 0.0f);
  itemPanels[Hair].slideIn(kCategories[Hair].startY);
  setScaleX(ScaleingRatio);
  background->setScaleX(1.3f * POSX());
  RefPtr<Sprite> next = Sprite::create("Next_Button.png");
  RefPtr<Sprite> prev = Sprite::create("Prev_Button.png");
  next->setPosition(design(kNextAt.x, kNextAt.y));
  ScreenKit::park(prev.get());
  for (Sprite* arrow : {next.get(), prev.get()}) {
    ScreenKit::setScreenScale(arrow);
    addChild(arrow, kArrowZ);
  }
  nextButton = next.get();
  prevButton = prev.get();
  return true;
}

void MakeUp_view::buildDecoration() {
  RefPtr<Sprite> bg = Sprite::create("makeUp_BG_IPad.png");
  bg->setPosition(design(512, 384));
  ScreenKit::setScreenScale(bg.get());
  addChild(bg, 1);
  background = bg.get();
  RefPtr<Sprite> bottom = Sprite::create("makeUp_Bottom Penal.png");
  bottom->setPosition(design(512, 91));
  bottom->setScale(2.0f * POSX(), POSY());
  addChild(bottom, 5);
  bottomPanel = bottom.get();
}

void MakeUp_view::buildCategoryStrip() {
  const engine::Color4B clear{0, 0, 0, 0};
  RefPtr<engine::LayerColor> strip =
      engine::LayerColor::create(clear, kPageCount * kPageWidth * POSX(), kStripHeight * POSY());
  addChild(strip, kStripZ, kStripTag);
  categoryStrip = strip.get();
  for (int p = 0; p < kPageCount; ++p) {
    RefPtr<engine::LayerColor> pageLayer =
        engine::LayerColor::create(clear, kPageWidth * POSX(), kStripHeight * POSY());
    pageLayer->setPosition(float(p) * kPageWidth * POSX(), 0.0f);
    strip->addChild(pageLayer, kStripZ, kPageTag);
    categoryPages[std::size_t(p)] = pageLayer.get();
  }
  strip->setPosition(-kPageCount * kPageWidth, 0.0f);
  strip->runAction(engine::MoveTo::create(kStripSlide, {0.0f, 0.0f}));
  for (int c = 0; c < kCategoryCount; ++c) {
    const CategoryRow& row = kCategories[c];
    RefPtr<Sprite> thumb = Sprite::create(ScreenKit::numbered("makeUpThumb%d.png", c + 1));
    thumb->setPosition(design(row.thumbAt.x, row.thumbAt.y));
    ScreenKit::setScreenScale(thumb.get());
    categoryPages[std::size_t(row.page - 1)]->addChild(thumb, kThumbZ);
    categoryThumbs[std::size_t(c)] = thumb.get();
  }
}

void MakeUp_view::buildCharacter() {
  for (const CharacterRow& row : kCharacter) {
    const int chosen = row.chosen ? *row.chosen : 0;
    const bool patterned = row.pattern && chosen != 0;
    RefPtr<Sprite> sprite =
        Sprite::create(patterned ? ScreenKit::numbered(row.pattern, chosen) : row.plain);
    sprite->setPosition(design(row.at.x, row.at.y));
    ScreenKit::setScreenScale(sprite.get());
    if (row.shown == Shown::Chosen) sprite->setVisible(chosen != 0);
    if (row.shown == Shown::Bare) sprite->setVisible(chosen == 0);
    addChild(sprite, row.z);
    this->*row.field = sprite.get();
  }
}

void MakeUp_view::createAllScroll() {
  for (int c = 0; c < kCategoryCount; ++c) buildPanel(Category(c));
}

void MakeUp_view::buildPanel(Category c) {
  const CategoryRow& row = kCategories[c];
  const ItemPanel::Spec spec{{880, 235},      {150, 480}, {180, row.height},
                             row.itemPicture, row.count,  100,
                             row.yBase,       row.yStep,  0};
  const auto method = row.method;
  itemPanels[c] = ItemPanel::build(this, kPanelZ, spec,
                                   [this, method](engine::MenuItem* it) { (this->*method)(it); });
  itemPanels[c].view()->setVisible(c == Hair);
}

void MakeUp_view::hideAllScroll() {
  for (const ItemPanel& panel : itemPanels) panel.view()->setVisible(false);
}

engine::ScrollView* MakeUp_view::getItemPanel(Category c) const { return itemPanels[c].view(); }

engine::MenuItem* MakeUp_view::getItem(Category c, int n) const { return itemPanels[c].item(n); }

int MakeUp_view::itemCount(Category c) const { return kCategories[c].count; }

void MakeUp_view::startingtouchenable() { setTouchEnabled(true); }

// ---------------------------------------------------------------------------------------------
// Categories and items

void MakeUp_view::openCategory(Category c) {
  itemPanels[c].rewind();
  reactions.prompt(kCategories[c].prompt);
  hideAllScroll();
  itemPanels[c].view()->setVisible(true);
  itemPanels[c].slideIn(kCategories[c].startY);
}

int MakeUp_view::visibleCategory() const {
  for (int c = 0; c < kCategoryCount; ++c)
    if (itemPanels[std::size_t(c)].view()->isVisible()) return c;
  return -1;
}

void MakeUp_view::HairMethod(engine::MenuItem* item) { applyItem(Hair, item); }
void MakeUp_view::LanceMethod(engine::MenuItem* item) { applyItem(Lenses, item); }
void MakeUp_view::EyeLeshMethod(engine::MenuItem* item) { applyItem(Lashes, item); }
void MakeUp_view::EyeShadowMethod(engine::MenuItem* item) { applyItem(Shadow, item); }
void MakeUp_view::BlusherMethod(engine::MenuItem* item) { applyItem(Blusher, item); }
void MakeUp_view::LipsMethod(engine::MenuItem* item) { applyItem(Lips, item); }
void MakeUp_view::EarRingMethod(engine::MenuItem* item) { applyItem(EarRings, item); }
void MakeUp_view::NecklessMethod(engine::MenuItem* item) { applyItem(Necklace, item); }

void MakeUp_view::applyItem(Category c, engine::MenuItem* item) {
  const int n = item->getTag();
  engine::log("val is %d", n);
  reactions.markUsed(c);
  ScreenKit::pulse(item, 0.9f, kPressSeconds);
  *kCategories[c].chosen = n;
  if (n == lastApplied[c]) {
    audio().playEffect(kTap);
    takeOff(c);
    *kCategories[c].chosen = 0;
    lastApplied[c] = 0;
    return;
  }
  partical();
  audio().playEffect(kTap);
  putOn(c, n);
  lastApplied[c] = n;
}

void MakeUp_view::putOn(Category c, int n) {
  const CategoryRow& row = kCategories[c];
  if (row.onLog) engine::log("%s", row.onLog);
  const std::string picture = ScreenKit::numbered(row.wornPicture, n);
  for (Sprite* MakeUp_view::*field : row.slot) {
    if (!field) continue;
    ScreenKit::swapPicture(this->*field, picture);
    (this->*field)->setVisible(true);
  }
  for (Sprite* MakeUp_view::*field : row.covered)
    if (field) (this->*field)->setVisible(false);
}

void MakeUp_view::takeOff(Category c) {
  const CategoryRow& row = kCategories[c];
  if (row.offLog) engine::log("%s", row.offLog);
  for (Sprite* MakeUp_view::*field : row.slot) {
    if (!field) continue;
    if (row.plainPicture)
      ScreenKit::swapPicture(this->*field, row.plainPicture);
    else
      (this->*field)->setVisible(false);
  }
  for (Sprite* MakeUp_view::*field : row.covered)
    if (field) (this->*field)->setVisible(true);
}

void MakeUp_view::settingbtnopen() {
  reactions.removeFinishedBursts();
  reactions.watchFinish();
}

// ---------------------------------------------------------------------------------------------
// Input

bool MakeUp_view::turnPage(const PageTurn* turns, std::size_t count, const Sprite* arrow) {
  if (!ScreenKit::hits(arrow, reactions.getTouchPoint())) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const PageTurn& turn = turns[i];
    if (turn.from != page) continue;
    categoryStrip->runAction(engine::MoveTo::create(kPageSlide, {turn.stripX * POSX(), 0.0f}));
    page = turn.to;
    if (turn.arrow)
      (this->*turn.arrow)
          ->setPosition(turn.parks ? turn.arrowAt : design(turn.arrowAt.x, turn.arrowAt.y));
    ScreenKit::lockTouches(this, kPageLock, &MakeUp_view::startingtouchenable);
    return true;
  }
  return false;
}

// The pictures of the page now shown, tested in the page's own coordinates; the later wins.
void MakeUp_view::armCategory() {
  const Vec2 point = reactions.getTouchPoint();
  if (!ScreenKit::hits(categoryStrip, point)) return;
  for (int number = 2 * page - 1; number <= 2 * page; ++number) {
    if (!ScreenKit::hits(categoryThumbs[std::size_t(number - 1)], point)) continue;
    armedCategory = number;
    categoryArmed = 1;
  }
}

void MakeUp_view::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), true);
  turnPage(kNextTurns, std::size(kNextTurns), nextButton);
  turnPage(kPrevTurns, std::size(kPrevTurns), prevButton);
  armCategory();
}

void MakeUp_view::touchesMoved(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), false);
  DoEyeRotation();
}

void MakeUp_view::touchesEnded(const engine::TouchSet& touches) {
  if (touches.empty()) return;
  reactions.trackTouch(touches.front(), false);
  StopEyeRotation();
  if (categoryArmed == 1) {
    openCategory(Category(armedCategory - 1));
    categoryArmed = 0;
  }
  ScreenKit::logTouchPosition(reactions.getTouchPoint());
}

void MakeUp_view::keyBackClicked() {
  audio().stopAllEffects();
  engine::EngineContext::current()->director().replaceScene(levelscreen::scene());
}
