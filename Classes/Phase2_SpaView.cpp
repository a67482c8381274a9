#include "Phase2_SpaView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "PageScrollLayer.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/DelayTime.h"
#include "actions/JumpBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "audio/AudioEngine.h"
#include "demoClass.h"
#include "Navigation.h"
#include "ParticleNode.h"
#include "render/RenderTexture.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/LayerColor.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::design;

namespace {

constexpr const char* kScreenName = "Vellamoor_Spaview";
constexpr const char* kClick = "tap nutton.mp3";
constexpr const char* kSoapInHand = "phase2_spaview_3 Soap_Use.png";
constexpr const char* kSoapOnPage = "phase2_spaview_2 Soap_Penal.png";
constexpr const char* kLidFrameLeft = "phase2_spaview_eye_ani_L_%d.png";
constexpr const char* kLidFrameRight = "phase2_spaview_eye_ani_R_%d.png";
constexpr const char* kDrop = "phase2_Water_Drop_animation.png";
constexpr const char* kPimple = "phase2_spaview_3 Pimple.png";
constexpr const char* kMarker = "Indication2.png";
constexpr const char* kToolBurst = "ToolCompleteParticle.plist";
constexpr const char* kPhaseBurst = "PhaseCompleteParticle.plist";

constexpr int kFrontZ = 50;    // a tool in the hand
constexpr int kEffectZ = 100;  // particles, arrows
constexpr int kPanelZ = 5000;  // settings panel
constexpr int kCanvasZ = 32;   // gel canvas
constexpr int kUnderCanvasZ = 31;
constexpr int kDryDropTag = 10;
constexpr int kWetDropTag = 11;
constexpr std::uint8_t kDim = 150;
constexpr std::uint8_t kReady = 255;
constexpr float kEyeFollow = 0.018f;
constexpr float kWideX = 1.3f;  // background, panel and settings widened against the squeeze
constexpr Vec2 kNextHome{980, 300};
constexpr Vec2 kPrevShown{54, 300};
constexpr Vec2 kNextParked{2000, 20000};  // unscaled
constexpr Vec2 kEffectParked{20000, 20000};
constexpr Vec2 kLeftLidOpen{445, 482};
constexpr Vec2 kLeftLidClosed{445, 485};
constexpr Vec2 kBrushOffset{-35, 35};
constexpr Vec2 kBrushFromTouch{2, 91};

const Vec2 kPimplePositions[Phase2_SpaView::kPimpleCount] = {
    {545, 550}, {505, 480}, {577, 420}, {416, 400}, {601, 390}, {508, 563}, {612, 427}};
const Vec2 kDropPositions[Phase2_SpaView::kDropCount] = {
    {525, 584}, {524, 475}, {611, 439}, {418, 437}, {503, 332}, {450, 363}, {549, 347}};

// One picture on a tool page: page 1..5, design position in the page, z, dim (opacity 150).
struct ItemRow {
  int page;
  const char* image;
  Vec2 at;
  int z;
  bool dim;
};
// clang-format off
const ItemRow kItemRows[Phase2_SpaView::kItemCount] = {
    {1, "phase2_spaview_1-Bottle_Penal.png",          {310, 230}, 0, false},  // Bottle
    {1, "phase2_spaview_2 Soap_Penal.png",            {400, 160}, 0, false},  // Soap
    {1, "phase2_spaview_Towel_Penal.png",             {570, 160}, 0, true},   // Towel1
    {1, "phase2_spaview_Shower_Penal.png",            {800, 100}, 0, false},  // Shower1
    {2, "phase2_spaview_1 Creame_Penal.png",          {300, 160}, 0, false},  // CreamJar2
    {2, "phase2_spaview_2 Creame-Applier_Penal.png",  {350, 160}, 0, false},  // GelApplier
    {2, "phase2_spaview_Towel_Penal.png",             {500, 160}, 0, true},   // Towel2
    {2, "phase2_spaview_Shower_Penal.png",            {750, 100}, 0, false},  // Shower2
    {3, "phase2_spaview_1 Steam_penal.png",           {350, 200}, 0, false},  // Steam
    {3, "phase2_spaview_1 Pimple-Remover_Penal.png",  {600, 140}, 0, false},  // PimpleRemover
    {4, "phase2_spaview_Cuke-Plate_Penal.png",        {330, 150}, 0, false},  // CukePlate
    {4, "phase2_spaview_Cuke-1_Plate.png",            {300, 150}, 1, false},  // Cuke1
    {4, "phase2_spaview_Cuke-2_Plate.png",            {350, 150}, 1, false},  // Cuke2
    {4, "phase2_spaview_Towel_Penal.png",             {550, 160}, 0, true},   // Towel4
    {4, "phase2_spaview_Shower_Penal.png",            {780, 100}, 0, false},  // Shower4
    {5, "phase2_spaview_1 Creame_Penal.png",          {480, 150}, 0, false},  // CreamJar5
    {5, "phase2_spaview_Creame-Applier_Penal.png",    {590, 150}, 0, false},  // MarksApplier
};

// The sprite that follows the finger, by tool id: picture, anchor, hidden, opacity, z.
struct InHandRow {
  int tool;
  const char* image;
  Vec2 anchor;
  bool hidden;
  std::uint8_t opacity;
  int z;
};
const InHandRow kInHandRows[] = {
    {3,  "phase2_spaview_Towel_Use.png",              {0.5f, 0.5f}, true,  kDim,   kFrontZ},
    {4,  "phase2_spaview_Shower_Use.png",             {0.6f, 0.8f}, true,  kReady, kFrontZ},
    {5,  "phase2_spaview_3 Creame-Appler_Use.png",    {0.5f, 0.5f}, false, kReady, kFrontZ},
    {6,  "phase2_spaview_Shower_Use.png",             {0.6f, 0.8f}, true,  kReady, 0},
    {7,  "phase2_spaview_1 Steam_penal.png",          {0.5f, 0.5f}, false, kReady, 0},
    {8,  "phase2_spaview_2 Pimple-Remover_Use.png",   {0.5f, 0.5f}, false, kReady, kFrontZ},
    {9,  "phase2_spaview_Cuke-1_Use.png",             {0.5f, 0.5f}, false, kReady, kFrontZ},
    {10, "phase2_spaview_Cuke-2_Use.png",             {0.5f, 0.5f}, false, kReady, kFrontZ},
    {11, "phase2_spaview_Shower_Use.png",             {0.6f, 0.8f}, true,  kReady, 0},
    {12, "phase2_spaview_Creame-Applier_Use.png",     {0.5f, 0.5f}, false, kReady, kFrontZ},
    {13, "phase2_spaview_Towel_Use.png",              {0.5f, 0.5f}, true,  kDim,   kFrontZ},
    {14, "phase2_spaview_Towel_Use.png",              {0.5f, 0.5f}, true,  kDim,   kFrontZ},
};

// Introduction lines, by voice guard: soap, page 1 shower, page 2 shower, page 4 shower, gel
// applier, steam, pimple remover, marks applier.
struct Line {
  const char* file;
  float seconds;
};
const Line kIntros[8] = {
    {"let me clean it with soap.mp3", 1.75f},
    {"let me use shower .mp3", 1.69f},
    {"time to wash it with shower.mp3", 1.95f},
    {"shower please .mp3", 1.46f},
    {"apply some face gel .mp3", 1.67f},
    {"time to use the steam .mp3", 1.8f},
    {"time to remove the pimples .mp3", 1.95f},
    {"i need to apply some cream to remove the marks .mp3", 3.13f},
};
const Line kPraise[5] = {
    {"aha it' clean now .mp3", 1.77f},
    {"aww i am feeling better .mp3", 2.27f},
    {"aww it's so fresh .mp3", 2.16f},
    {"wow .mp3", 0.99f},
    {"wow my face is so clean .mp3", 3.39f},
};
constexpr Line kOpening{"i am expecting my friends today.mp3", 2.35f};
constexpr Line kBeautiful{"i am looking beautiful now .mp3", 1.9f};

// Count → opacity of the overlay the tool works on; the last row completes the step.
struct Threshold {
  int count;
  std::uint8_t opacity;
};
const Threshold kSoapRubs[] = {{10, 60}, {20, 100}, {30, 180}, {40, 255}};
const Threshold kGelWash[] = {{10, 180}, {20, 120}, {40, 70}, {60, 0}};
const Threshold kMarksRubs[] = {{20, 170}, {30, 100}, {50, 50}, {60, 0}};
// clang-format on

constexpr int kSteamMovesNeeded = 150;
constexpr int kFoamWashEvery = 4;
constexpr int kFoamWashStep = 3;

// The row whose count is reached exactly now, if any.
template <std::size_t N>
const Threshold* thresholdAt(const Threshold (&rows)[N], int count) {
  for (const Threshold& row : rows)
    if (row.count == count) return &row;
  return nullptr;
}
template <std::size_t N>
bool isLast(const Threshold (&rows)[N], const Threshold* row) {
  return row == &rows[N - 1];
}

engine::AudioEngine& audio() { return engine::EngineContext::current()->audio(); }
engine::Random& randomSource() { return engine::EngineContext::current()->random(); }

std::string numbered(const char* pattern, int number) {
  char name[96];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}

// Shows a picture with its own size.
void showPicture(Sprite* sprite, const std::string& image) {
  if (RefPtr<engine::SpriteFrame> frame = engine::SpriteFrame::create(image))
    sprite->setDisplayFrame(frame.get());
}

float avg() { return BaseScale(); }

// Squash and stretch to the base scale: (1.1, 0.9), (0.9, 1.1), avg, 0.1 s each.
RefPtr<engine::ActionInterval> squash() {
  return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f * POSX(), 0.9f * POSY()),
                                  engine::ScaleTo::create(0.1f, 0.9f * POSX(), 1.1f * POSY()),
                                  engine::ScaleTo::create(0.1f, avg()));
}

RefPtr<engine::ActionInterval> jumpInPlace() {
  return engine::JumpBy::create(1.0f, {0.0f, 0.0f}, 20.0f * POSY(), 3);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rule tables

enum class Need { Nothing, Opaque, Visible, Still };

// One pick-up rule, in the order they are tried: tool id, item under the finger, what the item
// (or `still`) must be, the voice guard of the introduction line (−1 none), and what happens
// besides showing the in-hand sprite in place of the item.
struct Phase2_SpaView::PickRule {
  std::int32_t tool;
  Item item;
  Need need;
  Item still;
  int intro;
  void (Phase2_SpaView::*extra)(Vec2);
};

const Phase2_SpaView::PickRule Phase2_SpaView::kPickRules[] = {
    {1, Bottle, Need::Still, Soap, -1, &Phase2_SpaView::pickBottle},
    {15, CreamJar2, Need::Still, GelApplier, -1, &Phase2_SpaView::pickCreamJar2},
    {16, CreamJar5, Need::Still, MarksApplier, -1, &Phase2_SpaView::pickCreamJar5},
    {2, Soap, Need::Nothing, Soap, 0, &Phase2_SpaView::pickSoap},
    {3, Towel1, Need::Opaque, Towel1, -1, nullptr},
    {13, Towel2, Need::Opaque, Towel2, -1, nullptr},
    {14, Towel4, Need::Opaque, Towel4, -1, nullptr},
    {4, Shower1, Need::Nothing, Shower1, 1, nullptr},
    {5, GelApplier, Need::Nothing, GelApplier, 4, &Phase2_SpaView::pickGelApplier},
    {7, Steam, Need::Nothing, Steam, 5, &Phase2_SpaView::pickSteam},
    {8, PimpleRemover, Need::Nothing, PimpleRemover, 6, &Phase2_SpaView::pickPimpleRemover},
    {6, Shower2, Need::Nothing, Shower2, 2, nullptr},
    {9, Cuke1, Need::Visible, Cuke1, -1, &Phase2_SpaView::pickCuke1},
    {10, Cuke2, Need::Visible, Cuke2, -1, &Phase2_SpaView::pickCuke2},
    {11, Shower4, Need::Nothing, Shower4, 3, nullptr},
    {12, MarksApplier, Need::Nothing, MarksApplier, 7, nullptr},
};

// What moving the finger does, by tool id.
struct Phase2_SpaView::MoveRule {
  std::int32_t tool;
  void (Phase2_SpaView::*move)(Vec2);
};

const Phase2_SpaView::MoveRule Phase2_SpaView::kMoveRules[] = {
    {2, &Phase2_SpaView::moveSoap},          {3, &Phase2_SpaView::moveTowel},
    {13, &Phase2_SpaView::moveTowel},        {14, &Phase2_SpaView::moveTowel},
    {4, &Phase2_SpaView::moveShower},        {6, &Phase2_SpaView::moveShower},
    {11, &Phase2_SpaView::moveShower},       {5, &Phase2_SpaView::moveGelApplier},
    {7, &Phase2_SpaView::moveSteam},         {8, &Phase2_SpaView::movePimpleRemover},
    {9, &Phase2_SpaView::moveCuke},          {10, &Phase2_SpaView::moveCuke},
    {12, &Phase2_SpaView::moveMarksApplier},
};

// What lifting the finger restores, by tool id: the item goes home and shows, the in-hand sprite
// is parked, then the extra runs.
struct Phase2_SpaView::ReleaseRow {
  std::int32_t tool;
  Item item;
  void (Phase2_SpaView::*extra)();
};

const Phase2_SpaView::ReleaseRow Phase2_SpaView::kReleaseRows[] = {
    {2, Soap, &Phase2_SpaView::releaseSoap},
    {3, Towel1, &Phase2_SpaView::releaseTowel},
    {13, Towel2, &Phase2_SpaView::releaseTowel},
    {14, Towel4, &Phase2_SpaView::releaseTowel},
    {4, Shower1, &Phase2_SpaView::releaseShower},
    {6, Shower2, &Phase2_SpaView::releaseShower},
    {11, Shower4, &Phase2_SpaView::releaseShower},
    {5, GelApplier, nullptr},
    {12, MarksApplier, nullptr},
    {7, Steam, &Phase2_SpaView::releaseSteam},
    {8, PimpleRemover, &Phase2_SpaView::releasePimpleRemover},
    {9, Cuke1, nullptr},
    {10, Cuke2, nullptr},
};

// ---------------------------------------------------------------------------------------------
// Building

RefPtr<Phase2_SpaView> Phase2_SpaView::create() {
  RefPtr<Phase2_SpaView> layer(new Phase2_SpaView());
  if (!layer->init()) return nullptr;
  return layer;
}

RefPtr<engine::Scene> Phase2_SpaView::scene() {
  RefPtr<engine::Scene> scene = engine::Scene::create();
  if (RefPtr<Phase2_SpaView> layer = create()) scene->addChild(layer);
  return scene;
}

bool Phase2_SpaView::init() {
  resetSharedState();
  buildFace();
  buildDrops();
  buildParticles();
  std::vector<RefPtr<engine::Node>> pages = buildPages();
  buildInHandSprites();
  buildPimpleMarkers();
  scheduleBlink();
  buildGelTools();
  buildPageScroll(pages);
  runAction(SoundAction::create(kOpening.file, kOpening.seconds));
  buildPanelAndArrows();
  setScaleX(ScaleingRatio);
  return gelCanvas && pageScroll && settingPanel;
}

void Phase2_SpaView::resetSharedState() {
  Which_Page = 1;
  GoogleAnalytics::sendScreen(kScreenName);
  demoClass::ClearCache();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  cukeBackOnPlate = {0, 0};
  resetOutfitState();
}

namespace {

enum class Scaling { Screen, Unit };
struct SpriteRow {
  Sprite** field;
  const char* image;
  Vec2 at;  // design units; inside the holder already scaled
  int z;
};

RefPtr<Sprite> makeSprite(const char* image, Vec2 at, Scaling scaling) {
  RefPtr<Sprite> sprite = Sprite::create(image);
  sprite->setPosition(at);
  if (scaling == Scaling::Screen) ScreenKit::setScreenScale(sprite.get());
  return sprite;
}

}  // namespace

void Phase2_SpaView::buildFace() {
  // clang-format off
  const SpriteRow before[] = {
      {&background,   "phase2_spaview_i-Pad-Size.png",      {512, 384}, 1},
      {&body,         "phase2_spaview_body.png",            {515, 190}, 1},
      {&face,         "phase2_spaview_Face.png",            {515, 480}, 1},
      {&hair,         "phase2_spaview_Hair 1_Use.png",      {519, 428}, 35},
      {&eyeWhites[0], "phase2_spaview_L_Eye_White_Part.png", {445, 487}, 1},
      {&eyeWhites[1], "phase2_spaview_R_Eye_White_Part.png", {595, 487}, 1},
  };
  const SpriteRow after[] = {
      {&eyeSkins[0], "phase2_eye_skinpart_L.png",          {445, 495}, 34},
      {&eyeSkins[1], "phase2_eye_skinpart_R.png",          {598, 490}, 34},
      {&eyeLids[0],  "phase2_spaview_eye_ani_L_1.png",     {445, 482}, 35},
      {&eyeLids[1],  "phase2_spaview_eye_ani_R_1.png",     {598, 485}, 35},
      {&marks,       "phase2_spaview_Dots.png",            {515, 480}, 1},
  };
  const SpriteRow masks[] = {
      {&toolPanel,  "phase2_spaview_Penal.png",            {513, 94},  39},
      {&dirtyMask,  "phase2_spaview_Dirty-Maskl.png",      {521, 465}, 35},
      {&soapMask,   "phase2_spaview_Soap-Mask.png",        {521, 465}, 1},
      {&creamMask,  "phase2_spaview_Creame-Mask.png",      {521, 475}, 0},
  };
  // clang-format on
  auto add = [this](const SpriteRow& row) {
    RefPtr<Sprite> sprite = makeSprite(row.image, design(row.at.x, row.at.y), Scaling::Screen);
    addChild(sprite, row.z);
    *row.field = sprite.get();
  };
  for (const SpriteRow& row : before) add(row);
  RefPtr<engine::LayerColor> holder =
      engine::LayerColor::create({0, 0, 0, 0}, 230.0f * POSX(), 230.0f * POSY());
  holder->setPosition(design(300, 360));
  addChild(holder, 34);
  eyeBallHolder = holder.get();
  const Vec2 ballsAt[2] = {{148.0f * POSX(), 123.0f * POSY()}, {295.0f * POSX(), 122.0f * POSY()}};
  for (int i = 0; i < 2; ++i) {
    RefPtr<Sprite> ball = makeSprite("phase2_spaview_Eye_Ball.png", ballsAt[i], Scaling::Screen);
    eyeBallHolder->addChild(ball, 100);
    eyeBalls[i] = ball.get();
  }
  for (const SpriteRow& row : after) add(row);
  for (int i = 0; i < kPimpleCount; ++i) {
    RefPtr<Sprite> pimple =
        makeSprite(kPimple, design(kPimplePositions[i].x, kPimplePositions[i].y), Scaling::Screen);
    addChild(pimple, 30);
    pimples[i] = pimple.get();
  }
  for (const SpriteRow& row : masks) add(row);
  eyeBallHome = {eyeBalls[0]->getPosition(), eyeBalls[1]->getPosition()};
  soapMask->setOpacity(0);
  background->setScaleX(kWideX * POSX());
  toolPanel->setScaleX(kWideX * POSX());
}

void Phase2_SpaView::buildDrops() {
  for (int i = 0; i < kDropCount; ++i) {
    const Vec2 at = design(kDropPositions[i].x, kDropPositions[i].y);
    RefPtr<Sprite> drop = makeSprite(kDrop, at, Scaling::Screen);
    drop->setVisible(false);
    addChild(drop, 33, kDryDropTag);
    const float delay = float(randomSource().next()) / 4294967295.0f + 0.5f;
    drop->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::MoveTo::create(2.0f, {at.x, at.y - 20 * POSY()}),
        engine::Place::create({at.x, at.y + 20 * POSY()}))));
    waterDrops[i] = drop.get();
  }
}

void Phase2_SpaView::buildParticles() {
  RefPtr<engine::Node> spray = ScreenKit::makeParticle("shower_view1_particle 2.plist");
  spray->setPosition(kEffectParked);
  addChild(spray, kEffectZ);
  showerSpray = spray.get();
  RefPtr<engine::Node> smoke = ScreenKit::makeParticle("smokeBurn.plist");
  smoke->setPosition(kEffectParked);
  smoke->setScale(avg());
  addChild(smoke, kEffectZ);
  steamSmoke = smoke.get();
}

std::vector<RefPtr<engine::Node>> Phase2_SpaView::buildPages() {
  std::vector<RefPtr<engine::Node>> pages;
  for (int page = 0; page < kPageCount; ++page) {
    RefPtr<engine::Layer> layer = engine::Layer::create();
    pageLayers[page] = layer.get();
    pages.emplace_back(layer);
  }
  for (int i = 0; i < kItemCount; ++i) {
    const ItemRow& row = kItemRows[i];
    RefPtr<Sprite> item = makeSprite(row.image, design(row.at.x, row.at.y), Scaling::Screen);
    if (row.dim) item->setOpacity(kDim);
    pageLayers[row.page - 1]->addChild(item, row.z);
    items[i] = item.get();
  }
  return pages;
}

void Phase2_SpaView::buildInHandSprites() {
  toolUse[2] = items[Soap];
  for (const InHandRow& row : kInHandRows) {
    RefPtr<Sprite> sprite = makeSprite(row.image, ScreenKit::kParked, Scaling::Screen);
    sprite->setAnchorPoint(row.anchor);
    sprite->setVisible(!row.hidden);
    sprite->setOpacity(row.opacity);
    addChild(sprite, row.z);
    toolUse[row.tool] = sprite.get();
  }
}

void Phase2_SpaView::buildPimpleMarkers() {
  for (int i = 0; i < kPimpleCount; ++i) {
    RefPtr<Sprite> marker =
        makeSprite(kMarker, design(kPimplePositions[i].x, kPimplePositions[i].y), Scaling::Screen);
    marker->setVisible(false);
    addChild(marker, 39);
    marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.3f * avg()), engine::DelayTime::create(0.01f),
        engine::ScaleTo::create(0.5f, 0.25f * avg()), engine::DelayTime::create(0.01f))));
    pimpleMarkers[i] = marker.get();
  }
  RefPtr<Sprite> hitBox = makeSprite("Main_Brush_9.png", ScreenKit::kParked, Scaling::Unit);
  hitBox->setScale(1.5f * avg());
  addChild(hitBox, -1);
  waterHitBox = hitBox.get();
}

void Phase2_SpaView::buildGelTools() {
  RefPtr<Sprite> brush = makeSprite("Cream_Brush.png", ScreenKit::kParked, Scaling::Screen);
  brush->setBlendFunc({engine::gl::ZERO, engine::gl::ZERO});
  addChild(brush, -1);
  gelBrush = brush.get();
  const engine::Size window = engine::EngineContext::current()->director().getWinSize();
  RefPtr<engine::RenderTexture> canvas =
      engine::RenderTexture::create(int(window.width), int(window.height));
  if (!canvas) return;
  canvas->setPosition(design(512, 384));
  canvas->getSprite()->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
  addChild(canvas, kCanvasZ);
  gelCanvas = canvas.get();
}

void Phase2_SpaView::buildPageScroll(const std::vector<RefPtr<engine::Node>>& pages) {
  RefPtr<PageScrollLayer> scroll =
      PageScrollLayer::create(pages, 1, {0, 0, 1024 * POSX(), 300 * POSY()});
  if (!scroll) return;
  scroll->setContentSize({scroll->getContentSize().width * kPageCount, 280 * POSY()});
  addChild(scroll, kFrontZ);
  pageScroll = scroll.get();
}

void Phase2_SpaView::buildPanelAndArrows() {
  RefPtr<ParticleNode> burst = ScreenKit::makeParticle("eating1.plist");
  burst->setPosition(ScreenKit::kParked);
  burst->setScale(avg());
  addChild(burst, kEffectZ);
  pimpleBurst = burst.get();
  if (RefPtr<SettingPanel> panel = SettingPanel::create()) {
    panel->setPositionX(44);
    panel->setScaleX(kWideX * POSX());
    addChild(panel, kPanelZ);
    settingPanel = panel.get();
  }
  RefPtr<Sprite> next =
      makeSprite("Next_Button.png", design(kNextHome.x, kNextHome.y), Scaling::Screen);
  addChild(next, kEffectZ);
  nextButton = next.get();
  RefPtr<Sprite> prev = makeSprite("Prev_Button.png", ScreenKit::kParked, Scaling::Screen);
  addChild(prev, kEffectZ);
  prevButton = prev.get();
}

Sprite* Phase2_SpaView::getInHand(int tool) const {
  return tool >= 1 && tool <= kToolCount ? toolUse[tool] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Geometry: everything is compared in the layer's own (squeezed) space.

Vec2 Phase2_SpaView::layerPoint(const engine::Touch* touch) const {
  return convertTouchToNodeSpace(touch);
}

Vec2 Phase2_SpaView::toParentOf(const engine::Node* node, Vec2 point) const {
  const engine::Node* parent = node->getParent();
  if (!parent || parent == this) return point;
  return parent->convertToNodeSpace(convertToWorldSpace(point));
}

engine::Rect Phase2_SpaView::boxInLayer(const engine::Node* node) const {
  const engine::Rect box = node->boundingBox();
  const engine::Node* parent = node->getParent();
  if (!parent || parent == this) return box;
  const Vec2 a = convertToNodeSpace(parent->convertToWorldSpace(box.origin));
  const Vec2 b = convertToNodeSpace(
      parent->convertToWorldSpace({box.origin.x + box.size.width, box.origin.y + box.size.height}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool Phase2_SpaView::touching(const engine::Node* a, const engine::Node* b) const {
  if (!a || !b) return false;
  const engine::Rect boxA = boxInLayer(a);
  const engine::Rect boxB = boxInLayer(b);
  if (boxA.size.width <= 0 || boxA.size.height <= 0) return false;
  if (boxB.size.width <= 0 || boxB.size.height <= 0) return false;
  return boxA.intersectsRect(boxB);
}

bool Phase2_SpaView::pointOnItem(Item item, Vec2 point) const {
  return kItemRows[item].page == Which_Page &&
         ScreenKit::hits(items[item], toParentOf(items[item], point));
}

void Phase2_SpaView::placeAt(engine::Node* node, Vec2 point) {
  node->setPosition(toParentOf(node, point));
}

engine::Touch* Phase2_SpaView::trackedTouch(const engine::TouchSet& touches) const {
  for (engine::Touch* touch : touches)
    if (touch->getID() == touchFinger) return touch;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Touches

void Phase2_SpaView::touchesBegan(const engine::TouchSet& touches) {
  if (touches.empty() || touchFinger >= 0) return;  // one finger at a time
  engine::Touch* touch = touches.front();
  touchFinger = touch->getID();
  touchPoint = layerPoint(touch);
  touchInScroll = pageScroll ? pageScroll->convertTouchToNodeSpace(touch) : touchPoint;
  if (pressArrows()) resetPage();
  chooseEyes(touchPoint);
  pickTool(touchPoint);
}

void Phase2_SpaView::touchesMoved(const engine::TouchSet& touches) {
  engine::Touch* touch = trackedTouch(touches);
  if (!touch) return;
  touchPoint = layerPoint(touch);
  chooseEyes(touchPoint);
  moveTool(touchPoint);
}

void Phase2_SpaView::touchesEnded(const engine::TouchSet& touches) {
  engine::Touch* touch = trackedTouch(touches);
  if (!touch) return;
  touchPoint = layerPoint(touch);
  touchFinger = -1;
  releaseTool();
  finishTouch();
}

void Phase2_SpaView::touchesCancelled(const engine::TouchSet& touches) { touchesEnded(touches); }

bool Phase2_SpaView::pressArrows() {
  if (!pageScroll) return false;
  // The parked arrows cannot be touched; the page checks only guard the strip's bounds.
  if (Which_Page < kPageCount && ScreenKit::hits(nextButton, touchPoint)) {
    pageScroll->moveToNextPage();
    if (Which_Page > kPageCount - 1) nextButton->setPosition(kNextParked);
    if (Which_Page > 1) prevButton->setPosition(design(kPrevShown.x, kPrevShown.y));
    return true;
  }
  if (Which_Page > 1 && ScreenKit::hits(prevButton, touchPoint)) {
    nextButton->setPosition(design(kNextHome.x, kNextHome.y));
    if (Which_Page <= 2) ScreenKit::park(prevButton);
    pageScroll->moveToPreviousPage();
    return true;
  }
  return false;
}

void Phase2_SpaView::resetPage() {
  if (Which_Page != 1) {
    soapMask->setOpacity(0);
    soapRubs = 0;
    soapApplied = 0;
  }
  if (Which_Page != 2) {
    gelCanvas->clear(0, 0, 0, 0);
    creamMask->setOpacity(255);
    creamMask->setZOrder(0);
    gelStarted = 0;
    gelApplied = 0;
  }
  if (Which_Page != 4) {
    for (int cuke = 0; cuke < 2; ++cuke) {
      ScreenKit::park(toolUse[9 + cuke]);
      items[Cuke1 + cuke]->setVisible(true);
    }
    eyeTaken = {0, 0};
    cukeEye = {0, 0};
    cukesOnEyes = 0;
  }
  hideAllDrops();
  // The towel of the page just reached goes dim (page 3 dims the page 4 towel).
  constexpr int kTowelOfPage[kPageCount + 1] = {0, 3, 13, 14, 0, 0};
  if (kTowelOfPage[Which_Page]) setTowelOpacity(kTowelOfPage[Which_Page], kDim);
}

void Phase2_SpaView::chooseEyes(Vec2 point) {
  if (pageScroll && pageScroll->boundingBox().containsPoint(point))
    StopEyeRotation();
  else
    DoEyeRotation();
}

bool Phase2_SpaView::rulePasses(const PickRule& rule, Vec2 point) const {
  if (!pointOnItem(rule.item, point)) return false;
  const Sprite* item = items[rule.item];
  switch (rule.need) {
    case Need::Opaque:
      return item->getOpacity() == kReady;
    case Need::Visible:
      return item->isVisible();
    case Need::Still:
      return items[rule.still]->numberOfRunningActions() == 0;
    case Need::Nothing:
      break;
  }
  return true;
}

bool Phase2_SpaView::pickTool(Vec2 point) {
  for (const PickRule& rule : kPickRules) {
    if (!rulePasses(rule, point)) continue;
    pickUp(rule, point);
    return true;
  }
  return false;
}

void Phase2_SpaView::pickUp(const PickRule& rule, Vec2 point) {
  if (rule.intro >= 0)
    playIntroOnce(rule.intro, kIntros[rule.intro].file, kIntros[rule.intro].seconds);
  click();
  toolId = rule.tool;
  Sprite* inHand = toolUse[rule.tool];
  if (inHand && inHand != items[rule.item]) {
    items[rule.item]->setVisible(false);
    inHand->setVisible(true);
    placeAt(inHand, point);
  }
  if (rule.extra) (this->*rule.extra)(point);
  pageScroll->SetTouchOff(true);
  if (settingPanel) settingPanel->SettingPenalHide();
}

void Phase2_SpaView::pickBottle(Vec2) { items[Soap]->runAction(jumpInPlace()); }
void Phase2_SpaView::pickCreamJar2(Vec2) { items[GelApplier]->runAction(jumpInPlace()); }
void Phase2_SpaView::pickCreamJar5(Vec2) { items[MarksApplier]->runAction(jumpInPlace()); }

void Phase2_SpaView::pickSoap(Vec2) {
  items[Soap]->runAction(squash());
  showPicture(items[Soap], kSoapInHand);
}

void Phase2_SpaView::pickGelApplier(Vec2 point) {
  creamMask->setOpacity(255);
  if (gelStarted == 0) reset();
  creamMask->setZOrder(kUnderCanvasZ);
  gelWashMoves = 0;
  ScreenKit::park(gelBrush);
  // A stroke starts under the finger, not at the end of the last stroke.
  lastBrushPoint = point + design(kBrushFromTouch.x, kBrushFromTouch.y);
}

void Phase2_SpaView::pickSteam(Vec2) { toolUse[7]->runAction(squash()); }

void Phase2_SpaView::pickPimpleRemover(Vec2) {
  for (Sprite* marker : pimpleMarkers) marker->setVisible(true);
}

void Phase2_SpaView::pickCuke1(Vec2) { pickCuke(0); }
void Phase2_SpaView::pickCuke2(Vec2) { pickCuke(1); }

void Phase2_SpaView::pickCuke(int cuke) {
  cukeBackOnPlate[cuke] = 0;
  toolUse[9 + cuke]->setZOrder(kFrontZ);
  const int other = 1 - cuke;
  if (!cukeOnAnEye(other)) cukeBackOnPlate[other] = 0;
}

void Phase2_SpaView::moveTool(Vec2 point) {
  for (const MoveRule& rule : kMoveRules) {
    if (rule.tool != toolId) continue;
    (this->*rule.move)(point);
    return;
  }
}

void Phase2_SpaView::releaseTool() {
  for (const ReleaseRow& row : kReleaseRows) {
    if (row.tool != toolId) continue;
    Sprite* item = items[row.item];
    item->stopAllActions();
    item->setVisible(true);
    item->setPosition(design(kItemRows[row.item].at.x, kItemRows[row.item].at.y));
    Sprite* inHand = toolUse[row.tool];
    if (inHand != item) {
      inHand->setVisible(false);
      ScreenKit::park(inHand);
    }
    if (row.extra) (this->*row.extra)();
    break;
  }
  toolId = 0;
}

void Phase2_SpaView::finishTouch() {
  if (settingPanel) settingPanel->SettingPenalShow();
  checkCompletion();
  StopEyeRotation();
}

void Phase2_SpaView::checkCompletion() {
  if (spaFinished != 0) return;
  for (std::int32_t done : stepDone)
    if (done != 1) return;
  spaFinished = 1;
  RefPtr<engine::Node> burst = ScreenKit::makeParticle(kPhaseBurst);
  burst->setScale(avg());
  burst->setPosition(design(512, 384));
  addChild(burst, kEffectZ);
  scheduleOnce(&Phase2_SpaView::method_move_to_level_screen, 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Moves

void Phase2_SpaView::moveSoap(Vec2 point) {
  Sprite* soap = items[Soap];
  placeAt(soap, {point.x, point.y + 60 * POSY()});
  soap->setZOrder(kFrontZ);
  if (!touching(soap, soapMask)) return;
  playGuarded(SoapSound, "SOAP.mp3", false);
  scheduleOnce(&Phase2_SpaView::stop_soapsound, 4.74f);
  unschedule(&Phase2_SpaView::EyeBlink);
  closeEyes();
  const Threshold* row = thresholdAt(kSoapRubs, ++soapRubs);
  if (!row) return;
  if (row == &kSoapRubs[0]) {
    soapApplied = 1;
    dimTowels();
    hideAllDrops();
  }
  soapMask->setOpacity(row->opacity);
  if (!isLast(kSoapRubs, row)) return;
  dirtyMask->setOpacity(0);
  foamWashMoves = 0;
  stepDone[SoapStep] = 1;
  celebrate();
}

void Phase2_SpaView::moveTowel(Vec2 point) {
  Sprite* towel = toolUse[toolId];
  placeAt(towel, {point.x, point.y + 60 * POSY()});
  towel->setZOrder(kFrontZ);
  if (touching(towel, creamMask)) {
    playGuarded(TowelSound, "towel rub.mp3", false);
    scheduleOnce(&Phase2_SpaView::tool_towelsound, 0.8f);
  }
  bool wiped = false;
  for (int i = 0; i < kDropCount; ++i) {
    if (!waterDrops[i]->isVisible() || !touching(towel, waterDrops[i])) continue;
    waterDrops[i]->setVisible(false);
    waterDrops[i]->setTag(kDryDropTag);
    dropWet[i] = 0;
    wiped = true;
    if (toolId == 14) {
      playGuarded(TowelSound, "towel rub.mp3", false);
      scheduleOnce(&Phase2_SpaView::tool_towelsound, 0.8f);
    }
  }
  if (!wiped) return;
  const DropGroup group = toolId == 13 ? DropsPage2 : DropsPages14;
  wetDrops = {countWet(DropsPages14), countWet(DropsPage2)};
  if (wetDrops[group] != 0) return;
  celebrate();
  if (toolId == 13 || toolId == 14) stepDone[TowelStep] = 1;
}

void Phase2_SpaView::moveShower(Vec2 point) {
  Sprite* shower = toolUse[toolId];
  playGuarded(ShowerSound, "Shower.ogg", true);
  placeAt(shower, point);
  shower->setZOrder(kFrontZ);
  placeAt(showerSpray, point + design(-40, 160));
  placeAt(waterHitBox, point + design(-60, toolId == 11 ? 150 : 0));
  const DropGroup group = toolId == 6 ? DropsPage2 : DropsPages14;
  for (int i = 0; i < kDropCount; ++i) {
    if (waterDrops[i]->isVisible() || !touching(shower, waterDrops[i])) continue;
    waterDrops[i]->setVisible(true);
    waterDrops[i]->setTag(kWetDropTag);
    dropWet[i] = 1;
    dropGroup[i] = group;
  }
  wetDrops = {countWet(DropsPages14), countWet(DropsPage2)};
  if (toolId == 4) {
    if (soapApplied == 0) setTowelOpacity(3, kReady);
    washFoam();
  } else if (toolId == 6) {
    if (gelApplied == 0) setTowelOpacity(13, kReady);
    washGel();
  } else {
    if (cukesOnEyes == 0) setTowelOpacity(14, kReady);
    washCukes();
  }
}

void Phase2_SpaView::washFoam() {
  if (soapApplied != 1 || !touching(waterHitBox, soapMask)) return;
  if (++foamWashMoves % kFoamWashEvery != 0) return;
  const int opacity = soapMask->getOpacity();
  if (opacity == 0) {
    stepDone[FoamStep] = 1;
    soapRubs = 0;
    praiseSoon(0.5f);
    setTowelOpacity(3, kReady);
    soapApplied = 0;
  } else if (opacity > 1) {
    soapMask->setOpacity(std::uint8_t(std::max(0, opacity - kFoamWashStep)));
  }
}

void Phase2_SpaView::washGel() {
  if (gelApplied != 1 || !touching(waterHitBox, creamMask)) return;
  const Threshold* row = thresholdAt(kGelWash, ++gelWashMoves);
  if (!row) return;
  creamMask->setOpacity(row->opacity);
  if (!isLast(kGelWash, row)) return;
  gelCanvas->clear(0, 0, 0, 0);
  gelApplied = 0;
  gelStarted = 0;
  stepDone[GelStep] = 1;
  praiseSoon(0.5f);
  setTowelOpacity(13, kReady);
}

void Phase2_SpaView::washCukes() {
  for (int cuke = 0; cuke < 2; ++cuke) {
    Sprite* slice = toolUse[9 + cuke];
    if (!cukeOnAnEye(cuke) || slice->numberOfRunningActions() != 0) continue;
    if (!touching(waterHitBox, slice)) continue;
    Sprite* onPlate = items[Cuke1 + cuke];
    const Vec2 plate =
        convertToNodeSpace(onPlate->getParent()->convertToWorldSpace(onPlate->getPosition()));
    slice->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, plate),
                                              engine::Place::create(ScreenKit::kParked)));
    onPlate->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    eyeTaken[cukeEye[cuke] - 1] = 0;
    cukeEye[cuke] = 0;
    --cukesOnEyes;
    cukeBackOnPlate[cuke] = 1;
    if (cukeBackOnPlate[1 - cuke] == 1) {
      celebrate();
      stepDone[CukeStep] = 1;
    }
    scheduleOnce(&Phase2_SpaView::set_Cuke, 0.5f);
  }
  if (cukesOnEyes == 0) setTowelOpacity(14, kReady);
}

void Phase2_SpaView::moveGelApplier(Vec2 point) {
  Sprite* applier = toolUse[5];
  placeAt(applier, point + design(-22, 70));
  applier->setZOrder(kFrontZ);
  if (touching(applier, creamMask)) {
    gelStarted = 1;
    playGuarded(CreamSound, "FACE MASK.mp3", false);
    scheduleOnce(&Phase2_SpaView::stop_creamsound, 0.65f);
    dimTowels();
    gelApplied = 1;
    hideAllDrops();
  }
  paintGel(point);
}

void Phase2_SpaView::paintGel(Vec2 point) {
  brushPoint = point + design(kBrushFromTouch.x, kBrushFromTouch.y);
  const Vec2 step = brushPoint - lastBrushPoint;
  const float distance = std::sqrt(step.x * step.x + step.y * step.y);
  if (distance > 1.0f) {
    gelCanvas->begin();
    const Vec2 offset = design(kBrushOffset.x, kBrushOffset.y);
    for (int i = 0; float(i) < distance; ++i) {
      gelBrush->setPosition(lastBrushPoint + step * (float(i) / distance) + offset);
      gelBrush->setRotation(float(randomSource().next() % 360u));
      gelCanvas->visitNode(gelBrush);
    }
    gelCanvas->end();
    ScreenKit::park(gelBrush);
  }
  lastBrushPoint = brushPoint;
}

void Phase2_SpaView::moveSteam(Vec2 point) {
  Sprite* steam = toolUse[7];
  placeAt(steamSmoke, point + design(-70, 100));
  placeAt(steam, {point.x, point.y + 70});
  steam->setZOrder(kFrontZ);
  playGuarded(SteamSound, "STEAM.mp3", true);
  if (!touching(steam, creamMask) || ++steamMoves != kSteamMovesNeeded) return;
  items[Steam]->setVisible(true);
  steam->setVisible(false);
  ScreenKit::park(steam);
  placeAt(steamSmoke, kEffectParked);
  celebrate();
  toolId = 0;
  stepDone[SteamStep] = 1;
  scheduleOnce(&Phase2_SpaView::stop_steamsound, 0.1f);
}

void Phase2_SpaView::movePimpleRemover(Vec2 point) {
  placeAt(waterHitBox, point + design(-30, 150));
  Sprite* remover = toolUse[8];
  placeAt(remover, {point.x, point.y + 70});
  remover->setZOrder(kFrontZ);
  for (int i = 0; i < kPimpleCount; ++i) {
    if (!touching(waterHitBox, pimples[i])) continue;
    pimpleBurst->setPosition(pimples[i]->getPosition());
    ScreenKit::particleRestart(pimpleBurst);
    ScreenKit::park(pimples[i]);
    ScreenKit::park(pimpleMarkers[i]);
    audio().playEffect("PIMPLE REMOVE.mp3", false);
    if (++pimplesRemoved != kPimpleCount) continue;
    celebrate();
    stepDone[PimpleStep] = 1;
  }
}

void Phase2_SpaView::moveCuke(Vec2 point) {
  const int cuke = toolId - 9;
  Sprite* slice = toolUse[toolId];
  placeAt(slice, {point.x, point.y + 60});
  slice->setZOrder(kFrontZ);
  if (touching(slice, eyeLids[0]) && eyeTaken[0] == 0)
    placeCuke(cuke, 0);
  else if (touching(slice, eyeLids[1]) && eyeTaken[1] == 0)
    placeCuke(cuke, 1);
}

void Phase2_SpaView::placeCuke(int cuke, int eye) {
  eyeTaken[eye] = 1;
  cukeEye[cuke] = eye + 1;
  ++cukesOnEyes;
  dimTowels();
  hideAllDrops();
  const float rightX = cuke == 0 ? 587.0f : 597.0f;
  toolUse[9 + cuke]->setPosition(design(eye == 0 ? 444.0f : rightX, 483));
  toolId = 0;
  audio().playEffect("CUCUMBER.mp3", false);
  if (cukesOnEyes == 2) celebrate();
}

void Phase2_SpaView::moveMarksApplier(Vec2 point) {
  Sprite* applier = toolUse[12];
  placeAt(applier, {point.x, point.y + 60});
  applier->setZOrder(kFrontZ);
  if (!touching(applier, marks)) return;
  ++marksRubs;
  playGuarded(CreamSound, "FACE MASK.mp3", false);
  scheduleOnce(&Phase2_SpaView::stop_creamsound, 0.65f);
  const Threshold* row = thresholdAt(kMarksRubs, marksRubs);
  if (!row) return;
  marks->setOpacity(row->opacity);
  if (!isLast(kMarksRubs, row)) return;
  scheduleOnce(&Phase2_SpaView::tool_completparticle, 0.1f);
  runAction(engine::Sequence::create(engine::DelayTime::create(0.9f),
                                     SoundAction::create(kBeautiful.file, kBeautiful.seconds)));
  stepDone[MarksStep] = 1;
}

// ---------------------------------------------------------------------------------------------
// Releases

void Phase2_SpaView::releaseSoap() {
  showPicture(items[Soap], kSoapOnPage);
  ScreenKit::setScreenScale(items[Soap]);
  items[Soap]->setZOrder(0);
  unschedule(&Phase2_SpaView::stop_soapsound);
  scheduleOnce(&Phase2_SpaView::stop_soapsound, 0.1f);
  openEyes();
  scheduleBlink();
}

void Phase2_SpaView::releaseTowel() {
  tool_towelsound();
  dimTowels();
  const bool anyWet = std::any_of(dropWet.begin(), dropWet.end(), [](int w) { return w == 1; });
  if (!anyWet) return;
  for (int tool : {3, 13, 14}) setTowelOpacity(tool, kReady);
}

void Phase2_SpaView::releaseShower() {
  stop_sowersound();
  placeAt(showerSpray, kEffectParked);
  ScreenKit::park(waterHitBox);
}

void Phase2_SpaView::releaseSteam() {
  unschedule(&Phase2_SpaView::stop_steamsound);
  scheduleOnce(&Phase2_SpaView::stop_steamsound, 0.1f);
  placeAt(steamSmoke, kEffectParked);
}

void Phase2_SpaView::releasePimpleRemover() {
  for (Sprite* marker : pimpleMarkers) marker->setVisible(false);
  ScreenKit::park(waterHitBox);
}

// ---------------------------------------------------------------------------------------------
// Shared operations

void Phase2_SpaView::celebrate() { praiseSoon(0.1f); }

void Phase2_SpaView::praiseSoon(float particleDelay) {
  scheduleOnce(&Phase2_SpaView::tool_completparticle, particleDelay);
  scheduleOnce(&Phase2_SpaView::appration_randomvocal, 0.2f);
}

void Phase2_SpaView::playIntroOnce(int guard, const char* file, float seconds) {
  if (introPlayed[guard] == 1) return;
  introPlayed[guard] = 1;
  runAction(SoundAction::create(file, seconds));
}

void Phase2_SpaView::playGuarded(SoundSlot slot, const char* file, bool loop) {
  if (soundPlaying[slot] == 1) return;
  soundPlaying[slot] = 1;
  soundIds[slot] = audio().playEffect(file, loop);
}

void Phase2_SpaView::stopSound(SoundSlot slot) {
  if (soundPlaying[slot] == 1) audio().stopEffect(soundIds[slot]);
  soundPlaying[slot] = 0;
}

void Phase2_SpaView::click() { audio().playEffect(kClick, false); }

void Phase2_SpaView::setTowelOpacity(int tool, std::uint8_t opacity) {
  const Item item = tool == 3 ? Towel1 : tool == 13 ? Towel2 : Towel4;
  items[item]->setOpacity(opacity);
  toolUse[tool]->setOpacity(opacity);
}

void Phase2_SpaView::dimTowels() {
  for (int tool : {3, 13, 14}) setTowelOpacity(tool, kDim);
}

// Hidden drops are dry: a drop counts as wet only while it shows on the face.
void Phase2_SpaView::hideAllDrops() {
  for (int i = 0; i < kDropCount; ++i) {
    waterDrops[i]->setVisible(false);
    waterDrops[i]->setTag(kDryDropTag);
    dropWet[i] = 0;
  }
  wetDrops = {0, 0};
}

int Phase2_SpaView::countWet(DropGroup group) const {
  int count = 0;
  for (int i = 0; i < kDropCount; ++i) count += dropWet[i] == 1 && dropGroup[i] == group;
  return count;
}

bool Phase2_SpaView::cukeOnAnEye(int cuke) const { return cukeEye[cuke] != 0; }

void Phase2_SpaView::closeEyes() {
  for (Sprite* lid : eyeLids) lid->stopAllActions();
  eyeLids[0]->setPosition(design(kLeftLidClosed.x, kLeftLidClosed.y));
  showPicture(eyeLids[0], numbered(kLidFrameLeft, 3));
  showPicture(eyeLids[1], numbered(kLidFrameRight, 3));
}

void Phase2_SpaView::openEyes() {
  eyeLids[0]->setPosition(design(kLeftLidOpen.x, kLeftLidOpen.y));
  showPicture(eyeLids[0], numbered(kLidFrameLeft, 1));
  showPicture(eyeLids[1], numbered(kLidFrameRight, 1));
}

void Phase2_SpaView::scheduleBlink() {
  const float r = float(randomSource().next()) / 4294967295.0f;
  schedule(&Phase2_SpaView::EyeBlink, 3.5f + 3.3f * r);
}

void Phase2_SpaView::EyeBlink() {
  const char* patterns[2] = {kLidFrameLeft, kLidFrameRight};
  for (int i = 0; i < 2; ++i) {
    RefPtr<engine::Animation> blink = engine::Animation::create();
    for (int frame : {1, 2, 3, 2, 1})
      blink->addSpriteFrameWithFileName(numbered(patterns[i], frame));
    blink->setDelayPerUnit(0.07f);
    eyeLids[i]->runAction(engine::Animate::create(blink));
  }
}

void Phase2_SpaView::DoEyeRotation() {
  const engine::Size window = engine::EngineContext::current()->director().getWinSize();
  const Vec2 centre{window.width / 2, window.height / 2 + 50 * POSY()};
  const Vec2 offset = (touchPoint - centre) * kEyeFollow;
  for (int i = 0; i < 2; ++i) eyeBalls[i]->setPosition(eyeBallHome[i] + offset);
}

void Phase2_SpaView::StopEyeRotation() {
  for (int i = 0; i < 2; ++i) eyeBalls[i]->setPosition(eyeBallHome[i]);
}

void Phase2_SpaView::appration_randomvocal() {
  praiseChoice = std::int32_t(randomSource().next() % 5u) + 1;
  if (randomSource().next() % 2u != 0) return;
  const Line& line = kPraise[praiseChoice - 1];
  runAction(SoundAction::create(line.file, line.seconds));
}

void Phase2_SpaView::tool_completparticle() {
  RefPtr<engine::Node> burst = ScreenKit::makeParticle(kToolBurst);
  burst->setScale(avg());
  burst->setPosition(design(512, 384));
  addChild(burst, kEffectZ);
  audio().playEffect("particle.mp3", false);
}

void Phase2_SpaView::reset() {
  gelCanvas->beginWithClear(0, 0, 0, 1);
  engine::Node* snapshot[] = {background,   body,  face,      hair,     eyeWhites[0],
                              eyeWhites[1], marks, dirtyMask, toolPanel};
  for (engine::Node* node : snapshot) gelCanvas->visitNode(node);
  for (Sprite* pimple : pimples) gelCanvas->visitNode(pimple);
  gelCanvas->end();
}

void Phase2_SpaView::method_move_to_level_screen() {
  if (!settingPanel) return;
  settingPanel->OpenSettingPanel();
  const float base = avg();
  settingPanel->getHomeButton()->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(0.5f, 0.9f * base), engine::ScaleTo::create(0.5f, base))));
}

void Phase2_SpaView::stop_soapsound() { stopSound(SoapSound); }
void Phase2_SpaView::stop_sowersound() { stopSound(ShowerSound); }
void Phase2_SpaView::stop_steamsound() { stopSound(SteamSound); }
void Phase2_SpaView::stop_creamsound() { stopSound(CreamSound); }
void Phase2_SpaView::tool_towelsound() { stopSound(TowelSound); }
void Phase2_SpaView::set_Cuke() {}

// ---------------------------------------------------------------------------------------------
// Leaving

void Phase2_SpaView::keyBackClicked() { leave(); }

void Phase2_SpaView::leave() {
  if (leaving) return;
  leaving = true;
  audio().stopAllEffects();
  Which_Page = 1;
  Navigation::toActivitySelection();
}

void Phase2_SpaView::onExit() {
  // A looping shower or steam must not outlive the spa, whichever way it is left.
  for (int slot = 0; slot < kSoundSlotCount; ++slot) stopSound(SoundSlot(slot));
  engine::Layer::onExit();
}
