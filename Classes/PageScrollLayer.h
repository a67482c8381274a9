#pragma once

#include <vector>

#include "core/Geometry.h"
#include "core/Ref.h"
#include "scene/Layer.h"

// A horizontal strip of equally wide pages that its owner moves page by page (arrow buttons);
// it does not follow the finger. Page n (1-based) is fully shown when the strip's x is
// −(n − 1) × pageWidth. The moves do not check bounds: the owner keeps within 1..pageCount.
class PageScrollLayer : public engine::Layer {
 public:
  // Pages side by side, each `widthOffset` design units narrower than the window; `rect` is
  // kept for the owner. The strip slides in from far left over 1.5 s.
  static engine::RefPtr<PageScrollLayer> create(
      const std::vector<engine::RefPtr<engine::Node>>& pages, int widthOffset, engine::Rect rect);

  // Each slides for 0.3 s with a back-out ease; next and previous also move the page counters.
  void moveToNextPage();
  void moveToPreviousPage();
  void moveToPage(int page);
  // Touches of the layer off (true) or on (false); paging works either way.
  void SetTouchOff(bool off);

  int getPageWidth() const { return pageWidth; }
  int getScreenHeight() const { return screenHeight; }
  int getCurrentPage() const { return currentPage; }
  int getPageCount() const { return pageCount; }
  const engine::Rect& getViewRect() const { return viewRect; }
  bool isTouchAllowed() const { return touchAllowed; }
  int getTouchStartX() const { return touchStartX; }

  bool touchBegan(engine::Touch* touch) override;

  std::string className() const override { return "PageScrollLayer"; }

 private:
  PageScrollLayer() = default;
  bool init(const std::vector<engine::RefPtr<engine::Node>>& pages, int widthOffset,
            engine::Rect rect);
  void slideTo(float x);

  int pageWidth = 0;
  int screenHeight = 0;
  int currentPage = 0;
  int pageCount = 0;
  engine::Rect viewRect;
  bool touchAllowed = false;
  int touchStartX = 0;
};
