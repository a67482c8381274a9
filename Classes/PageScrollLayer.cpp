/*
 * Shows one of several side-by-side pages by moving the layer that holds them. init places the
 * pages and starts the entry slide; the three move methods compute the strip's new x and hand it
 * to slideTo. Next and previous also change pageno and Which_Page, which live outside the class.
 */
#include "PageScrollLayer.h"

#include "GameState.h"
#include "actions/ActionEase.h"
#include "actions/MoveTo.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace {

constexpr float kEntryX = -4000.0f;  // design units, far left
constexpr float kEntrySeconds = 1.5f;
constexpr float kPageSeconds = 0.3f;

}  // namespace

engine::RefPtr<PageScrollLayer> PageScrollLayer::create(
    const std::vector<engine::RefPtr<engine::Node>>& pages, int widthOffset, engine::Rect rect) {
  engine::RefPtr<PageScrollLayer> layer(new PageScrollLayer());
  if (!layer->init(pages, widthOffset, rect)) return nullptr;
  return layer;
}

bool PageScrollLayer::init(const std::vector<engine::RefPtr<engine::Node>>& pages, int widthOffset,
                           engine::Rect rect) {
  const engine::Size window = engine::EngineContext::current()->director().getWinSize();
  // With a window 1024 wide and an offset of 100 a page is 924 wide, so the third page sits at x
  // 1848.
  pageWidth = static_cast<int>(window.width - static_cast<float>(widthOffset));
  screenHeight = static_cast<int>(window.height);
  currentPage = 1;
  pageCount = static_cast<int>(pages.size());
  viewRect = rect;
  touchAllowed = true;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(0);
  setSwallowsTouches(false);
  setTouchEnabled(true);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // A null page is skipped but keeps its slot and still counts in pageCount.
    if (!pages[i]) continue;
    pages[i]->setAnchorPoint({0.0f, 0.0f});
    pages[i]->setPosition(static_cast<float>(i) * static_cast<float>(pageWidth), 0.0f);
    addChild(pages[i]);
  }
  setPosition(kEntryX * POSX(), 0.0f);
  runAction(engine::MoveTo::create(kEntrySeconds, {0.0f, 0.0f}));
  return true;
}

void PageScrollLayer::slideTo(float x) {
  // A new slide replaces one still running (also the entry), so the strip ends on its page.
  stopAllActions();
  runAction(engine::EaseBackOut::create(engine::MoveTo::create(kPageSeconds, {x, 0.0f})));
}

void PageScrollLayer::moveToNextPage() {
  // Uses the old currentPage, so the increment must follow: going from page 2 to 3 with width 924
  // gives -1848.
  slideTo(static_cast<float>(-currentPage * pageWidth));
  ++pageno;
  ++Which_Page;
  ++currentPage;
}

void PageScrollLayer::moveToPreviousPage() {
  // Going from page 3 back to 2 with width 924 gives (2 - 3) * 924 = -924.
  slideTo(static_cast<float>((2 - currentPage) * pageWidth));
  --pageno;
  --Which_Page;
  --currentPage;
}

void PageScrollLayer::moveToPage(int page) {
  slideTo(static_cast<float>((1 - page) * pageWidth));
  currentPage = page;
}

void PageScrollLayer::SetTouchOff(bool off) {
  setTouchEnabled(!off);
  touchAllowed = !off;
}

bool PageScrollLayer::touchBegan(engine::Touch* touch) {
  const engine::Node* parent = getParent();
  // The layer itself moves, so the point is taken in the parent's space, which the slide does not
  // shift.
  const engine::Vec2 point = parent ? parent->convertTouchToNodeSpace(touch) : touch->getLocation();
  touchStartX = static_cast<int>(point.x);
  return true;
}
