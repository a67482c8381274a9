#pragma once

#include <array>

#include "CharacterReactions.h"
#include "ItemPanel.h"
#include "Screen.h"
#include "core/Geometry.h"

namespace engine {
class LayerColor;
class MenuItem;
class ScrollView;
class Sprite;
}  // namespace engine

// The makeup activity: the girl in the middle, a strip of eight category pictures along the
// bottom (two per page, with page arrows) and a tall item panel on the right. Tapping an item
// puts it on (the same item again takes it off) and the girl reacts; once every category was
// used she is ready and the settings panel opens. Choices live in the shared outfit variables,
// so she looks the same on the next visit and in dress-up. The layer is squeezed horizontally
// by the device's scale ratio; touches are worked in its own space.
class MakeUp_view : public Screen<MakeUp_view> {
 public:
  enum Category { Hair, Lenses, Lashes, Shadow, Blusher, Lips, EarRings, Necklace };
  static constexpr int kCategoryCount = 8;
  static constexpr int kPageCount = 4;

  // Item methods, called by the item buttons.
  void HairMethod(engine::MenuItem* item);
  void LanceMethod(engine::MenuItem* item);
  void EyeLeshMethod(engine::MenuItem* item);
  void EyeShadowMethod(engine::MenuItem* item);
  void BlusherMethod(engine::MenuItem* item);
  void LipsMethod(engine::MenuItem* item);
  void EarRingMethod(engine::MenuItem* item);
  void NecklessMethod(engine::MenuItem* item);

  void createAllScroll();
  void hideAllScroll();
  void startingtouchenable() { unlockTouches(); }

  // The girl's reactions (timed ones run from the scheduler).
  void DoEyeRotation() { reactions.followFinger(); }
  void StopEyeRotation() { reactions.eyesHome(); }
  void randomEyeExpration() { reactions.glance(); }
  void random_vocal() { reactions.praise(); }
  void random_sparkle() { reactions.sparkle(); }
  void partical() { reactions.react(visibleCategory()); }
  void is_vocal() { reactions.praiseDone(); }
  void is_pop() { reactions.promptDone(); }
  void settingbtnopen();

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  // What the game shows, for tests and the headless runner.
  const CharacterReactions& getReactions() const { return reactions; }
  int getPage() const { return page; }
  int getArmedCategory() const { return categoryArmed ? armedCategory : 0; }
  int getLastApplied(Category c) const { return lastApplied[c]; }
  engine::LayerColor* getCategoryStrip() const { return categoryStrip; }
  // Category picture 1..8.
  engine::Sprite* getThumb(int number) const { return categoryThumbs.at(number - 1); }
  engine::Sprite* getNextButton() const { return nextButton; }
  engine::Sprite* getPrevButton() const { return prevButton; }
  engine::ScrollView* getItemPanel(Category c) const;
  // Item n (1-based) of a category; null past its count.
  engine::MenuItem* getItem(Category c, int n) const;
  int itemCount(Category c) const;
  engine::Sprite* getBackground() const { return background; }
  engine::Sprite* getHair() const { return hair; }
  engine::Sprite* getEyeLeft() const { return eyeLeft; }
  engine::Sprite* getEyeRight() const { return eyeRight; }
  engine::Sprite* getBareLidLeft() const { return bareLidLeft; }
  engine::Sprite* getBareLidRight() const { return bareLidRight; }
  engine::Sprite* getLashes() const { return lashes; }
  engine::Sprite* getEyeShadow() const { return eyeShadow; }
  engine::Sprite* getBlusher() const { return blusher; }
  engine::Sprite* getLips() const { return lips; }
  engine::Sprite* getEarRings() const { return earRings; }
  engine::Sprite* getNecklace() const { return necklace; }

  std::string className() const override { return "MakeUp_view"; }

 private:
  friend class Screen<MakeUp_view>;
  struct CategoryRow;
  struct PageTurn;
  static const CategoryRow kCategories[kCategoryCount];
  static const PageTurn kNextTurns[];
  static const PageTurn kPrevTurns[];

  MakeUp_view();
  bool init();
  void buildDecoration();
  void buildArrows();
  void buildCharacter();
  void buildPanel(Category c);
  void openCategory(Category c);
  void applyItem(Category c, engine::MenuItem* item);
  void putOn(Category c, int n);
  void takeOff(Category c);
  int visibleCategory() const;
  bool turnPage(const PageTurn* turns, std::size_t count, const engine::Sprite* arrow);
  void armCategory();

  CharacterReactions reactions;
  int page = 1;
  engine::LayerColor* categoryStrip = nullptr;
  std::array<engine::LayerColor*, kPageCount> categoryPages{};
  std::array<engine::Sprite*, kCategoryCount> categoryThumbs{};
  engine::Sprite* nextButton = nullptr;
  engine::Sprite* prevButton = nullptr;
  int armedCategory = 0;
  int categoryArmed = 0;
  std::array<ItemPanel, kCategoryCount> itemPanels{};
  std::array<int, kCategoryCount> lastApplied{};
  engine::Sprite* background = nullptr;
  engine::Sprite* bottomPanel = nullptr;
  engine::Sprite* sidePanel = nullptr;
  // The girl.
  engine::Sprite* body = nullptr;
  engine::Sprite* face = nullptr;
  engine::Sprite* eyeWhiteLeft = nullptr;
  engine::Sprite* eyeWhiteRight = nullptr;
  engine::Sprite* eyeLeft = nullptr;
  engine::Sprite* eyeRight = nullptr;
  engine::Sprite* outlineLeft = nullptr;
  engine::Sprite* outlineRight = nullptr;
  engine::Sprite* bareLidLeft = nullptr;
  engine::Sprite* bareLidRight = nullptr;
  engine::Sprite* lashes = nullptr;
  engine::Sprite* hair = nullptr;
  engine::Sprite* eyeShadow = nullptr;
  engine::Sprite* blusher = nullptr;
  engine::Sprite* lips = nullptr;
  engine::Sprite* earRings = nullptr;
  engine::Sprite* necklace = nullptr;
};
