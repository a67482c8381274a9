/*
 * Runs the screen where one big nail is painted and decorated, then saves it for one finger or all
 * five. Polish is painted into an off-screen canvas that lies under a picture of background and
 * finger with a nail-shaped hole, so paint shows only on the nail. The tool buttons switch between
 * four scrolling panels, whose items set the brush colour, show a stamp or top, or add stickers.
 * Each kind of decoration raises a flag that update() watches for the closing line, and finish()
 * renders the screen, stores it and goes back.
 */
#include "NailArtView_Fingar.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "MaskNode.h"
#include "MenuTouchDown.h"
#include "NailArtSounds.h"
#include "NailPhotos.h"
#include "Navigation.h"
#include "ParticleNode.h"
#include "ScreenKit.h"
#include "Timeline.h"
#include "ZorGestureSprite.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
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

constexpr const char* kScreenName = "Vellamoor_NailArtViewonfinger";
constexpr const char* kTap = "TAP.mp3";
constexpr const char* kOpening = "i wish to decorate my nails .mp3";
constexpr const char* kCompletion = "look my nails are looking so pretty .mp3";
constexpr float kOpeningDelay = 1.0f;
constexpr float kOpeningSeconds = 2.22f;
// Just after the opening line ends (1.0 + 2.22 = 3.22 s), so no prompt interrupts it.
constexpr float kPromptsReady = 3.23f;
constexpr int kPanelZ = 500;
constexpr int kItemPanelZ = 22;
constexpr int kToolButtonZ = 10;
constexpr int kStickerZ = 25;
constexpr int kParticleZ = 100;
constexpr float kPressScale = 0.9f;
constexpr float kPressSeconds = 0.2f;
constexpr float kSlideFrom = -1300.0f;  // design units below the item's place
constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 1.0f;
constexpr Vec2 kStickerPlace{324.0f, 451.0f};
constexpr Vec2 kParticlePlace{319.0f, 459.0f};
constexpr int kPolish = 0;  // tool index of the polish

// One row per tool, in the order of the tool buttons: the button's tag minus kFirstToolTag is the
// index here and in the panel arrays.
struct Tool {
  const char* itemImage;
  void (NailArtView_Fingar::*method)(engine::MenuItem*);
  const char* prompt;
  float seconds;
};
constexpr Tool kToolTable[NailArtView_Fingar::kTools] = {
    {"thumb_nailPolice%d.png", &NailArtView_Fingar::NailPolishMethods,
     "i wish to do a nail polish .mp3", 2.01f},
    {"thumb_nailStamp%d.png", &NailArtView_Fingar::NailStampMethods,
     "hey i wish to do a tatto on he nails .mp3", 2.53f},
    {"thumb_nailTop%d.png", &NailArtView_Fingar::NailTopMethods,
     "time to do a nail art on the nails.mp3", 2.22f},
    {"thumb_nailSticker%d.png", &NailArtView_Fingar::NailStickerMethods,
     "let's put some stickers .mp3", 1.88f},
};

constexpr engine::Color3B kPolishColors[NailArtView_Fingar::kItems] = {
    {229, 117, 25}, {230, 25, 191}, {24, 149, 229}, {25, 230, 183}, {214, 234, 61},
    {112, 230, 25}, {1, 71, 255},   {230, 25, 72},  {10, 207, 245}, {230, 57, 25}};

std::string stampImage(int n) { return ScreenKit::numbered("Nail-Stamp-%d_Use.png", n); }
// Top pictures depend on the nail shape as well as the item: shape 3 with item 7 gives "3Nail tap
// 7_Use.png".
std::string topImage(int n) {
  return ScreenKit::numbered("%dNail tap %d_Use.png", nailShap_var, n);
}

// Items count from 1 while the colour table starts at 0, so this check has to come before indexing
// with n - 1.
bool validItem(int n) { return n >= 1 && n <= NailArtView_Fingar::kItems; }

// Shows only the part of a screen-sized target under `box` (the target's parent space, whole
// units): elsewhere the mask's picture is what lies under it anyway and the polish is hidden
// by the mask, so drawing the rest would only cost time.
void showOnly(engine::RenderTexture* target, engine::Rect box) {
  const engine::Image& picture = target->getImage();
  const Vec2 origin =
      target->getPosition() - Vec2{float(picture.width) / 2, float(picture.height) / 2};
  // Rounds outward, so a partly covered unit at the edge stays in the shown part.
  const float left = std::floor(box.minX()), bottom = std::floor(box.minY());
  const float right = std::ceil(box.maxX()), top = std::ceil(box.maxY());
  // The texture rectangle counts y from the top. For a 1024 x 768 picture centred at (512, 384)
  // and a box from (200, 300) to (450, 640), it starts at (200, 768 - 640 = 128) and measures 250
  // x 340.
  target->getSprite()->setTextureRect(
      {left - origin.x, float(picture.height) - (top - origin.y), right - left, top - bottom});
  // The sprite is placed relative to the target. In the same example the box's centre (325, 470)
  // becomes (-187, 86), so the smaller piece stays exactly where it was in the whole picture.
  target->getSprite()->setPosition(Vec2{(left + right) / 2, (bottom + top) / 2} -
                                   target->getPosition());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

bool NailArtView_Fingar::init() {
  GoogleAnalytics::sendScreen(kScreenName);
  setKeypadEnabled(true);
  if (!addSettingPanel(kPanelZ)) return false;
  // All four start at 0 on entry, so the closing line has to be earned again on this screen.
  isNailPaint = isTatooApply = isTopApply = isStickerApply = 0;
  static constexpr SoundStep kOpeningLine[] = {{kOpeningDelay, kOpening, kOpeningSeconds}};
  runAction(soundSequence(kOpeningLine));
  scheduleOnce(&NailArtView_Fingar::startOtherVocal, kPromptsReady);
  demoClass::setMultiTouchOn(true);
  setTouchEnabled(true);
  static const Row kBackground{
      &NailArtView_Fingar::background, nullptr, {512, 384}, Scale::Screen, 1};
  ScreenKit::buildNode(*this, kBackground,
                       ScreenKit::numbered("NailArtBg_%d.png", bg_var == 0 ? 1 : bg_var));
  buildFinishButtons();
  // Needs the background built above, because the mask node draws it into its picture.
  buildNailLayer();
  // clang-format off
  static const Row kPanels[] = {
      {&NailArtView_Fingar::sidePanel,     "nailArt_Side Penal.png", {885, 417}, Scale::Screen, 1},
      {&NailArtView_Fingar::itemPanelBack, "NailArtSidePenal.png",   {715, 413}, Scale::Screen, 2},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kPanels);
  buildToolButtons();
  buildItemPanels();
  static const Row kDustbin{
      &NailArtView_Fingar::dustbin, "Common_Dustbin.png", {205, 690}, Scale::Base, 20, {},
      ScreenKit::kKeepAnchor,       ScreenKit::kKeepTag,  0};
  ScreenKit::buildNode(*this, kDustbin);
  hideAllScroll();
  // The polish panel is the one open at the start, so its items are filled already when they slide
  // in.
  showPanel(kPolish);
  slideItemsIn(kPolish);
  scheduleUpdate();
  // Without the canvas or the mask node there is nothing to paint on, so the screen reports
  // failure.
  return polishCanvas && nailMask;
}

void NailArtView_Fingar::buildFinishButtons() {
  // clang-format off
  static const Row kButtons[] = {
      {&NailArtView_Fingar::applyAllMenu,      nullptr,               ScreenKit::local(0, 0), Scale::Unit, 25},
      {&NailArtView_Fingar::applyAllButton,    "Apply all_Button.png", {448, 690},            Scale::Base, 0, &NailArtView_Fingar::applyAllMenu},
      {&NailArtView_Fingar::applySingleMenu,   nullptr,               ScreenKit::local(0, 0), Scale::Unit, 25},
      {&NailArtView_Fingar::applySingleButton, "Right _Button.png",   {556, 690},            Scale::Base, 0, &NailArtView_Fingar::applySingleMenu},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kButtons);
  applyAllButton->setCallback([this](engine::MenuItem*) { applyTexcherAll(); });
  applySingleButton->setCallback([this](engine::MenuItem*) { applyTexcherSingle(); });
}

void NailArtView_Fingar::buildNailLayer() {
  // The visible nail and the mask use the same picture at the same place; if one moves without the
  // other, the hole no longer fits the nail.
  const std::string nailImage = ScreenKit::numbered("bigNail%d.png", nailShap_var);
  // clang-format off
  static const Row kNailLayer[] = {
      {&NailArtView_Fingar::nailLayer, nullptr,              ScreenKit::local(0, 0), Scale::Unit,   1},
      {&NailArtView_Fingar::finger,    "bigFinger.png",      {327, 257},             Scale::Screen, 2, &NailArtView_Fingar::nailLayer},
      {&NailArtView_Fingar::baseNail,  nullptr,              {325, 467},             Scale::Screen, 2, &NailArtView_Fingar::nailLayer},
  };
  // clang-format on
  ScreenKit::buildNode(*this, kNailLayer[0]);
  ScreenKit::buildNode(*this, kNailLayer[1]);
  ScreenKit::buildNode(*this, kNailLayer[2], nailImage);
  maskNail = Sprite::create(nailImage);
  maskNail->setPosition(ScreenKit::design(325, 467));
  ScreenKit::setScreenScale(maskNail.get());
  RefPtr<engine::RenderTexture> canvas =
      engine::RenderTexture::create(int(1024 * POSX()), int(768 * POSY()));
  if (canvas) {
    canvas->setPosition(ScreenKit::design(512, 384));
    // Finger, nail, canvas and mask picture share z 2 and rely on the order in which they are
    // added: polish covers the nail, and the mask picture covers the polish that spills over.
    nailLayer->addChild(canvas, 2);
    polishCanvas = canvas.get();
    showOnly(polishCanvas, baseNail->boundingBox());
  }
  // The mask is drawn into the mask node's picture only; on screen it would erase the nail.
  RefPtr<MaskNode> mask = MaskNode::createMaskForObject(background, finger, maskNail.get());
  if (mask) {
    nailLayer->addChild(mask, 2);
    nailMask = mask.get();
    // The masked picture exists only after this call, so it must come before getMasked() is used.
    nailMask->mask();
    showOnly(nailMask->getMasked(), baseNail->boundingBox());
  }
  // The brush is not part of the node tree. paint() stamps it into the canvas, and its colour at
  // that moment is the colour of the stroke.
  brush = Sprite::create("Main_Brush_9.png");
  brush->setColor(kPolishColors[0]);
  ScreenKit::setScreenScale(brush.get());
  // clang-format off
  static const Row kPictures[] = {
      {&NailArtView_Fingar::stamp,   "Nail-Stamp-1_Use.png", {326, 429}, Scale::Screen, 3, &NailArtView_Fingar::nailLayer, ScreenKit::kKeepAnchor, ScreenKit::kKeepTag, 200, false},
      {&NailArtView_Fingar::nailTop, "1Nail tap 1_Use.png",  {321, 609}, Scale::Screen, 3, &NailArtView_Fingar::nailLayer, ScreenKit::kKeepAnchor, ScreenKit::kKeepTag, 255, false},
  };
  // clang-format on
  ScreenKit::buildNodes(*this, kPictures);
}

void NailArtView_Fingar::buildToolButtons() {
  for (int i = 0; i < kTools; ++i) {
    const int tag = kFirstToolTag + i;
    const std::string image = ScreenKit::numbered("mainButtonThumb%d.png", tag);
    RefPtr<engine::MenuItemImage> item = engine::MenuItemImage::create(
        image, image, [this](engine::MenuItem* pressed) { MainMethods(pressed); });
    item->setTag(tag);
    ScreenKit::setBaseScale(item.get());
    // The four buttons stand at y 593, 478, 363 and 248.
    item->setPosition(ScreenKit::design(877, 593.0f - 115.0f * float(i)));
    RefPtr<MenuTouchDown> menu = MenuTouchDown::create(item);
    menu->setPosition(0, 0);
    addChild(menu, kToolButtonZ);
    mainButtons[i] = item.get();
  }
}

void NailArtView_Fingar::buildItemPanels() {
  for (int tool = 0; tool < kTools; ++tool) {
    RefPtr<engine::ScrollView> panel = engine::ScrollView::create({120 * POSX(), 460 * POSY()});
    // The container is 1150 high in a view of 460, which is what gives the ten items room to
    // scroll.
    panel->setContainerSize({150 * POSX(), 1150 * POSY()});
    panel->setPosition(ScreenKit::design(640, 195));
    addChild(panel, kItemPanelZ);
    itemPanels[tool] = panel.get();
  }
  // The other panels are hidden until their tool button is pressed: their pictures wait.
  fillPanel(kPolish);
}

void NailArtView_Fingar::fillPanel(int tool) {
  // The first item tells whether the panel was filled, so later calls return without adding a
  // second set.
  if (panelItems.at(std::size_t(tool)).front()) return;
  std::vector<std::string> images;
  for (int n = 1; n <= kItems; ++n) {
    images.push_back(ScreenKit::numbered(kToolTable[tool].itemImage, n));
  }
  ScreenKit::preloadPictures(images);
  const ItemMethod method = kToolTable[tool].method;
  for (int n = 1; n <= kItems; ++n) {
    const std::string& image = images[std::size_t(n - 1)];
    RefPtr<engine::MenuItemImage> item = engine::MenuItemImage::create(
        image, image, [this, method](engine::MenuItem* picked) { (this->*method)(picked); });
    item->setTag(n);
    ScreenKit::setBaseScale(item.get());
    item->setPosition(0, 0);
    RefPtr<MenuTouchDown> menu = MenuTouchDown::create(item);
    // Item 1 stands at y 1085 and item 10 at 50, both inside the container. The place belongs to
    // the menu and the item sits at (0, 0) in it, which is the point slideItemsIn() moves it back
    // to.
    menu->setPosition(ScreenKit::design(70, 1200.0f - 115.0f * float(n)));
    itemPanels[tool]->getContainer()->addChild(menu);
    panelItems[tool][n - 1] = item.get();
  }
}

engine::MenuItemImage* NailArtView_Fingar::getPanelItem(int tool, int n) {
  // Items of a panel that was never opened are still null, so the panel is filled before one is
  // handed out.
  fillPanel(tool);
  return panelItems.at(tool).at(n - 1);
}

// ---------------------------------------------------------------------------------------------
// Panels and tool buttons

void NailArtView_Fingar::hideAllScroll() {
  for (engine::ScrollView* panel : itemPanels) panel->setVisible(false);
}

void NailArtView_Fingar::showPanel(int tool) {
  // Filling comes first because slideItemsIn(), called after this, uses each item without a null
  // check.
  fillPanel(tool);
  // Puts the container back to its starting offset, wherever the panel was scrolled to when it was
  // last open.
  itemPanels[tool]->setContentOffset({0, 0});
  itemPanels[tool]->setVisible(true);
}

void NailArtView_Fingar::slideItemsIn(int tool) {
  for (engine::MenuItemImage* item : panelItems[tool]) {
    const float x = item->getPositionX();
    item->setPositionY(kSlideFrom * POSY());
    // Ends a slide that is still running from an earlier press, so two moves do not pull the item
    // in different directions. The new one arrives after 0.5 + 1.0 = 1.5 s.
    item->stopAllActions();
    item->runAction(engine::Sequence::create(engine::DelayTime::create(kSlideDelay),
                                             engine::MoveTo::create(kSlideSeconds, {x, 0.0f})));
  }
}

void NailArtView_Fingar::MainMethods(engine::MenuItem* item) {
  const int tag = item->getTag();
  ScreenKit::pulse(item, kPressScale, kPressSeconds);
  playEffect(kTap);
  hideAllScroll();
  const int tool = tag - kFirstToolTag;
  // The panels are hidden already at this point, so a tag outside the four tools leaves none open.
  if (tool < 0 || tool >= kTools) return;
  // The prompt may be skipped when another is speaking; the panel opens either way.
  NailArtSounds::prompt(this, voiceBusy, voiceReady, kToolTable[tool].prompt,
                        kToolTable[tool].seconds, &NailArtView_Fingar::startVocal);
  showPanel(tool);
  slideItemsIn(tool);
}

// ---------------------------------------------------------------------------------------------
// Items

void NailArtView_Fingar::NailPolishMethods(engine::MenuItem* item) {
  const int n = item->getTag();
  engine::log("tag==%d", n);
  ScreenKit::pulse(item, kPressScale, kPressSeconds);
  playEffect(kTap);
  // Picking a colour does not count as painting: paint() raises that flag once the brush meets the
  // nail.
  random_sparkle();
  // Paint already on the nail keeps its colour.
  if (validItem(n)) brush->setColor(kPolishColors[n - 1]);
}

void NailArtView_Fingar::NailStampMethods(engine::MenuItem* item) {
  // Stamp and top follow the same rules, so each is described by its sprite, its last item, its
  // flag and the function naming its picture, and applyDecoration() does the work for both.
  static const Decoration kStamp{&NailArtView_Fingar::stamp, &NailArtView_Fingar::lastStamp,
                                 &isTatooApply, &stampImage};
  applyDecoration(kStamp, item);
}

void NailArtView_Fingar::NailTopMethods(engine::MenuItem* item) {
  static const Decoration kTop{&NailArtView_Fingar::nailTop, &NailArtView_Fingar::lastTop,
                               &isTopApply, &topImage};
  applyDecoration(kTop, item);
}

void NailArtView_Fingar::applyDecoration(const Decoration& decoration, engine::MenuItem* item) {
  const int n = item->getTag();
  if (!validItem(n)) return;
  ScreenKit::pulse(item, kPressScale, kPressSeconds);
  Sprite* sprite = this->*decoration.sprite;
  int& last = this->*decoration.last;
  // Picking the item that is already on takes it off. Picking 4, then 4, then 6 shows 4, hides it,
  // then shows 6. The completion flag stays raised when an item comes off.
  if (n == last) {
    playEffect(kTap);
    sprite->setVisible(false);
    last = 0;
    return;
  }
  *decoration.completion = 1;
  random_sparkle();
  ScreenKit::showPicture(sprite, decoration.image(n));
  sprite->setVisible(true);
  last = n;
}

void NailArtView_Fingar::NailStickerMethods(engine::MenuItem* item) {
  const int n = item->getTag();
  if (!validItem(n)) return;
  ScreenKit::pulse(item, kPressScale, kPressSeconds);
  random_sparkle();
  isStickerApply = 1;
  RefPtr<ZorGestureSprite> sticker =
      ZorGestureSprite::create(ScreenKit::numbered("Sticker Use_%d.png", n));
  if (!sticker) return;
  // Tags are handed out upwards and not reused after a removal, so a tag names one sticker for the
  // life of the screen.
  sticker->setTag(stickerNextTag++);
  ScreenKit::setBaseScale(sticker.get());
  sticker->setPosition(ScreenKit::design(kStickerPlace.x, kStickerPlace.y));
  nailLayer->addChild(sticker, kStickerZ);
  RefPtr<Sprite> close = Sprite::create("close.png");
  close->setTag(kCloseTag);
  const engine::Size size = sticker->getContentSize();
  // A place in the sticker's own space, at its top right corner, so the button follows when the
  // sticker is moved, turned or scaled.
  close->setPosition(size.width, size.height);
  // Hidden until a tap on the dustbin shows the close buttons.
  close->setVisible(false);
  sticker->addChild(close);
  CountStickers();
}

// ---------------------------------------------------------------------------------------------
// Stickers

std::vector<ZorGestureSprite*> NailArtView_Fingar::stickers() const {
  // Collects the stickers from the nail layer by tag instead of keeping a list that could go
  // stale. A removed sticker leaves a gap in the tags, where the lookup and the cast give null and
  // are skipped.
  std::vector<ZorGestureSprite*> found;
  for (int tag = stickerFirstTag; tag < stickerNextTag; ++tag) {
    if (auto* sticker = dynamic_cast<ZorGestureSprite*>(nailLayer->getChildByTag(tag))) {
      found.push_back(sticker);
    }
  }
  return found;
}

void NailArtView_Fingar::CountStickers() {
  stickerCount = int(stickers().size());
  // The opacity also serves as a switch: touchesEnded() accepts a tap on the dustbin only at 255,
  // that is, while there are stickers.
  dustbin->setOpacity(stickerCount > 0 ? 255 : 0);
}

void NailArtView_Fingar::DestroySticker() {
  playEffect(kTap);
  // -1 means that no close button was hit.
  if (stickerToDestroy == -1) return;
  nailLayer->removeChildByTag(stickerToDestroy);
  CountStickers();
}

void NailArtView_Fingar::forEachCloseButton(void (*act)(engine::Node* close)) {
  for (ZorGestureSprite* sticker : stickers()) {
    if (engine::Node* close = sticker->getChildByTag(kCloseTag)) act(close);
  }
}

// ---------------------------------------------------------------------------------------------
// Touches

void NailArtView_Fingar::touchesBegan(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  stickerToDestroy = -1;
  // Walks a list made before the loop, so removing a sticker inside it does not upset the
  // iteration. Where the close buttons of two stickers overlap, one touch removes both.
  for (ZorGestureSprite* sticker : stickers()) {
    engine::Node* close = sticker->getChildByTag(kCloseTag);
    if (!close || !close->isVisible()) continue;
    // The close button's box is given in its sticker's space, so the touch is converted there
    // before the test.
    const Vec2 inSticker = sticker->convertTouchToNodeSpace(touches.front());
    if (close->boundingBox().containsPoint(inSticker)) {
      stickerToDestroy = sticker->getTag();
      DestroySticker();
    }
  }
}

void NailArtView_Fingar::touchesMoved(const engine::TouchSet& touches) {
  // A sticker being dragged keeps the finger from painting.
  if (CanMoveSticker || !recordTouch(touches)) return;
  const engine::Touch* touch = touches.front();
  // Both points are put in the nail layer's space, the one in which the canvas and the nail's box
  // are given.
  currentTouch = nailLayer->convertToNodeSpace(touch->getLocation());
  previousTouch = nailLayer->convertToNodeSpace(touch->getPreviousLocation());
  paint(currentTouch, previousTouch);
}

void NailArtView_Fingar::paint(Vec2 current, Vec2 previous) {
  const float d = current.distance(previous);
  // Very small moves draw nothing, which also keeps the division by d below away from zero.
  if (d <= 1.0f || !polishCanvas) return;
  const engine::Image& picture = polishCanvas->getImage();
  // The canvas's bottom-left corner in the nail layer.
  const Vec2 origin =
      polishCanvas->getPosition() - Vec2{float(picture.width) / 2, float(picture.height) / 2};
  polishCanvas->begin();
  // Stamps the brush about one unit apart, from the current point back towards the previous one. A
  // move of 5.8 gives five stamps, at 0, 1, 2, 3 and 4 units, so a fast stroke leaves no gaps.
  for (int i = 0; i < int(d); ++i) {
    const Vec2 at = current + (previous - current) * (float(i) / d);
    brush->setPosition(at);
    // Tested while the brush still has its nail layer position; the next step moves it into the
    // canvas's own coordinates for drawing. The boxes are compared, so touching a corner of the
    // nail's box is enough.
    if (baseNail->boundingBox().intersectsRect(brush->boundingBox())) isNailPaint = 1;
    brush->setPosition(at - origin);
    polishCanvas->visitNode(brush.get());
  }
  polishCanvas->end();
}

void NailArtView_Fingar::touchesEnded(const engine::TouchSet& touches) {
  if (!recordTouch(touches)) return;
  if (ScreenKit::hits(dustbin, touchPoint) && dustbin->getOpacity() == 255) {
    playEffect(kTap);
    // Works as a switch: one tap shows the close buttons and the next hides them again.
    forEachCloseButton([](engine::Node* close) { close->setVisible(!close->isVisible()); });
  }
  logTouchEnd(touches);
}

// ---------------------------------------------------------------------------------------------
// Completion and finishing

void NailArtView_Fingar::update(float) {
  if (isNailPaint == 1 && isTatooApply == 1 && isStickerApply == 1 && isTopApply == 1) {
    // Stops the per-frame check, so the closing line plays once.
    unscheduleUpdate();
    playEffect(kCompletion);
  }
}

void NailArtView_Fingar::applyTexcherSingle() {
  // Saves under the finger that was tapped on the hand screen.
  const std::array fingers{whichNail};
  finish(fingers, applySingleMenu);
}

void NailArtView_Fingar::applyTexcherAll() {
  static constexpr std::array kAllFingers{1, 2, 3, 4, 5};
  finish(kAllFingers, applyAllMenu);
}

// Both buttons end here and differ only in the fingers that receive the picture. The pressed menu
// has to be one of the two, since the other is worked out from it.
void NailArtView_Fingar::finish(std::span<const int> fingers, engine::Menu* pressed) {
  stopAllActions();
  audio().stopAllEffects();
  playEffect(kTap);
  // Hidden before the screen is rendered, or the close buttons would be part of the saved picture.
  forEachCloseButton([](engine::Node* close) { close->setVisible(false); });
  RefPtr<engine::RenderTexture> target =
      engine::RenderTexture::create(int(1024 * POSX()), int(768 * POSY()));
  // If the target cannot be made, nothing is saved, but the screen still goes back.
  if (target) {
    // The target's picture is upright already: saved as it is.
    target->begin();
    // Draws the entire screen, panels included. The hand screen cuts the nail out of it later with
    // its own mask.
    target->visitNode(this);
    target->end();
    NailPhotos::save(target->getImage(), fingers);
  }
  Navigation::startActivity(Navigation::kNailArt);
  // A second tap, on either button, does nothing before the scene changes.
  pressed->setEnabled(false);
  (pressed == applyAllMenu ? applySingleMenu : applyAllMenu)->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Sounds

void NailArtView_Fingar::random_sparkle() {
  // With the polish panel open there is no burst over the nail, only the sounds.
  if (!itemPanels[kPolish]->isVisible()) {
    RefPtr<ParticleNode> burst = ScreenKit::makeParticle("eventPartical1.plist");
    burst->setPosition(ScreenKit::design(kParticlePlace.x, kParticlePlace.y));
    addChild(burst, kParticleZ);
    itemParticle = burst.get();
  }
  NailArtSounds::sparkle(this, appreciationBusy, &NailArtView_Fingar::random_apprition1,
                         &NailArtView_Fingar::startAppreciation);
}

void NailArtView_Fingar::random_apprition1() {
  playEffect(NailArtSounds::appreciationLine(NailArtSounds::nextRandom()));
}
