#pragma once

#include <array>
#include <vector>

#include "CharacterReactions.h"
#include "ItemPanel.h"
#include "Screen.h"
#include "core/Geometry.h"

namespace engine {
class MenuItem;
class ScrollView;
class Sprite;
}  // namespace engine

// The dress-up activity: the full-figure girl left of the centre, wearing the makeup chosen in
// the makeup activity, a column of seven category buttons on the right and an item panel beside
// it. Tapping an item dresses her (the same item again takes it off) and she reacts; once every
// category was used she is ready to meet her friends and the settings panel opens. Choices live
// in the shared outfit variables. The layer is squeezed horizontally by the device's scale ratio.
class dressup_view : public Screen<dressup_view> {
 public:
  enum Category { Hair, HairBand, EarRings, Necklace, Dress, Shoes, Bag };
  static constexpr int kCategoryCount = 7;
  static constexpr int kMaxWorn = 10;

  // Item panels of categories 1..7, and hiding them all.
  void CreateScroll1() { createScroll(Hair); }
  void CreateScroll2() { createScroll(HairBand); }
  void CreateScroll3() { createScroll(EarRings); }
  void CreateScroll4() { createScroll(Necklace); }
  void CreateScroll5() { createScroll(Dress); }
  void CreateScroll6() { createScroll(Shoes); }
  void CreateScroll7() { createScroll(Bag); }
  void hideallscroll();
  // Item methods, called by the item buttons.
  void Menu_Action1(engine::MenuItem* item) { applyItem(Hair, item); }
  void Menu_Action2(engine::MenuItem* item) { applyItem(HairBand, item); }
  void Menu_Action3(engine::MenuItem* item) { applyItem(EarRings, item); }
  void Menu_Action4(engine::MenuItem* item) { applyItem(Necklace, item); }
  void Menu_Action5(engine::MenuItem* item) { applyItem(Dress, item); }
  void Menu_Action6(engine::MenuItem* item) { applyItem(Shoes, item); }
  void Menu_Action7(engine::MenuItem* item) { applyItem(Bag, item); }
  // Hide every worn sprite of category 1..7; tool3 also draws the earrings lower (z 1).
  void tool() { hideWorn(Hair); }
  void tool2() { hideWorn(HairBand); }
  void tool3();
  void tool4() { hideWorn(Necklace); }
  void tool5() { hideWorn(Dress); }
  void tool6() { hideWorn(Shoes); }
  void tool7() { hideWorn(Bag); }
  // Every button its normal picture, button k (1..7) its chosen one.
  void selectedButton(int k);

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
  int getLastApplied(Category c) const { return lastApplied[c]; }
  // Category button 1..7.
  engine::Sprite* getButton(int k) const { return categoryButtons.at(std::size_t(k - 1)); }
  engine::ScrollView* getItemPanel(Category c) const { return itemPanels[c].view(); }
  // Item n (1-based) of a category; null past its count.
  engine::MenuItem* getItem(Category c, int n) const { return itemPanels[c].item(n); }
  // Worn sprite n (1-based) of a category; null past its count.
  engine::Sprite* getWorn(Category c, int n) const;
  // The worn item shown (scale 1) in a category; 0 for none.
  int wornShown(Category c) const;
  engine::Sprite* getBody() const { return body; }
  engine::Sprite* getFace() const { return face; }
  engine::Sprite* getBackground() const { return background; }
  engine::Sprite* getEyeLeft() const { return eyeLeft; }
  engine::Sprite* getEyeRight() const { return eyeRight; }
  // Makeup on the face; null where nothing was chosen (the plain lashes when no lashes were).
  engine::Sprite* getEyeShadow() const { return eyeShadow; }
  engine::Sprite* getLashes() const { return lashes; }
  engine::Sprite* getPlainLashLeft() const { return plainLashLeft; }
  engine::Sprite* getBlusher() const { return blusher; }
  engine::Sprite* getLips() const { return lips; }

  std::string className() const override { return "dressup_view"; }

 private:
  friend class Screen<dressup_view>;
  struct CategoryRow;
  static const CategoryRow kCategories[kCategoryCount];

  dressup_view();
  bool init();
  void buildDecoration();
  void buildCharacter();
  void buildWorn(Category c);
  void createScroll(Category c);
  void openCategory(Category c);
  void applyItem(Category c, engine::MenuItem* item);
  void hideWorn(Category c);
  void showWorn(Category c, int n);
  int visibleCategory() const;

  CharacterReactions reactions;
  std::array<engine::Sprite*, kCategoryCount> categoryButtons{};
  std::array<ItemPanel, kCategoryCount> itemPanels{};
  std::array<std::vector<engine::Sprite*>, kCategoryCount> worn{};
  std::array<int, kCategoryCount> lastApplied{};
  engine::Sprite* background = nullptr;
  engine::Sprite* sidePanel = nullptr;
  // The girl.
  engine::Sprite* body = nullptr;
  engine::Sprite* face = nullptr;
  engine::Sprite* eyeShadow = nullptr;
  engine::Sprite* eyeWhiteLeft = nullptr;
  engine::Sprite* eyeWhiteRight = nullptr;
  engine::Sprite* eyeLeft = nullptr;
  engine::Sprite* eyeRight = nullptr;
  engine::Sprite* eyePartLeft = nullptr;
  engine::Sprite* eyePartRight = nullptr;
  engine::Sprite* lashes = nullptr;
  engine::Sprite* plainLashLeft = nullptr;
  engine::Sprite* plainLashRight = nullptr;
  engine::Sprite* blusher = nullptr;
  engine::Sprite* lips = nullptr;
};
