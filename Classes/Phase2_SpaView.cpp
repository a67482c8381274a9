/*
 * Runs a five-page face treatment screen, from building its nodes out of tables to the burst and
 * opened panel that end it. One finger is tracked at a time: a touch first tries the page arrows,
 * then the jars, then the tools; each move sends the held tool's id to its handler, and the lift
 * sends the tool home. The handlers count moves over the face, fade masks and mark entries of
 * stepDone, which are checked at touch end. The tools affect one another through the water drops,
 * the soap, gel and cucumber flags, and the towels' opacity, which decides whether a towel can be
 * picked up.
 */
#include "Phase2_SpaView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "Navigation.h"
#include "NodeTable.h"
#include "Opacity.h"
#include "PageScrollLayer.h"
#include "ParticleNode.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "Thresholds.h"
#include "Timeline.h"
#include "actions/DelayTime.h"
#include "actions/JumpBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "demoClass.h"
#include "render/RenderTexture.h"
#include "scene/Director.h"
#include "scene/LayerColor.h"
#include "scene/Sprite.h"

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

constexpr const char* kScreenName = "Vellamoor_Spaview";
constexpr const char* kClick = "tap nutton.mp3";
constexpr const char* kSoapInHand = "phase2_spaview_3 Soap_Use.png";
constexpr const char* kSoapOnPage = "phase2_spaview_2 Soap_Penal.png";
constexpr const char* kLidFrames[2] = {"phase2_spaview_eye_ani_L_%d.png",
                                       "phase2_spaview_eye_ani_R_%d.png"};
constexpr const char* kToolBurst = "ToolCompleteParticle.plist";
constexpr const char* kPhaseBurst = "PhaseCompleteParticle.plist";

constexpr int kFrontZ = 50;    // a tool in the hand, the tool strip
constexpr int kEffectZ = 100;  // particles, arrows
constexpr int kPanelZ = 5000;
// The canvas lies one step above the raised cream mask, so the mask is seen only where the brush
// has cleared the snapshot. Drops at 33 and the eye parts from 34 up stay in front and go on
// moving over the still picture.
constexpr int kCanvasZ = 32;
constexpr int kUnderCanvasZ = 31;
constexpr int kDryDropTag = 10;
constexpr int kWetDropTag = 11;
constexpr float kEyeFollow = 0.018f;
constexpr float kWideX = 1.3f;  // the panel is widened against the squeeze
constexpr Vec2 kNextHome{980, 300};
constexpr Vec2 kPrevShown{54, 300};
constexpr Vec2 kNextParked{2000, 20000};  // unscaled
constexpr Vec2 kEffectParked{20000, 20000};
// The closed picture of the left lid sits 3 units higher than the open one. Only this lid needs
// the shift, so closeEyes and openEyes move the left lid and change just the picture of the right
// one.
constexpr Vec2 kLeftLidOpen{445, 482};
constexpr Vec2 kLeftLidClosed{445, 485};
constexpr Vec2 kBrushOffset{-35, 35};
constexpr Vec2 kBrushFromTouch{2, 91};
// Counted in move events during which the steam overlaps the cream mask, not in seconds. The count
// goes on from one touch to the next, so the steaming may be done in several goes.
constexpr int kSteamMovesNeeded = 150;
// Foam fades by 3 on every fourth counted move. From the full 255 that is 85 fades, reaching 0 at
// move 340; the next fourth move, 344, finds 0 and finishes the step.
constexpr int kFoamWashEvery = 4;
constexpr int kFoamWashStep = 3;
// Ids of the towels on pages 1, 2 and 4, as they stand in the tool table. A new towel needs its id
// here too, or it is neither dimmed with the others nor refused while dim.
constexpr int kTowelTools[3] = {3, 13, 14};

struct Line {
  const char* file;
  float seconds;
};
// clang-format off
constexpr Line kPraise[5] = {
    {"aha it' clean now .mp3",        1.77f},
    {"aww i am feeling better .mp3",  2.27f},
    {"aww it's so fresh .mp3",        2.16f},
    {"wow .mp3",                      0.99f},
    {"wow my face is so clean .mp3",  3.39f},
};
// clang-format on
constexpr Line kOpening{"i am expecting my friends today.mp3", 2.35f};
constexpr SoundStep kBeautiful[] = {{0.9f, "i am looking beautiful now .mp3", 1.9f}};

engine::Random& randomSource() { return engine::EngineContext::current()->random(); }
// Scales a draw by the largest 32-bit value, so the result runs from 0 up to and including 1. Code
// that turns it into an index would have to handle the 1 itself.
float unitRandom() { return float(randomSource().next()) / 4294967295.0f; }
float avg() { return BaseScale(); }

// Squash and stretch back to the base scale: (1.1, 0.9), (0.9, 1.1), avg, 0.1 s each.
RefPtr<engine::ActionInterval> squash() {
  return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f * POSX(), 0.9f * POSY()),
                                  engine::ScaleTo::create(0.1f, 0.9f * POSX(), 1.1f * POSY()),
                                  engine::ScaleTo::create(0.1f, avg()));
}

RefPtr<engine::ActionInterval> jumpInPlace() {
  // No net displacement: three hops of 20 design units in one second, ending where they began. The
  // jar taps use it to point at the tool that belongs to the jar.
  return engine::JumpBy::create(1.0f, {0.0f, 0.0f}, 20.0f * POSY(), 3);
}

// Returns the burst without a parent; the caller has to add it to a node before the returned
// reference goes, or nothing is shown.
RefPtr<engine::Node> burstAtCentre(const char* file) {
  RefPtr<ParticleNode> burst = ScreenKit::makeParticle(file);
  burst->setScale(avg());
  burst->setPosition(design(512, 384));
  return burst;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

bool Phase2_SpaView::init() {
  // The order matters. The page layers must exist before buildNodes, whose tool rows name them as
  // parents, and the creamMask it builds must exist before buildGelCanvas reads its box. The local
  // page list keeps the layers alive until buildPageScroll hands them over.
  resetSharedState();
  std::vector<RefPtr<engine::Node>> pages = buildPageLayers();
  buildNodes();
  startTrickles();
  scheduleBlink();
  buildGelCanvas();
  buildPageScroll(pages);
  if (RefPtr<SoundAction> line = SoundAction::create(kOpening.file, kOpening.seconds))
    runAction(line);
  buildPanelAndArrows();
  // The squeeze applies to the whole layer, children included. Touches are therefore converted to
  // the layer's own space before they are compared with node positions.
  setScaleX(ScaleingRatio);
  // A canvas, scroll layer or panel that could not be made leaves its pointer null and makes init
  // fail. Later code such as clearGel and finishTouch uses these pointers without testing them.
  return gelCanvas && pageScroll && settingPanel;
}

void Phase2_SpaView::resetSharedState() {
  // Which_Page is shared state that outlives this screen, so a stale value from an earlier visit
  // has to go before any pick rule or arrow compares against it.
  Which_Page = 1;
  GoogleAnalytics::sendScreen(kScreenName);
  demoClass::ClearCache();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  cukeBackOnPlate = {0, 0};
  resetOutfitState();
}

// Five empty layers, kept alive here until the page scroll layer owns them.
std::vector<RefPtr<engine::Node>> Phase2_SpaView::buildPageLayers() {
  std::vector<RefPtr<engine::Node>> pages;
  for (engine::Layer*& page : pageLayers) {
    // The loop variable is a reference to the member pointer, so the assignment below fills
    // pageLayers itself. The member does not own the layer; the returned list does.
    RefPtr<engine::Layer> layer = engine::Layer::create();
    page = layer.get();
    pages.emplace_back(layer);
  }
  return pages;
}

// Builds the nodes and the tool tables from rows of design coordinates. The eyeball holder stands
// before the eyeballs that name it as parent. The cream mask starts at z 0, behind the background
// at 1, and so stays unseen until the gel applier is picked up. The soap mask lies on the face
// from the start but with opacity 0. Drops and pimple markers are built hidden and only switched
// on later.
void Phase2_SpaView::buildNodes() {
  constexpr Vec2 shower{0.6f, 0.8f};  // the shower head sits at the finger
  constexpr Vec2 keep = kKeepAnchor;
  // clang-format off
  static const NodeRow<Spa> kNodes[] = {
      {&Spa::background,      "phase2_spaview_i-Pad-Size.png",       {512, 384}, Scale::Wide,   1},
      {&Spa::body,            "phase2_spaview_body.png",             {515, 190}, Scale::Screen, 1},
      {&Spa::face,            "phase2_spaview_Face.png",             {515, 480}, Scale::Screen, 1},
      {&Spa::hair,            "phase2_spaview_Hair 1_Use.png",       {519, 428}, Scale::Screen, 35},
      {{&Spa::eyeWhites, 0},  "phase2_spaview_L_Eye_White_Part.png", {445, 487}, Scale::Screen, 1},
      {{&Spa::eyeWhites, 1},  "phase2_spaview_R_Eye_White_Part.png", {595, 487}, Scale::Screen, 1},
      {&Spa::eyeBallHolder,   nullptr,                               {300, 360}, Scale::Unit,   34, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, false, {230, 230}},
      {{&Spa::eyeBalls, 0},   "phase2_spaview_Eye_Ball.png",         {148, 123}, Scale::Screen, 100, &Spa::eyeBallHolder},
      {{&Spa::eyeBalls, 1},   "phase2_spaview_Eye_Ball.png",         {295, 122}, Scale::Screen, 100, &Spa::eyeBallHolder},
      {{&Spa::eyeSkins, 0},   "phase2_eye_skinpart_L.png",           {445, 495}, Scale::Screen, 34},
      {{&Spa::eyeSkins, 1},   "phase2_eye_skinpart_R.png",           {598, 490}, Scale::Screen, 34},
      {{&Spa::eyeLids, 0},    "phase2_spaview_eye_ani_L_1.png",      {445, 482}, Scale::Screen, 35},
      {{&Spa::eyeLids, 1},    "phase2_spaview_eye_ani_R_1.png",      {598, 485}, Scale::Screen, 35},
      {&Spa::marks,           "phase2_spaview_Dots.png",             {515, 480}, Scale::Screen, 1},
      {{&Spa::pimples, 0},    "phase2_spaview_3 Pimple.png",         {545, 550}, Scale::Screen, 30},
      {{&Spa::pimples, 1},    "phase2_spaview_3 Pimple.png",         {505, 480}, Scale::Screen, 30},
      {{&Spa::pimples, 2},    "phase2_spaview_3 Pimple.png",         {577, 420}, Scale::Screen, 30},
      {{&Spa::pimples, 3},    "phase2_spaview_3 Pimple.png",         {416, 400}, Scale::Screen, 30},
      {{&Spa::pimples, 4},    "phase2_spaview_3 Pimple.png",         {601, 390}, Scale::Screen, 30},
      {{&Spa::pimples, 5},    "phase2_spaview_3 Pimple.png",         {508, 563}, Scale::Screen, 30},
      {{&Spa::pimples, 6},    "phase2_spaview_3 Pimple.png",         {612, 427}, Scale::Screen, 30},
      {&Spa::toolPanel,       "phase2_spaview_Penal.png",            {513, 94},  Scale::Wide,   39},
      {&Spa::dirtyMask,       "phase2_spaview_Dirty-Maskl.png",      {521, 465}, Scale::Screen, 35},
      {&Spa::soapMask,        "phase2_spaview_Soap-Mask.png",        {521, 465}, Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 0},
      {&Spa::creamMask,       "phase2_spaview_Creame-Mask.png",      {521, 475}, Scale::Screen, 0},
      {{&Spa::waterDrops, 0}, "phase2_Water_Drop_animation.png",     {525, 584}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {{&Spa::waterDrops, 1}, "phase2_Water_Drop_animation.png",     {524, 475}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {{&Spa::waterDrops, 2}, "phase2_Water_Drop_animation.png",     {611, 439}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {{&Spa::waterDrops, 3}, "phase2_Water_Drop_animation.png",     {418, 437}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {{&Spa::waterDrops, 4}, "phase2_Water_Drop_animation.png",     {503, 332}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {{&Spa::waterDrops, 5}, "phase2_Water_Drop_animation.png",     {450, 363}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {{&Spa::waterDrops, 6}, "phase2_Water_Drop_animation.png",     {549, 347}, Scale::Screen, 33, {}, kKeepAnchor, kDryDropTag, 255, false},
      {&Spa::showerSpray,     "shower_view1_particle 2.plist",       local(20000, 20000), Scale::Unit, kEffectZ},
      {&Spa::steamSmoke,      "smokeBurn.plist",                     local(20000, 20000), Scale::Base, kEffectZ},
      // Tool pages (dim: 150, not to be picked up yet).
      {&Spa::bottle,          "phase2_spaview_1-Bottle_Penal.png",         {310, 230}, Scale::Screen, 0, {&Spa::pageLayers, 0}},
      {&Spa::soap,            "phase2_spaview_2 Soap_Penal.png",           {400, 160}, Scale::Screen, 0, {&Spa::pageLayers, 0}},
      {&Spa::towel1,          "phase2_spaview_Towel_Penal.png",            {570, 160}, Scale::Screen, 0, {&Spa::pageLayers, 0}, kKeepAnchor, kKeepTag, Opacity::kDimmed},
      {&Spa::shower1,         "phase2_spaview_Shower_Penal.png",           {800, 100}, Scale::Screen, 0, {&Spa::pageLayers, 0}},
      {&Spa::creamJar2,       "phase2_spaview_1 Creame_Penal.png",         {300, 160}, Scale::Screen, 0, {&Spa::pageLayers, 1}},
      {&Spa::gelApplier,      "phase2_spaview_2 Creame-Applier_Penal.png", {350, 160}, Scale::Screen, 0, {&Spa::pageLayers, 1}},
      {&Spa::towel2,          "phase2_spaview_Towel_Penal.png",            {500, 160}, Scale::Screen, 0, {&Spa::pageLayers, 1}, kKeepAnchor, kKeepTag, Opacity::kDimmed},
      {&Spa::shower2,         "phase2_spaview_Shower_Penal.png",           {750, 100}, Scale::Screen, 0, {&Spa::pageLayers, 1}},
      {&Spa::steam,           "phase2_spaview_1 Steam_penal.png",          {350, 200}, Scale::Screen, 0, {&Spa::pageLayers, 2}},
      {&Spa::pimpleRemover,   "phase2_spaview_1 Pimple-Remover_Penal.png", {600, 140}, Scale::Screen, 0, {&Spa::pageLayers, 2}},
      {&Spa::cukePlate,       "phase2_spaview_Cuke-Plate_Penal.png",       {330, 150}, Scale::Screen, 0, {&Spa::pageLayers, 3}},
      {&Spa::cuke1,           "phase2_spaview_Cuke-1_Plate.png",           {300, 150}, Scale::Screen, 1, {&Spa::pageLayers, 3}},
      {&Spa::cuke2,           "phase2_spaview_Cuke-2_Plate.png",           {350, 150}, Scale::Screen, 1, {&Spa::pageLayers, 3}},
      {&Spa::towel4,          "phase2_spaview_Towel_Penal.png",            {550, 160}, Scale::Screen, 0, {&Spa::pageLayers, 3}, kKeepAnchor, kKeepTag, Opacity::kDimmed},
      {&Spa::shower4,         "phase2_spaview_Shower_Penal.png",           {780, 100}, Scale::Screen, 0, {&Spa::pageLayers, 3}},
      {&Spa::creamJar5,       "phase2_spaview_1 Creame_Penal.png",         {480, 150}, Scale::Screen, 0, {&Spa::pageLayers, 4}},
      {&Spa::marksApplier,    "phase2_spaview_Creame-Applier_Penal.png",   {590, 150}, Scale::Screen, 0, {&Spa::pageLayers, 4}},
      // In-hand sprites, parked until picked up.
      {&Spa::towel1Use,       "phase2_spaview_Towel_Use.png",           kParkedPlace, Scale::Screen, kFrontZ, {}, keep,   kKeepTag, Opacity::kDimmed, false},
      {&Spa::shower1Use,      "phase2_spaview_Shower_Use.png",          kParkedPlace, Scale::Screen, kFrontZ, {}, shower, kKeepTag, 255, false},
      {&Spa::gelApplierUse,   "phase2_spaview_3 Creame-Appler_Use.png", kParkedPlace, Scale::Screen, kFrontZ},
      {&Spa::shower2Use,      "phase2_spaview_Shower_Use.png",          kParkedPlace, Scale::Screen, 0,       {}, shower, kKeepTag, 255, false},
      {&Spa::steamUse,        "phase2_spaview_1 Steam_penal.png",       kParkedPlace, Scale::Screen, 0},
      {&Spa::removerUse,      "phase2_spaview_2 Pimple-Remover_Use.png", kParkedPlace, Scale::Screen, kFrontZ},
      {&Spa::cuke1Use,        "phase2_spaview_Cuke-1_Use.png",          kParkedPlace, Scale::Screen, kFrontZ},
      {&Spa::cuke2Use,        "phase2_spaview_Cuke-2_Use.png",          kParkedPlace, Scale::Screen, kFrontZ},
      {&Spa::shower4Use,      "phase2_spaview_Shower_Use.png",          kParkedPlace, Scale::Screen, 0,       {}, shower, kKeepTag, 255, false},
      {&Spa::marksApplierUse, "phase2_spaview_Creame-Applier_Use.png",  kParkedPlace, Scale::Screen, kFrontZ},
      {&Spa::towel2Use,       "phase2_spaview_Towel_Use.png",           kParkedPlace, Scale::Screen, kFrontZ, {}, keep,   kKeepTag, Opacity::kDimmed, false},
      {&Spa::towel4Use,       "phase2_spaview_Towel_Use.png",           kParkedPlace, Scale::Screen, kFrontZ, {}, keep,   kKeepTag, Opacity::kDimmed, false},
      // Pulsing markers over the pimples while the remover is held.
      {{&Spa::pimpleMarkers, 0}, "Indication2.png", {545, 550}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      {{&Spa::pimpleMarkers, 1}, "Indication2.png", {505, 480}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      {{&Spa::pimpleMarkers, 2}, "Indication2.png", {577, 420}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      {{&Spa::pimpleMarkers, 3}, "Indication2.png", {416, 400}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      {{&Spa::pimpleMarkers, 4}, "Indication2.png", {601, 390}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      {{&Spa::pimpleMarkers, 5}, "Indication2.png", {508, 563}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      {{&Spa::pimpleMarkers, 6}, "Indication2.png", {612, 427}, Scale::Screen, 39, {}, kKeepAnchor, kKeepTag, 255, false},
      // Behind everything: only their boxes (the hit box) or their drawing into the canvas count.
      {&Spa::waterHitBox,     "Main_Brush_9.png", kParkedPlace, Scale::Base,   -1, {}, kKeepAnchor, kKeepTag, 255, true, 1.5f},
      {&Spa::gelBrush,        "Cream_Brush.png",  kParkedPlace, Scale::Screen, -1},
  };
  // The tools in the order their pick-up rules are tried.
  static const ToolRow<Spa> kTools[] = {
      {2,  1, &Spa::soap,          nullptr,               {0, 60},      {400, 160}, "let me clean it with soap.mp3", 1.75f},
      {3,  1, &Spa::towel1,        &Spa::towel1Use,       {0, 60},      {570, 160}},
      {13, 2, &Spa::towel2,        &Spa::towel2Use,       {0, 60},      {500, 160}},
      {14, 4, &Spa::towel4,        &Spa::towel4Use,       {0, 60},      {550, 160}},
      {4,  1, &Spa::shower1,       &Spa::shower1Use,      {0, 0},       {800, 100}, "let me use shower .mp3", 1.69f},
      {5,  2, &Spa::gelApplier,    &Spa::gelApplierUse,   {-22, 70},    {350, 160}, "apply some face gel .mp3", 1.67f},
      {7,  3, &Spa::steam,         &Spa::steamUse,        local(0, 70), {350, 200}, "time to use the steam .mp3", 1.8f},
      {8,  3, &Spa::pimpleRemover, &Spa::removerUse,      local(0, 70), {600, 140}, "time to remove the pimples .mp3", 1.95f},
      {6,  2, &Spa::shower2,       &Spa::shower2Use,      {0, 0},       {750, 100}, "time to wash it with shower.mp3", 1.95f},
      {9,  4, &Spa::cuke1,         &Spa::cuke1Use,        local(0, 60), {300, 150}},
      {10, 4, &Spa::cuke2,         &Spa::cuke2Use,        local(0, 60), {350, 150}},
      {11, 4, &Spa::shower4,       &Spa::shower4Use,      {0, 0},       {780, 100}, "shower please .mp3", 1.46f},
      {12, 5, &Spa::marksApplier,  &Spa::marksApplierUse, local(0, 60), {590, 150}, "i need to apply some cream to remove the marks .mp3", 3.13f},
  };
  // Tapped only: each makes its tool jump in place.
  static const ToolRow<Spa> kJars[] = {
      {1,  1, &Spa::bottle,    nullptr, {}, {310, 230}},
      {15, 2, &Spa::creamJar2, nullptr, {}, {300, 160}},
      {16, 5, &Spa::creamJar5, nullptr, {}, {480, 150}},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kNodes);
  // Move, pick and release handlers are matched by the id in the first column, not by a row's
  // place, so rows may be reordered for pick-up priority without touching them. Id 0 must stay
  // free, because heldId gives 0 when nothing is held.
  tools = ToolDrag<Spa>(kTools);
  jars = ToolDrag<Spa>(kJars);
  // With both blend factors zero, whatever the brush draws leaves transparent black behind,
  // regardless of the colours in its picture. That makes it an eraser for the snapshot.
  gelBrush->setBlendFunc({engine::gl::ZERO, engine::gl::ZERO});
  // The rest positions are taken in the holder's space, before anything moves the eyes. Each look
  // is computed from them and not from the current position, so the eyes cannot drift away over
  // many touches.
  eyeBallHome = {eyeBalls[0]->getPosition(), eyeBalls[1]->getPosition()};
}

// Each drop trickles down 20 units in 2 s and jumps back up 20, after its own delay.
void Phase2_SpaView::startTrickles() {
  for (Sprite* drop : waterDrops) {
    // Both ends are fixed from the starting point. The first run goes from the start to 20 below;
    // after that a drop is placed 20 above and covers 40 units in the 2 s. The delay of 0.5 to 1.5
    // s comes again in each round, which keeps the drops out of step with one another.
    const Vec2 at = drop->getPosition();
    const float delay = unitRandom() + 0.5f;
    drop->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::MoveTo::create(2.0f, {at.x, at.y - 20 * POSY()}),
        engine::Place::create({at.x, at.y + 20 * POSY()}))));
  }
  // The pulse between 0.3 and 0.25 of the base scale is started once here, while the markers are
  // still hidden. Picking up and letting go of the remover only switches their visibility.
  for (Sprite* marker : pimpleMarkers)
    marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.3f * avg()), engine::DelayTime::create(0.01f),
        engine::ScaleTo::create(0.5f, 0.25f * avg()), engine::DelayTime::create(0.01f))));
}

void Phase2_SpaView::buildGelCanvas() {
  const engine::Size window = context().director().getWinSize();
  RefPtr<engine::RenderTexture> canvas =
      engine::RenderTexture::create(int(window.width), int(window.height));
  if (!canvas) return;
  canvas->setPosition(design(512, 384));
  canvas->getSprite()->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
  addChild(canvas, kCanvasZ);
  gelCanvas = canvas.get();
  gelCanvas->setVisible(false);  // made transparent: empty as clearGel leaves it
  showCanvasOverFace();
}

// Outside the cream mask the snapshot shows just what is drawn beneath it, so only the part of
// the canvas over the mask is drawn: the same picture for a sixth of the pixels.
void Phase2_SpaView::showCanvasOverFace() {
  const engine::Rect mask = creamMask->boundingBox();
  const float height = float(gelCanvas->getImage().height);
  // The box counts y upward from the bottom while the texture rectangle counts downward from the
  // top, hence the subtraction from height. With a height of 768 and a mask from y 275 to 675, top
  // is 93 and bottom 493. Rounding goes outward so that no edge pixel of the mask is lost, and the
  // result is clamped to the picture.
  const float left = std::max(0.0f, std::floor(mask.minX()));
  const float top = std::max(0.0f, std::floor(height - mask.maxY()));
  const float right = std::min(float(gelCanvas->getImage().width), std::ceil(mask.maxX()));
  const float bottom = std::min(height, std::ceil(height - mask.minY()));
  // A mask wholly outside the canvas leaves an empty rectangle; the sprite then keeps showing the
  // full picture.
  if (right <= left || bottom <= top) return;
  Sprite* shown = gelCanvas->getSprite();
  shown->setTextureRect({left, top, right - left, bottom - top});
  // The canvas node sits at the middle of the screen; the part keeps its place in the picture.
  const engine::Size whole{float(gelCanvas->getImage().width), height};
  // The offset is the distance of the part's centre from the canvas centre. For a 1024 by 768
  // canvas with left 321, right 721, top 93 and bottom 493 it is (9, 91), which puts the centre at
  // (521, 475), where the mask is.
  shown->setPosition((left + right - whole.width) / 2, (whole.height - top - bottom) / 2);
}

// An empty canvas is hidden: a full-screen picture of nothing would still be drawn every frame.
void Phase2_SpaView::clearGel() {
  gelCanvas->clear(0, 0, 0, 0);
  gelCanvas->setVisible(false);
}

void Phase2_SpaView::buildPageScroll(const std::vector<RefPtr<engine::Node>>& pages) {
  RefPtr<PageScrollLayer> scroll =
      PageScrollLayer::create(pages, 1, {0, 0, 1024 * POSX(), 300 * POSY()});
  if (!scroll) return;
  // The content is made as wide as all pages side by side; the width given at creation covers one
  // page only.
  scroll->setContentSize({scroll->getContentSize().width * kPageCount, 280 * POSY()});
  addChild(scroll, kFrontZ);
  pageScroll = scroll.get();
}

// The previous arrow starts parked because page 1 has nothing before it; pressArrows brings it in
// after the first step forward.
void Phase2_SpaView::buildPanelAndArrows() {
  // clang-format off
  static const NodeRow<Spa> kLate[] = {
      {&Spa::pimpleBurst, "eating1.plist",   kParkedPlace,               Scale::Base,   kEffectZ},
      {&Spa::nextButton,  "Next_Button.png", {kNextHome.x, kNextHome.y}, Scale::Screen, kEffectZ},
      {&Spa::prevButton,  "Prev_Button.png", kParkedPlace,               Scale::Screen, kEffectZ},
  };
  // clang-format on
  ScreenKit::buildNode(*this, kLate[0]);
  if (addSettingPanel(kPanelZ)) {
    settingPanel->setPositionX(44);
    settingPanel->setScaleX(kWideX * POSX());
  }
  ScreenKit::buildNode(*this, kLate[1]);
  ScreenKit::buildNode(*this, kLate[2]);
}

// The table is indexed by the Item value, so its order has to follow that enum exactly. Values
// outside the range give null.
Sprite* Phase2_SpaView::getItem(Item item) const {
  static constexpr Sprite* Spa::*kItems[kItemCount] = {
      &Spa::bottle,     &Spa::soap,        &Spa::towel1,  &Spa::shower1, &Spa::creamJar2,
      &Spa::gelApplier, &Spa::towel2,      &Spa::shower2, &Spa::steam,   &Spa::pimpleRemover,
      &Spa::cukePlate,  &Spa::cuke1,       &Spa::cuke2,   &Spa::towel4,  &Spa::shower4,
      &Spa::creamJar5,  &Spa::marksApplier};
  return item >= 0 && item < kItemCount ? this->*kItems[item] : nullptr;
}

// Some tools, such as the soap, have no separate in-hand sprite and are dragged themselves; for
// those the page item is returned. An id that is not in the table gives null.
Sprite* Phase2_SpaView::getInHand(int tool) const {
  const ToolRow<Spa>* row = tools.row(tool);
  if (!row) return nullptr;
  return row->inHand ? this->*row->inHand : this->*row->item;
}

// ---------------------------------------------------------------------------------------------
// Touches: one finger at a time, everything in the layer's own space.

engine::Touch* Phase2_SpaView::trackedTouch(const engine::TouchSet& touches) const {
  for (engine::Touch* touch : touches)
    if (touch && touch->getID() == touchFinger) return touch;
  return nullptr;
}

void Phase2_SpaView::touchesBegan(const engine::TouchSet& touches) {
  // A touchFinger of zero or more means a finger is already being followed, and further fingers
  // are ignored until it lifts. Without this a second finger could pick up another tool in the
  // middle of a drag.
  if (touchFinger >= 0 || !recordTouch(touches)) return;
  touchFinger = touches.front()->getID();
  if (pressArrows()) resetPage();
  chooseEyes();
  // A jar that takes the touch ends the search, so one tap never both sets off a jar and picks up
  // a tool.
  if (!pickJar()) pickTool();
}

void Phase2_SpaView::touchesMoved(const engine::TouchSet& touches) {
  engine::Touch* touch = trackedTouch(touches);
  if (!touch) return;
  touchPoint = convertTouchToNodeSpace(touch);
  chooseEyes();
  // clang-format off
  static constexpr struct { int tool; void (Spa::*move)(); } kMoves[] = {
      {2, &Spa::moveSoap},        {3, &Spa::moveTowel},         {13, &Spa::moveTowel},
      {14, &Spa::moveTowel},      {4, &Spa::moveShower},        {6, &Spa::moveShower},
      {11, &Spa::moveShower},     {5, &Spa::moveGelApplier},    {7, &Spa::moveSteam},
      {8, &Spa::movePimpleRemover}, {9, &Spa::moveCuke},        {10, &Spa::moveCuke},
      {12, &Spa::moveMarksApplier},
  };
  // clang-format on
  const int tool = tools.heldId();
  if (!tool) return;
  // The tool must be at the finger before its handler runs, since the handlers test the tool's
  // sprite for overlap with the face. The id was read beforehand because a handler may let go of
  // the tool, as moveSteam and placeCuke do.
  tools.follow(*this, touchPoint);
  for (const auto& row : kMoves)
    if (row.tool == tool) return (this->*row.move)();
}

void Phase2_SpaView::touchesEnded(const engine::TouchSet& touches) {
  engine::Touch* touch = trackedTouch(touches);
  if (!touch) return;
  touchPoint = convertTouchToNodeSpace(touch);
  // The finger is freed before the release handlers run, so the next touch is accepted whatever
  // they do.
  touchFinger = -1;
  releaseTool();
  finishTouch();
}

// A touch taken away by the system counts as a lift. Otherwise the tool would stay in the hand and
// touchFinger would block every later touch.
void Phase2_SpaView::touchesCancelled(const engine::TouchSet& touches) { touchesEnded(touches); }

bool Phase2_SpaView::pressArrows() {
  if (!pageScroll) return false;
  // The page checks keep the strip in 1..5 even if a parked arrow were reached.
  if (Which_Page < kPageCount && ScreenKit::hits(nextButton, touchPoint)) {
    // The move comes first because both checks below look at the page just reached: going from 4
    // to 5 puts the next arrow away, and going from 1 to 2 brings in the previous one.
    pageScroll->moveToNextPage();
    if (Which_Page > kPageCount - 1) nextButton->setPosition(kNextParked);
    if (Which_Page > 1) prevButton->setPosition(design(kPrevShown.x, kPrevShown.y));
    return true;
  }
  if (Which_Page > 1 && ScreenKit::hits(prevButton, touchPoint)) {
    nextButton->setPosition(design(kNextHome.x, kNextHome.y));
    // Read before the move, unlike the checks for the next arrow: a value of 2 here means that
    // page 1 is about to be reached, where this arrow has no use.
    if (Which_Page <= 2) ScreenKit::park(prevButton);
    pageScroll->moveToPreviousPage();
    return true;
  }
  return false;
}

// Progress of the page left is undone; done steps stay.
void Phase2_SpaView::resetPage() {
  if (Which_Page != 1) {
    soapMask->setOpacity(0);
    soapRubs = 0;
    soapApplied = 0;
  }
  if (Which_Page != 2) {
    clearGel();
    creamMask->setOpacity(255);
    // Back to z 0, behind the background, so the mask is hidden although its opacity is full
    // again. With gelStarted at 0 the next pick-up of the applier takes a fresh snapshot.
    creamMask->setZOrder(0);
    gelStarted = 0;
    gelApplied = 0;
  }
  if (Which_Page != 4) {
    ScreenKit::park(cuke1Use);
    ScreenKit::park(cuke2Use);
    cuke1->setVisible(true);
    cuke2->setVisible(true);
    // The eye and slice records are cleared together with the count. They describe one
    // arrangement, and a leftover entry would block an eye or let washCukes move a slice that is
    // no longer there.
    eyeTaken = {0, 0};
    cukeEye = {0, 0};
    cukesOnEyes = 0;
  }
  hideAllDrops();
  // The towel of the page reached goes dim (page 3 dims the page 4 towel).
  constexpr int kTowelOfPage[kPageCount + 1] = {0, 3, 13, 14, 0, 0};
  if (kTowelOfPage[Which_Page]) setTowelOpacity(kTowelOfPage[Which_Page], Opacity::kDimmed);
}

// The strip's box is taken in the layer's space for the touch at every stage.
void Phase2_SpaView::chooseEyes() {
  // While the finger is on the tool strip the eyes rest at their home position; anywhere else they
  // follow it.
  if (pageScroll && pageScroll->boundingBox().containsPoint(touchPoint))
    StopEyeRotation();
  else
    DoEyeRotation();
}

bool Phase2_SpaView::pickJar() {
  static constexpr struct {
    int tool;
    Sprite* Spa::*jumper;
  } kJumpers[] = {{1, &Spa::soap}, {15, &Spa::gelApplier}, {16, &Spa::marksApplier}};
  // A jar reacts only while the tool it sets jumping is at rest, so quick taps do not stack one
  // jump on another. A refused jar is treated as not hit, and pickTool gets its turn.
  auto still = [this](const ToolRow<Spa>& row) {
    for (const auto& jar : kJumpers)
      if (jar.tool == row.id) return (this->*jar.jumper)->numberOfRunningActions() == 0;
    return false;
  };
  const ToolRow<Spa>* jar = jars.toolAtWhere(*this, Which_Page, touchPoint, still);
  if (!jar) return false;
  playEffect(kClick);
  heldJar = jar->id;
  for (const auto& row : kJumpers)
    if (row.tool == jar->id) (this->*row.jumper)->runAction(jumpInPlace());
  pageScroll->SetTouchOff(true);
  settingPanel->SettingPenalHide();
  return true;
}

bool Phase2_SpaView::pickTool() {
  // A dim towel cannot be picked up: the rules after it are tried.
  auto allowed = [this](const ToolRow<Spa>& row) {
    // Ids that are not towels pass at once. For towels the opacity of the page item is the only
    // record of whether they are on offer.
    const bool towel =
        std::find(std::begin(kTowelTools), std::end(kTowelTools), row.id) != std::end(kTowelTools);
    return !towel || Opacity::isOffered(this->*row.item);
  };
  const ToolRow<Spa>* row = tools.toolAtWhere(*this, Which_Page, touchPoint, allowed);
  if (!row) return false;
  // clang-format off
  static constexpr struct { int tool; void (Spa::*pick)(); } kExtras[] = {
      {2, &Spa::pickSoap},          {5, &Spa::pickGelApplier}, {7, &Spa::pickSteam},
      {8, &Spa::pickPimpleRemover}, {9, &Spa::pickCuke1},      {10, &Spa::pickCuke2},
  };
  // clang-format on
  tools.pickUp(*this, *row, touchPoint);
  playEffect(kClick);
  for (const auto& extra : kExtras)
    if (extra.tool == row->id) (this->*extra.pick)();
  pageScroll->SetTouchOff(true);
  settingPanel->SettingPenalHide();
  return true;
}

void Phase2_SpaView::pickSoap() {
  soap->stopAllActions();  // a jump from the bottle must not pull it back from the finger
  soap->runAction(squash());
  ScreenKit::showWholePicture(soap, kSoapInHand);
}

void Phase2_SpaView::pickGelApplier() {
  creamMask->setOpacity(255);
  // The snapshot is taken only if no gel has been applied yet. On a second pick-up the canvas
  // still holds the earlier strokes, and a new snapshot would cover them.
  if (gelStarted == 0) reset();
  // Raised only now, just below the canvas. The snapshot lies over the mask, so nothing changes on
  // the screen until the brush clears a spot.
  creamMask->setZOrder(kUnderCanvasZ);
  gelWashMoves = 0;
  ScreenKit::park(gelBrush);
  // A stroke starts under the finger, not at the end of the last stroke.
  lastBrushPoint = touchPoint + design(kBrushFromTouch.x, kBrushFromTouch.y);
}

void Phase2_SpaView::pickSteam() { steamUse->runAction(squash()); }

void Phase2_SpaView::pickPimpleRemover() {
  // All markers are switched on, including those of pimples already removed. Those were parked
  // together with their pimple and so do not show up on the face.
  for (Sprite* marker : pimpleMarkers) marker->setVisible(true);
}

void Phase2_SpaView::pickCuke1() { pickCuke(0); }
void Phase2_SpaView::pickCuke2() { pickCuke(1); }

void Phase2_SpaView::pickCuke(int cuke) {
  // Both flags must be 1 for the cucumber step, and this makes the slices come off in the same
  // round. Suppose slice 0 was placed and washed off, so its flag is 1. Picking up slice 1 finds
  // slice 0 on no eye and clears that flag, so washing off slice 1 alone does not finish the step.
  // A slice still on an eye keeps its flag untouched.
  cukeBackOnPlate[cuke] = 0;
  const int other = 1 - cuke;
  if (!cukeOnAnEye(other)) cukeBackOnPlate[other] = 0;
}

void Phase2_SpaView::releaseTool() {
  heldJar = 0;
  // The id is kept before releaseHome lets the tool go, since the release handler is looked up
  // afterwards. If the move handler already dropped the tool, the id is 0 and no release handler
  // runs.
  const int tool = tools.heldId();
  if (!tool) return;
  // clang-format off
  static constexpr struct { int tool; void (Spa::*release)(); } kExtras[] = {
      {2, &Spa::releaseSoap},   {3, &Spa::releaseTowel},  {13, &Spa::releaseTowel},
      {14, &Spa::releaseTowel}, {4, &Spa::releaseShower}, {6, &Spa::releaseShower},
      {11, &Spa::releaseShower}, {7, &Spa::releaseSteam}, {8, &Spa::releasePimpleRemover},
  };
  // clang-format on
  tools.releaseHome(*this);
  for (const auto& extra : kExtras)
    if (extra.tool == tool) return (this->*extra.release)();
}

// At every touch end the panel (the way out) shows again, whatever was held.
void Phase2_SpaView::finishTouch() {
  settingPanel->SettingPenalShow();
  checkCompletion();
  StopEyeRotation();
}

// Runs at touch end only, so a last step finished in the middle of a drag is noticed when the
// finger lifts. spaFinished keeps the final burst and the panel from being set off again by later
// touches.
void Phase2_SpaView::checkCompletion() {
  if (spaFinished != 0) return;
  for (std::int32_t done : stepDone)
    if (done != 1) return;
  spaFinished = 1;
  addChild(burstAtCentre(kPhaseBurst), kEffectZ);
  scheduleOnce(&Spa::method_move_to_level_screen, 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Moves

void Phase2_SpaView::moveSoap() {
  if (!tools.touches(*this, soapMask)) return;
  sounds[SoapSound].startFor(this, audio(), &Spa::stop_soapsound, 4.74f);
  // The blink has to be off while the soap is on the face, or its frames would replace the closed
  // lids. releaseSoap opens the eyes and starts it again.
  unschedule(&Spa::EyeBlink);
  closeEyes();
  // clang-format off
  static constexpr ThresholdRow<Spa> kSoapRubs[] = {
      {10, 60, &Spa::soapOnFace}, {20, 100}, {30, 180}, {40, 255, &Spa::soapDone}};
  // clang-format on
  applyThreshold(*this, soapMask, kSoapRubs, ++soapRubs);
}

void Phase2_SpaView::soapOnFace() {
  // From here on the shower washes foam instead of offering the towel. The towels go dim and the
  // drops vanish, so the face has to be rinsed before it can be dried.
  soapApplied = 1;
  dimTowels();
  hideAllDrops();
}

void Phase2_SpaView::soapDone() {
  dirtyMask->setOpacity(0);
  // The rinse count starts afresh, so the first fade comes on the fourth shower move over the
  // foam.
  foamWashMoves = 0;
  stepDone[SoapStep] = 1;
  celebrate();
}

void Phase2_SpaView::moveTowel() {
  const int tool = tools.heldId();
  if (tools.touches(*this, creamMask))
    sounds[TowelSound].startFor(this, audio(), &Spa::tool_towelsound, 0.8f);
  bool wiped = false;
  for (int i = 0; i < kDropCount; ++i) {
    if (!waterDrops[i]->isVisible() || !tools.touches(*this, waterDrops[i])) continue;
    waterDrops[i]->setVisible(false);
    waterDrops[i]->setTag(kDryDropTag);
    dropWet[i] = 0;
    wiped = true;
    if (tool == 14) sounds[TowelSound].startFor(this, audio(), &Spa::tool_towelsound, 0.8f);
  }
  // Without this a towel moved over a dry face would find no wet drops left and celebrate on each
  // move event. Only the move that wipes a drop may go on to the check.
  if (!wiped) return;
  countWetDrops();
  // Only the drops of the towel's own group count: towel 13 looks at those wetted by the page 2
  // shower, towels 3 and 14 share the other group. Of these, 13 and 14 mark the towel step, while
  // 3 only celebrates.
  if (wetDrops[tool == 13 ? DropsPage2 : DropsPages14] != 0) return;
  celebrate();
  if (tool == 13 || tool == 14) stepDone[TowelStep] = 1;
}

void Phase2_SpaView::moveShower() {
  const int tool = tools.heldId();
  Sprite* shower = tools.sprite(*this);
  sounds[ShowerSound].start(audio());
  showerSpray->setPosition(touchPoint + design(-40, 160));
  // The hit box, not the shower picture, decides what is rinsed. For the page 4 shower it sits 150
  // units higher, level with the stream above the finger.
  waterHitBox->setPosition(touchPoint + design(-60, tool == 11 ? 150 : 0));
  const DropGroup group = tool == 6 ? DropsPage2 : DropsPages14;
  for (int i = 0; i < kDropCount; ++i) {
    // Only hidden drops are taken up, so a drop that already shows keeps the group of the shower
    // that first wetted it.
    if (waterDrops[i]->isVisible() || !ScreenKit::touches(shower, waterDrops[i])) continue;
    waterDrops[i]->setVisible(true);
    waterDrops[i]->setTag(kWetDropTag);
    dropWet[i] = 1;
    dropGroup[i] = group;
  }
  countWetDrops();
  if (tool == 4) {
    // The towel is offered by water alone only if no soap is on the face. With soap on, it waits
    // for washFoam to finish.
    if (soapApplied == 0) setTowelOpacity(3, Opacity::kOffered);
    washFoam();
  } else if (tool == 6) {
    if (gelApplied == 0) setTowelOpacity(13, Opacity::kOffered);
    washGel();
  } else {
    if (cukesOnEyes == 0) setTowelOpacity(14, Opacity::kOffered);
    washCukes();
  }
}

void Phase2_SpaView::washFoam() {
  if (soapApplied != 1 || !ScreenKit::touches(waterHitBox, soapMask)) return;
  // The count rises on every move over the foam, but only each fourth goes further. Opacity is
  // read before it is lowered, so the move that brings it to 0 does not finish the step; the next
  // fourth one does. Clearing soapApplied then makes later calls return at the top, so the step is
  // celebrated once per soaping.
  if (++foamWashMoves % kFoamWashEvery != 0) return;
  const int opacity = soapMask->getOpacity();
  if (opacity == 0) {
    stepDone[FoamStep] = 1;
    soapRubs = 0;
    celebrateWashed();
    setTowelOpacity(3, Opacity::kOffered);
    soapApplied = 0;
  } else if (opacity > 1) {
    soapMask->setOpacity(std::uint8_t(std::max(0, opacity - kFoamWashStep)));
  }
}

void Phase2_SpaView::washGel() {
  if (gelApplied != 1 || !ScreenKit::touches(waterHitBox, creamMask)) return;
  // clang-format off
  static constexpr ThresholdRow<Spa> kGelWash[] = {
      {10, 180}, {20, 120}, {40, 70}, {60, 0, &Spa::gelWashed}};
  // clang-format on
  applyThreshold(*this, creamMask, kGelWash, ++gelWashMoves);
}

void Phase2_SpaView::gelWashed() {
  clearGel();
  gelApplied = 0;
  gelStarted = 0;
  stepDone[GelStep] = 1;
  celebrateWashed();
  setTowelOpacity(13, Opacity::kOffered);
}

void Phase2_SpaView::washCukes() {
  Sprite* const onEye[2] = {cuke1Use, cuke2Use};
  Sprite* const onPlate[2] = {cuke1, cuke2};
  for (int cuke = 0; cuke < 2; ++cuke) {
    Sprite* slice = onEye[cuke];
    // A slice already on its way back is skipped, and so is one that lies on no eye; only resting
    // slices are washed off.
    if (!cukeOnAnEye(cuke) || slice->numberOfRunningActions() != 0) continue;
    if (!ScreenKit::touches(waterHitBox, slice)) continue;
    // The plate slice lives in a scrolling page layer and the moving one in this layer. Its place
    // is therefore taken through world space, which gives the right target wherever the strip
    // stands.
    const Vec2 plate = convertToNodeSpace(
        onPlate[cuke]->getParent()->convertToWorldSpace(onPlate[cuke]->getPosition()));
    slice->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, plate),
                                              engine::Place::create(ScreenKit::kParked)));
    // The wait matches the 0.5 s flight: the slice on the plate appears as the flying copy is
    // parked, so the two look like one.
    onPlate[cuke]->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    // cukeEye holds 0 for no eye, 1 for the left and 2 for the right, hence the minus 1. A slice
    // with cukeEye 2 frees eyeTaken[1]. The value has to be used before the next line clears it.
    eyeTaken[cukeEye[cuke] - 1] = 0;
    cukeEye[cuke] = 0;
    --cukesOnEyes;
    cukeBackOnPlate[cuke] = 1;
    // True only for the second slice to come off, in either order, so the step is celebrated once
    // per pair.
    if (cukeBackOnPlate[1 - cuke] == 1) {
      celebrate();
      stepDone[CukeStep] = 1;
    }
    scheduleOnce(&Spa::set_Cuke, 0.5f);
  }
  if (cukesOnEyes == 0) setTowelOpacity(14, Opacity::kOffered);
}

void Phase2_SpaView::moveGelApplier() {
  if (tools.touches(*this, creamMask)) {
    gelStarted = 1;
    sounds[CreamSound].startFor(this, audio(), &Spa::stop_creamsound, 0.65f);
    dimTowels();
    gelApplied = 1;
    hideAllDrops();
  }
  // Painting also goes on beside the mask. This keeps lastBrushPoint under the finger, so coming
  // back onto the face does not draw a line from where the finger left it.
  paintGel();
}

// The brush goes along the finger's path a unit at a time, each stamp turned at random; its
// (ZERO, ZERO) blending clears the snapshot there, so the cream mask shows through.
void Phase2_SpaView::paintGel() {
  brushPoint = touchPoint + design(kBrushFromTouch.x, kBrushFromTouch.y);
  const Vec2 step = brushPoint - lastBrushPoint;
  const float distance = std::sqrt(step.x * step.x + step.y * step.y);
  if (distance > 1.0f) {
    gelCanvas->begin();
    const Vec2 offset = design(kBrushOffset.x, kBrushOffset.y);
    // The stamps start at the old point and stop short of the new one. For a distance of 4.5 there
    // are five, at 0, 1, 2, 3 and 4 units along the path; the end point becomes the first stamp of
    // the next stretch.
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

void Phase2_SpaView::moveSteam() {
  steamSmoke->setPosition(touchPoint + design(-70, 100));
  sounds[SteamSound].start(audio());
  // The count rises only while the steam is over the mask, because the overlap is tested first.
  // Testing for exactly 150 finishes the step once; later steaming goes past it without effect.
  if (!tools.touches(*this, creamMask) || ++steamMoves != kSteamMovesNeeded) return;
  steam->setVisible(true);
  // The tool is let go in the middle of the drag. The smoke and the sound are therefore ended
  // right here instead of being left to releaseSteam at the lift.
  tools.releaseParked(*this);
  steamSmoke->setPosition(kEffectParked);
  celebrate();
  stepDone[SteamStep] = 1;
  scheduleOnce(&Spa::stop_steamsound, 0.1f);
}

void Phase2_SpaView::movePimpleRemover() {
  waterHitBox->setPosition(touchPoint + design(-30, 150));
  for (int i = 0; i < kPimpleCount; ++i) {
    if (!ScreenKit::touches(waterHitBox, pimples[i])) continue;
    pimpleBurst->setPosition(pimples[i]->getPosition());
    pimpleBurst->restart();
    // Parking takes the pimple out of the remover's reach, so each is counted once even though the
    // loop runs on every move.
    ScreenKit::park(pimples[i]);
    ScreenKit::park(pimpleMarkers[i]);
    playEffect("PIMPLE REMOVE.mp3");
    if (++pimplesRemoved != kPimpleCount) continue;
    celebrate();
    stepDone[PimpleStep] = 1;
  }
}

void Phase2_SpaView::moveCuke() {
  // Tool ids 9 and 10 become slice indexes 0 and 1.
  const int cuke = tools.heldId() - 9;
  // An occupied eye is passed over, so a slice held across both lids goes to the one that is free.
  // With both taken it stays in the hand.
  if (tools.touches(*this, eyeLids[0]) && eyeTaken[0] == 0)
    placeCuke(cuke, 0);
  else if (tools.touches(*this, eyeLids[1]) && eyeTaken[1] == 0)
    placeCuke(cuke, 1);
}

// The slice stays on the eye and is no longer held.
void Phase2_SpaView::placeCuke(int cuke, int eye) {
  eyeTaken[eye] = 1;
  // Stored one higher than the index so that 0 can mean that the slice is on no eye.
  cukeEye[cuke] = eye + 1;
  ++cukesOnEyes;
  dimTowels();
  hideAllDrops();
  const float rightX = cuke == 0 ? 587.0f : 597.0f;
  (cuke == 0 ? cuke1Use : cuke2Use)->setPosition(design(eye == 0 ? 444.0f : rightX, 483));
  // Dropping ends the hold without sending the sprite home. If the tool were still held, the lift
  // would carry the slice away from the eye.
  tools.drop();
  playEffect("CUCUMBER.mp3");
  // This only celebrates. The cucumber step is marked later, in washCukes, once both slices are
  // back on the plate.
  if (cukesOnEyes == 2) celebrate();
}

void Phase2_SpaView::moveMarksApplier() {
  if (!tools.touches(*this, marks)) return;
  sounds[CreamSound].startFor(this, audio(), &Spa::stop_creamsound, 0.65f);
  // clang-format off
  static constexpr ThresholdRow<Spa> kMarksRubs[] = {
      {20, 170}, {30, 100}, {50, 50}, {60, 0, &Spa::marksDone}};
  // clang-format on
  applyThreshold(*this, marks, kMarksRubs, ++marksRubs);
}

void Phase2_SpaView::marksDone() {
  scheduleOnce(&Spa::tool_completparticle, 0.1f);
  if (auto line = soundSequence(kBeautiful)) runAction(line);
  stepDone[MarksStep] = 1;
}

// ---------------------------------------------------------------------------------------------
// Releases

void Phase2_SpaView::releaseSoap() {
  ScreenKit::showWholePicture(soap, kSoapOnPage);
  SoundSlot::restopAfter(this, &Spa::stop_soapsound, 0.1f);
  openEyes();
  scheduleBlink();
}

void Phase2_SpaView::releaseTowel() {
  // Stops the rubbing sound at once instead of waiting for its timer.
  tool_towelsound();
  dimTowels();
  const bool anyWet = std::any_of(dropWet.begin(), dropWet.end(), [](int w) { return w == 1; });
  if (!anyWet) return;
  // A towel let go while any drop is still wet is offered again, so that drying can go on. If
  // everything is dry the towels stay dim until a shower offers them.
  for (int tool : kTowelTools) setTowelOpacity(tool, Opacity::kOffered);
}

void Phase2_SpaView::releaseShower() {
  stop_sowersound();
  showerSpray->setPosition(kEffectParked);
  ScreenKit::park(waterHitBox);
}

void Phase2_SpaView::releaseSteam() {
  SoundSlot::restopAfter(this, &Spa::stop_steamsound, 0.1f);
  steamSmoke->setPosition(kEffectParked);
}

void Phase2_SpaView::releasePimpleRemover() {
  for (Sprite* marker : pimpleMarkers) marker->setVisible(false);
  ScreenKit::park(waterHitBox);
}

// ---------------------------------------------------------------------------------------------
// Shared operations

void Phase2_SpaView::celebrate() {
  static constexpr TimelineRow<Spa> kCelebrate[] = {{0.1f, &Spa::tool_completparticle},
                                                    {0.2f, &Spa::appration_randomvocal}};
  runTimeline(this, kCelebrate);
}

// The foam and the gel washed away: the burst waits 0.5 s.
void Phase2_SpaView::celebrateWashed() {
  static constexpr TimelineRow<Spa> kCelebrate[] = {{0.5f, &Spa::tool_completparticle},
                                                    {0.2f, &Spa::appration_randomvocal}};
  runTimeline(this, kCelebrate);
}

void Phase2_SpaView::setTowelOpacity(int tool, std::uint8_t opacity) {
  // Opacity is also the towel's state, since pickTool reads it to decide whether the towel may be
  // taken. Both sprites change together so the towel looks the same on the page and in the hand.
  // Pass only ids of rows with an in-hand sprite: neither the row nor that pointer is tested for
  // null.
  const ToolRow<Spa>* row = tools.row(tool);
  (this->*row->item)->setOpacity(opacity);
  (this->*row->inHand)->setOpacity(opacity);
}

void Phase2_SpaView::dimTowels() {
  for (int tool : kTowelTools) setTowelOpacity(tool, Opacity::kDimmed);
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

void Phase2_SpaView::countWetDrops() {
  wetDrops = {0, 0};
  // The comparison adds 1 for a wet drop and 0 for a dry one, so an old group left on a dry drop
  // does no harm. Counting anew each time spares the callers from keeping the totals in step.
  for (int i = 0; i < kDropCount; ++i) wetDrops[dropGroup[i]] += dropWet[i] == 1;
}

void Phase2_SpaView::closeEyes() {
  // A blink that is already running must be stopped first, or its next frame would replace the
  // closed picture set below.
  for (Sprite* lid : eyeLids) lid->stopAllActions();
  eyeLids[0]->setPosition(design(kLeftLidClosed.x, kLeftLidClosed.y));
  for (int i = 0; i < 2; ++i)
    ScreenKit::showWholePicture(eyeLids[i], ScreenKit::numbered(kLidFrames[i], 3));
}

void Phase2_SpaView::openEyes() {
  eyeLids[0]->setPosition(design(kLeftLidOpen.x, kLeftLidOpen.y));
  for (int i = 0; i < 2; ++i)
    ScreenKit::showWholePicture(eyeLids[i], ScreenKit::numbered(kLidFrames[i], 1));
}

// The period lies between 3.5 and 6.8 s. It is drawn once per call, so the blinks come evenly
// until the soap is released and a new period is drawn.
void Phase2_SpaView::scheduleBlink() { schedule(&Spa::EyeBlink, 3.5f + 3.3f * unitRandom()); }

// Five frames of 0.07 s, from open through closed and back, take 0.35 s. The run ends on picture
// 1, the same one openEyes shows.
void Phase2_SpaView::EyeBlink() {
  for (int i = 0; i < 2; ++i)
    eyeLids[i]->runAction(ScreenKit::frameAnimation(
        ScreenKit::numberedPictures(kLidFrames[i], {1, 2, 3, 2, 1}), 0.07f));
}

void Phase2_SpaView::DoEyeRotation() {
  const engine::Size window = context().director().getWinSize();
  // The point the eyes look out from is 50 design units above the middle of the screen, nearer to
  // the face. A finger 200 units to the right of it moves both eyeballs 3.6 units.
  const Vec2 centre{window.width / 2, window.height / 2 + 50 * POSY()};
  const Vec2 offset = (touchPoint - centre) * kEyeFollow;
  for (int i = 0; i < 2; ++i) eyeBalls[i]->setPosition(eyeBallHome[i] + offset);
}

void Phase2_SpaView::StopEyeRotation() {
  for (int i = 0; i < 2; ++i) eyeBalls[i]->setPosition(eyeBallHome[i]);
}

void Phase2_SpaView::appration_randomvocal() {
  // The line is chosen before the coin is tossed, so praiseChoice changes even when nothing is
  // spoken, which is about half of the time.
  praiseChoice = std::int32_t(randomSource().next() % 5u) + 1;
  if (randomSource().next() % 2u != 0) return;
  const Line& line = kPraise[praiseChoice - 1];
  if (RefPtr<SoundAction> praise = SoundAction::create(line.file, line.seconds)) runAction(praise);
}

void Phase2_SpaView::tool_completparticle() {
  addChild(burstAtCentre(kToolBurst), kEffectZ);
  playEffect("particle.mp3");
}

void Phase2_SpaView::reset() {
  gelCanvas->setVisible(true);
  // The nodes are drawn in the order of the list, back to front, on opaque black. The cream mask
  // is left out, since it must appear only through the cleared strokes. The pimples are included
  // because their z of 30 lies under the canvas, which would otherwise hide them. Eyeballs and
  // lids are missing because they are drawn live above it.
  gelCanvas->beginWithClear(0, 0, 0, 1);
  engine::Node* snapshot[] = {background,   body,  face,      hair,     eyeWhites[0],
                              eyeWhites[1], marks, dirtyMask, toolPanel};
  for (engine::Node* node : snapshot) gelCanvas->visitNode(node);
  for (Sprite* pimple : pimples) gelCanvas->visitNode(pimple);
  gelCanvas->end();
}

// Does not leave the screen by itself: it opens the panel and makes the home button pulse without
// end, so the player chooses when to go.
void Phase2_SpaView::method_move_to_level_screen() {
  settingPanel->OpenSettingPanel();
  const float base = avg();
  settingPanel->getHomeButton()->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(0.5f, 0.9f * base), engine::ScaleTo::create(0.5f, base))));
}

// These one-line stops are members so that they can be handed to the scheduler as the timed end of
// a sound. Some release handlers also call them directly.
void Phase2_SpaView::stop_soapsound() { sounds[SoapSound].stop(audio()); }
void Phase2_SpaView::stop_sowersound() { sounds[ShowerSound].stop(audio()); }
void Phase2_SpaView::stop_steamsound() { sounds[SteamSound].stop(audio()); }
void Phase2_SpaView::stop_creamsound() { sounds[CreamSound].stop(audio()); }
void Phase2_SpaView::tool_towelsound() { sounds[TowelSound].stop(audio()); }
void Phase2_SpaView::set_Cuke() {}

// ---------------------------------------------------------------------------------------------
// Leaving

void Phase2_SpaView::keyBackClicked() {
  Which_Page = 1;
  ScreenBase::keyBackClicked();
}

void Phase2_SpaView::onExit() {
  // A looping shower or steam must not outlive the spa, whichever way it is left.
  for (SoundSlot& sound : sounds) sound.stop(audio());
  ScreenBase::onExit();
}
