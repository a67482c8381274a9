/*
 * Runs the screen where a hand, its background and its nail shape are chosen and where a tapped
 * nail leads to decoration. init() builds the hand, lays saved pictures over the plain nails and
 * makes the first thumbnail column; the others are built when first shown. Touches reach the main
 * buttons and nails through touchesBegan(), while thumbnails call their item methods through
 * menus. The choices are kept in bg_var, hand_var and nailShap_var, which buildHand() reads when
 * the screen is made again, and whichNail holds the tapped finger.
 */
#include "NailArtView.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "NailArtSounds.h"
#include "NailPhotos.h"
#include "Navigation.h"
#include "ParticleNode.h"
#include "ScreenKit.h"
#include "Timeline.h"
#include "actions/DelayTime.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/Log.h"
#include "demoClass.h"
#include "platform/TextureCache.h"
#include "render/RenderTexture.h"

using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using ScreenKit::Scale;

namespace {

constexpr const char* kScreenName = "Vellamoor_NailArtView";
constexpr const char* kTap = "TAP.mp3";
constexpr const char* kParticleSound = "particle.mp3";
constexpr const char* kOpening = "hey i need to change the background i don't like this.mp3";
constexpr float kOpeningDelay = 1.0f;
constexpr float kOpeningSeconds = 3.44f;
// Just after the opening line ends (1.0 + 3.44 = 4.44 s), so a prompt cannot talk over it.
constexpr float kPromptsReady = 4.45f;
constexpr int kPanelZ = 500;
constexpr int kMarkZ = 500;
constexpr int kDecoratedZ = 200;
constexpr int kParticleZ = 100;
constexpr int kItemZ = 5;
constexpr float kMarkSmall = 0.3f;  // marker pulse, times the base scale
constexpr float kMarkLarge = 0.8f;
constexpr float kMarkHalfPulse = 0.5f;
constexpr float kMarkRest = 0.01f;
constexpr float kPressScale = 0.9f;
constexpr float kPressSeconds = 0.2f;
// The mask a saved picture is cut with stands where the decoration screen shows its big nail.
constexpr float kMaskX = 315.0f;
constexpr float kMaskDx = 3.0f;
constexpr float kMaskY = 467.0f;
constexpr Vec2 kPicturePlace{613.0f, 498.0f};

// Entry 0 belongs to finger 1; the nails and their markers share these places.
constexpr Vec2 kNailPlaces[NailArtView::kFingers] = {
    {433, 682}, {347, 703}, {272, 688}, {187, 588}, {555, 485}};

// 0 stands for no choice and shows picture 1, so the screen has a background even before one is
// picked.
std::string backgroundImage(int n) {
  return ScreenKit::numbered("NailArtBg_%d.png", n == 0 ? 1 : n);
}
std::string handImage(int n) { return ScreenKit::numbered("big_hand_%d.png", n == 0 ? 1 : n); }
std::string nailImage(int shape, int finger) {
  return ScreenKit::numbered("nailShap%d_fingar%d.png", shape, finger);
}

std::string maskImage(int shape) { return ScreenKit::numbered("bigNail%d.png", shape); }

// Stops at the first saved picture: the answer only decides whether the mask is loaded and the
// restore step runs.
bool anySavedNail() {
  for (int finger = 1; finger <= NailArtView::kFingers; ++finger) {
    if (NailPhotos::exists(finger)) return true;
  }
  return false;
}

// One round takes 0.5 + 0.01 + 0.5 + 0.01 = 1.02 s. ScaleTo aims at absolute scales, so both ends
// are multiplied by the base scale the marker was built with.
RefPtr<engine::ActionInterval> markPulse() {
  const float s = ScreenKit::baseScale();
  return engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kMarkHalfPulse, s * kMarkSmall), engine::DelayTime::create(kMarkRest),
      engine::ScaleTo::create(kMarkHalfPulse, s * kMarkLarge),
      engine::DelayTime::create(kMarkRest)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

bool NailArtView::init() {
  GoogleAnalytics::sendScreen(kScreenName);
  setKeypadEnabled(true);
  demoClass::setMultiTouchOn(true);
  setTouchEnabled(true);
  if (!addSettingPanel(kPanelZ)) return false;
  static constexpr SoundStep kOpeningLine[] = {{kOpeningDelay, kOpening, kOpeningSeconds}};
  runAction(soundSequence(kOpeningLine));
  scheduleOnce(&NailArtView::startOtherVocal, kPromptsReady);
  const bool saved = anySavedNail();
  // The hand comes first because restoring a saved picture hides the plain nail under it, which
  // must exist by then.
  buildHand(saved);
  if (saved) restoreDecoratedNails();
  // clang-format off
  static const Row kPanels[] = {
      {&NailArtView::sidePanel,       "nailArt_Side Penal.png", {885, 417}, Scale::Screen, 1},
      {{&NailArtView::mainButtons, 0}, "mainButtonThumb1.png",  {877, 593}, Scale::Base,   10, {}, ScreenKit::kKeepAnchor, 0},
      {{&NailArtView::mainButtons, 1}, "mainButtonThumb2.png",  {877, 483}, Scale::Base,   10, {}, ScreenKit::kKeepAnchor, 0},
      {{&NailArtView::mainButtons, 2}, "mainButtonThumb3.png",  {877, 373}, Scale::Base,   10, {}, ScreenKit::kKeepAnchor, 0},
      {{&NailArtView::mainButtons, 3}, "mainButtonThumb4.png",  {877, 263}, Scale::Base,   10, {}, ScreenKit::kKeepAnchor, 0},
      {&NailArtView::thumbnailPanel,  "NailArtSidePenal.png",   {715, 413}, Scale::Screen, 2},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kPanels);
  // Only the backgrounds' column shows at first: the other two are made when first shown.
  buildColumn(0);
  // Columns that are not built yet are skipped here, so this does not load their pictures.
  hideAllScroll();
  showColumn(0, true);
  return true;
}

// Collects the picture names first so that they are loaded in one go before any node asks for
// them. Names depend on the current choices, which is why these rows carry no picture and get it
// as an argument.
void NailArtView::buildHand(bool withMask) {
  std::vector<std::string> pictures{backgroundImage(bg_var), handImage(hand_var),
                                    "Indication2.png"};
  for (int finger = 1; finger <= kFingers; ++finger) {
    pictures.push_back(nailImage(nailShap_var, finger));
  }
  if (withMask) pictures.push_back(maskImage(nailShap_var));
  ScreenKit::preloadPictures(pictures);
  static const Row kBackground{&NailArtView::background, nullptr, {512, 384}, Scale::Screen, 1};
  static const Row kHand{&NailArtView::hand, nullptr, {369, 224}, Scale::Screen, 1};
  ScreenKit::buildNode(*this, kBackground, backgroundImage(bg_var));
  ScreenKit::buildNode(*this, kHand, handImage(hand_var));
  for (std::size_t i = 0; i < kFingers; ++i) {
    const ScreenKit::Place at{kNailPlaces[i].x, kNailPlaces[i].y};
    // Built invisible: the markers pulse all the time but are seen only after the fourth main
    // button shows them.
    const Row mark{
        {&NailArtView::fingerMarks, i}, "Indication2.png",   at,  Scale::Base, kMarkZ, {},
        ScreenKit::kKeepAnchor,         ScreenKit::kKeepTag, 255, false};
    ScreenKit::buildNode(*this, mark);
    fingerMarks[i]->runAction(markPulse());
  }
  for (std::size_t i = 0; i < kFingers; ++i) {
    const Row nail{
        {&NailArtView::nails, i}, nullptr, {kNailPlaces[i].x, kNailPlaces[i].y}, Scale::Screen, 2};
    ScreenKit::buildNode(*this, nail, nailImage(nailShap_var, int(i) + 1));
  }
}

void NailArtView::restoreDecoratedNails() {
  // One mask serves all the fingers. It is never added to the screen, and maskedSpriteWithSprite()
  // puts its place and blending back after each cut.
  RefPtr<Sprite> mask = Sprite::create(maskImage(nailShap_var));
  mask->setPosition(kMaskX * POSX() + kMaskDx, kMaskY * POSY());
  ScreenKit::setBaseScale(mask.get());
  for (int finger = 1; finger <= kFingers; ++finger) {
    // Absent, unreadable or undecodable pictures leave the plain nail (the load logged why).
    const NailPhotos::Part saved = NailPhotos::loadPart(finger, mask->boundingBox());
    if (!saved.texture) continue;
    RefPtr<Sprite> picture = Sprite::createWithTexture(saved.texture);
    picture->setPosition(ScreenKit::design(kPicturePlace.x, kPicturePlace.y));
    // A part of the picture is placed where it lies in the whole one.
    RefPtr<Sprite> cut =
        maskedSpriteWithSprite(picture.get(), mask.get(), -saved.origin.x, saved.origin.y);
    if (!cut) continue;
    addChild(cut, kDecoratedZ);
    // The child list keeps the sprite alive; this plain pointer is valid only while the sprite
    // stays a child, so forgetDecoratedNails() clears it on removal.
    decoratedNails[finger - 1] = cut.get();
    // Only hidden, not removed: the plain nail still takes the tap that opens the finger and comes
    // back when the shape changes.
    nails[finger - 1]->setVisible(false);
    // The placement tables are indexed by the finger number itself, 1 to 5, unlike the arrays of
    // sprites, which start at finger - 1.
    cut->setPosition(float(arryPostion[finger][0]) * POSX(),
                     float(arryPostion[finger][1]) * POSY());
    cut->setScale(arryScale[finger]);
    cut->setRotation(float(arryRotation[finger]));
  }
}

RefPtr<Sprite> NailArtView::maskedSpriteWithSprite(Sprite* picture, Sprite* mask, float dx,
                                                   float dy) {
  // The result has the mask's content size. Picture and mask are moved and given other blending
  // for the drawing, then restored, so a caller can pass the same mask again.
  if (!picture || !mask) return nullptr;
  const engine::Size p = picture->getContentSize();
  const engine::Size m = mask->getContentSize();
  // Refuses (and logs) a mask of size 0.
  RefPtr<engine::RenderTexture> target = engine::RenderTexture::create(int(m.width), int(m.height));
  if (!target) return nullptr;
  const Vec2 picturePlace = picture->getPosition();
  const Vec2 maskPlace = mask->getPosition();
  const engine::BlendFunc pictureBlend = picture->getBlendFunc();
  const engine::BlendFunc maskBlend = mask->getBlendFunc();
  // Shifts the picture so that the point under the mask's centre lands in the target's centre.
  // With a 1024 wide picture, a mask 200 wide standing at x 318 and dx 0, the picture's centre
  // goes to 512 - 318 + 100 = 294, so its point 318 falls on 100. A part starting at x 50 is
  // passed as dx -50 and moves 50 to the right.
  picture->setPosition(p.width / 2 - maskPlace.x + m.width / 2 - dx,
                       p.height / 2 - maskPlace.y + m.height / 2 + dy);
  mask->setPosition(m.width / 2, m.height / 2);
  // The mask's alpha is copied in, then the picture keeps its colours only where it is opaque.
  mask->setBlendFunc({engine::gl::ONE, engine::gl::ZERO});
  // The result is the picture times the alpha already in the target: alpha 1 keeps a pixel, 0.5
  // halves it and 0 leaves it fully transparent.
  picture->setBlendFunc({engine::gl::DST_ALPHA, engine::gl::ZERO});
  target->begin();
  // The mask has to be drawn first, since the picture's blending reads the alpha it leaves behind.
  target->visitNode(mask);
  target->visitNode(picture);
  target->end();
  picture->setBlendFunc(pictureBlend);
  mask->setBlendFunc(maskBlend);
  picture->setPosition(picturePlace);
  mask->setPosition(maskPlace);
  // The target's picture is upright already: no flip.
  RefPtr<Sprite> cut = Sprite::createWithTexture(target->getTexture());
  cut->setPosition(maskPlace);
  return cut;
}

// ---------------------------------------------------------------------------------------------
// Thumbnail columns

namespace {

// How one column is laid out: item n uses picture n of the pattern and stands at firstY - stepY *
// (n - 1) in design units.
struct ColumnLook {
  const char* image;
  float firstY;
  float stepY;
  int count;
};
// The hand colours, for example, stand at 597, 477, 357 and 237. The counts must match the item
// arrays and their sum the size of menus, 5 + 4 + 5 = 14.
constexpr ColumnLook kColumns[3] = {{"thumb_Background%d.png", 615.0f, 100.0f, 5},
                                    {"thumb_handColor%d.png", 597.0f, 120.0f, 4},
                                    {"thumb_nailShap%d.png", 610.0f, 100.0f, 5}};

// All columns share one array of menus, one menu per item, laid end to end: the columns start at
// 0, 5 and 9.
std::size_t firstMenu(int column) {
  std::size_t first = 0;
  for (int c = 0; c < column; ++c) first += std::size_t(kColumns[c].count);
  return first;
}

}  // namespace

void NailArtView::buildColumn(int column) {
  static void (NailArtView::*const kMethods[3])(engine::MenuItem*) = {
      &NailArtView::BgMethods, &NailArtView::HandColorMethods, &NailArtView::NailShapMethods};
  // The first menu of a column tells whether the column was made, so repeated calls cost nothing
  // and do not build it twice.
  if (menus.at(firstMenu(column))) return;
  const ColumnLook& look = kColumns[column];
  std::vector<std::string> pictures;
  for (int n = 1; n <= look.count; ++n) pictures.push_back(ScreenKit::numbered(look.image, n));
  ScreenKit::preloadPictures(pictures);
  std::size_t menu = firstMenu(column);
  for (int n = 1; n <= look.count; ++n, ++menu) {
    const Row menuRow{{&NailArtView::menus, menu},
                      nullptr,
                      {709.0f, look.firstY - look.stepY * float(n - 1)},
                      Scale::Unit,
                      kItemZ};
    ScreenKit::buildNode(*this, menuRow);
    const std::size_t i = std::size_t(n - 1);
    // The columns keep their items in separate arrays; this picks the array matching the column.
    const ScreenKit::NodeSlot<NailArtView> slot =
        column == 0   ? ScreenKit::NodeSlot<NailArtView>(&NailArtView::backgroundItems, i)
        : column == 1 ? ScreenKit::NodeSlot<NailArtView>(&NailArtView::handColorItems, i)
                      : ScreenKit::NodeSlot<NailArtView>(&NailArtView::shapeItems, i);
    // The item's tag is its number n, from 1, and is what the item methods read to know which
    // thumbnail was picked.
    const Row itemRow{slot,
                      nullptr,
                      ScreenKit::local(0, 0),
                      Scale::Base,
                      0,
                      {&NailArtView::menus, menu},
                      ScreenKit::kKeepAnchor,
                      n};
    auto* item =
        static_cast<engine::MenuItemImage*>(ScreenKit::buildNode(*this, itemRow, pictures[i]));
    const auto method = kMethods[column];
    item->setCallback([this, method](engine::MenuItem* picked) { (this->*method)(picked); });
  }
  // A new column starts hidden. Passing false also matters because showColumn() with true would
  // call back into this method.
  showColumn(column, false);
}

void NailArtView::showColumn(int column, bool shown) {
  if (shown) buildColumn(column);
  const std::size_t first = firstMenu(column);
  for (std::size_t m = first; m < first + std::size_t(kColumns[column].count); ++m) {
    if (!menus[m]) continue;  // not made yet
    // The menu is switched off along with its items' visibility, so a hidden column does not
    // compete for touches with the shown one, which lies in the same place.
    menus[m]->setEnabled(shown);
    for (const auto& item : menus[m]->getChildren()) item->setVisible(shown);
  }
}

void NailArtView::hideAllScroll() {
  for (int column = 0; column < 3; ++column) showColumn(column, false);
}

// ---------------------------------------------------------------------------------------------
// Touches

void NailArtView::speak(const char* prompt, float seconds) {
  // A prompt asked for while another is speaking, or before the opening line is over, is dropped
  // and not queued.
  NailArtSounds::prompt(this, voiceBusy, voiceReady, prompt, seconds, &NailArtView::startVocal);
}

void NailArtView::pressMainButton(int n) {
  // What one main button does. The first button has no prompt, and the last has no column, so it
  // leaves the current column standing and shows the markers instead.
  struct Press {
    int column;  // shown after the tap; -1 none
    const char* prompt;
    float seconds;
  };
  static constexpr Press kPresses[4] = {
      {0, nullptr, 0.0f},
      {1, "let me apply a foundaion on my nails .mp3", 2.63f},
      {2, "let me select a correct shape .mp3", 2.24f},
      {-1, "time to decorate the fingers 1 by 1 .mp3", 2.76f},
  };
  const Press& press = kPresses[n - 1];
  // The old column goes before the new one is shown, because all of them use the same strip of the
  // panel.
  if (press.column >= 0) hideAllScroll();
  playEffect(kTap);
  if (press.prompt) speak(press.prompt, press.seconds);
  if (press.column >= 0) {
    showColumn(press.column, true);
  } else {
    // They stay until touchesEnded() hides them, so they are seen only while the finger is down.
    for (Sprite* mark : fingerMarks) mark->setVisible(true);
  }
}

void NailArtView::openFinger(int finger) {
  // Ends the opening line's sequence, which would otherwise still start its sound if the nail is
  // tapped within the first second.
  stopAllActions();
  audio().stopAllEffects();
  playEffect(kTap);
  // Must be set before leaving: the decoration screen saves its picture under this finger number.
  whichNail = finger;
  // Keeps further touches from opening a second finger while the scenes change.
  setTouchEnabled(false);
  Navigation::toNailDecoration();
}

void NailArtView::touchesBegan(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  for (int n = 1; n <= 4; ++n) {
    if (ScreenKit::hits(mainButtons[n - 1], touchPoint)) pressMainButton(n);
  }
  // A nail hidden behind its decoration still counts.
  for (int finger = 1; finger <= kFingers; ++finger) {
    if (ScreenKit::hits(nails[finger - 1], touchPoint)) {
      openFinger(finger);
      // Opens one finger per touch; where two nails overlap, the lower number wins.
      return;
    }
  }
}

void NailArtView::touchesMoved(const engine::TouchSet& touches) { recordTouch(touches); }

void NailArtView::touchesEnded(const engine::TouchSet& touches) {
  // The result is ignored on purpose of the next step: the markers must go away even when the
  // touch is not recorded.
  recordTouch(touches);
  for (Sprite* mark : fingerMarks) mark->setVisible(false);
  logTouchEnd(touches);
}

// ---------------------------------------------------------------------------------------------
// Item methods

bool NailArtView::toggle(int& last, int n) {
  // Starting from last = 0, picking 3 gives true and last = 3, picking 3 again gives false and
  // last = 0, and picking 2 after 3 gives true and last = 2. No item has number 0, so 0 can mean
  // that nothing is on.
  if (n == last) {
    last = 0;
    return false;
  }
  last = n;
  return true;
}

void NailArtView::itemFeedback(engine::MenuItem* item, const char* particle, Vec2 at) {
  ScreenKit::pulse(item, kPressScale, kPressSeconds);
  RefPtr<ParticleNode> burst = ScreenKit::makeParticle(particle);
  burst->setPosition(ScreenKit::design(at.x, at.y));
  addChild(burst, kParticleZ);
  itemParticle = burst.get();
  random_sparkle();
}

void NailArtView::BgMethods(engine::MenuItem* item) {
  const int n = item->getTag();
  engine::log("tag=%d", n);
  if (n < 1 || n > kBackgrounds) return;
  itemFeedback(item, "PhaseCompleteParticle.plist", {512, 384});
  bg_var = n;
  // Taking the item off stores 0, which backgroundImage() turns into picture 1.
  if (!toggle(lastBackground, n)) bg_var = 0;
  ScreenKit::showPicture(background, backgroundImage(bg_var));
}

void NailArtView::HandColorMethods(engine::MenuItem* item) {
  const int n = item->getTag();
  if (n < 1 || n > kHandColors) return;
  itemFeedback(item, "eventPartical1.plist", {322, 384});
  hand_var = n;
  if (!toggle(lastHandColor, n)) hand_var = 0;
  ScreenKit::showPicture(hand, handImage(hand_var));
}

void NailArtView::NailShapMethods(engine::MenuItem* item) {
  const int n = item->getTag();
  if (n < 1 || n > kShapes) return;
  // A new shape shows the plain nails; the saved pictures stay for the next visit.
  forgetDecoratedNails();
  itemFeedback(item, "eventPartical1.plist", {322, 384});
  nailShap_var = n;
  // Falls back to shape 1 and not to 0, because the nail and mask picture names use the number as
  // it is.
  if (!toggle(lastShape, n)) nailShap_var = 1;
  showShape(nailShap_var);
}

void NailArtView::showShape(int shape) {
  for (int finger = 1; finger <= kFingers; ++finger) {
    ScreenKit::showPicture(nails[finger - 1], nailImage(shape, finger));
  }
}

void NailArtView::forgetDecoratedNails() {
  for (std::size_t i = 0; i < kFingers; ++i) {
    nails[i]->setVisible(true);
    // Removal comes before the pointer is cleared, since removeChild() needs it; the empty entry
    // then marks the finger as undecorated.
    if (decoratedNails[i]) removeChild(decoratedNails[i]);
    decoratedNails[i] = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Sounds

void NailArtView::random_sparkle() {
  // This sound plays for each pick, while the spoken praise is held back by appreciationBusy for 5
  // s at a time.
  playEffect(kParticleSound);
  NailArtSounds::sparkle(this, appreciationBusy, &NailArtView::random_apprition1,
                         &NailArtView::startAppreciation);
}

void NailArtView::random_apprition1() {
  playEffect(NailArtSounds::appreciationLine(NailArtSounds::nextRandom()));
}
