#pragma once

#include <array>
#include <string>

#include "NodeTable.h"
#include "Screen.h"
#include "core/Ref.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"

class ParticleNode;

// The first nail art screen: a big hand on a background. Four main buttons switch a column of
// thumbnails between backgrounds, hand colours and nail shapes; the fourth makes markers pulse on
// the nails while it is held. A tap on a nail opens the decoration screen for that finger. Nails
// decorated before show their saved picture, cut to the current nail shape.
class NailArtView : public Screen<NailArtView> {
 public:
  static constexpr int kFingers = 5;
  static constexpr int kBackgrounds = 5;
  static constexpr int kHandColors = 4;
  static constexpr int kShapes = 5;

  // Item methods of the three columns.
  void BgMethods(engine::MenuItem* item);
  void HandColorMethods(engine::MenuItem* item);
  void NailShapMethods(engine::MenuItem* item);
  void hideAllScroll();
  // A new sprite showing `picture` cut to the shape of `mask`, placed where the mask stands;
  // null when it cannot be made (a mask of size 0). Picture and mask keep their places.
  engine::RefPtr<engine::Sprite> maskedSpriteWithSprite(engine::Sprite* picture,
                                                        engine::Sprite* mask, float dx, float dy);
  void random_sparkle();
  void random_apprition1();
  void startVocal() { voiceBusy = false; }
  void startOtherVocal() { voiceReady = true; }
  void startAppreciation() { appreciationBusy = false; }

  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  engine::Sprite* getBackground() const { return background; }
  engine::Sprite* getHand() const { return hand; }
  engine::Sprite* getNail(int finger) const { return nails.at(finger - 1); }
  engine::Sprite* getDecoratedNail(int finger) const { return decoratedNails.at(finger - 1); }
  engine::Sprite* getFingerMark(int finger) const { return fingerMarks.at(finger - 1); }
  engine::Sprite* getMainButton(int n) const { return mainButtons.at(n - 1); }
  // Item n of a column; a column not shown yet gets its items first.
  engine::MenuItemImage* getBackgroundItem(int n) {
    buildColumn(0);
    return backgroundItems.at(n - 1);
  }
  engine::MenuItemImage* getHandColorItem(int n) {
    buildColumn(1);
    return handColorItems.at(n - 1);
  }
  engine::MenuItemImage* getShapeItem(int n) {
    buildColumn(2);
    return shapeItems.at(n - 1);
  }
  ParticleNode* getItemParticle() const { return itemParticle; }
  bool isVoiceBusy() const { return voiceBusy; }
  bool isVoiceReady() const { return voiceReady; }

  std::string className() const override { return "NailArtView"; }

 private:
  friend class Screen<NailArtView>;
  using Row = ScreenKit::NodeRow<NailArtView>;
  NailArtView() = default;
  bool init();
  // The mask's picture is loaded with the hand's when saved nails will be cut with it.
  void buildHand(bool withMask);
  void restoreDecoratedNails();
  void buildColumn(int column);
  void showColumn(int column, bool shown);
  void speak(const char* prompt, float seconds);
  void pressMainButton(int n);
  void openFinger(int finger);
  // The put-on/take-off rule of one column: true when item n goes on, false when it comes off.
  bool toggle(int& last, int n);
  void itemFeedback(engine::MenuItem* item, const char* particle, engine::Vec2 at);
  void showShape(int shape);
  void forgetDecoratedNails();

  engine::Sprite* background = nullptr;
  engine::Sprite* hand = nullptr;
  std::array<engine::Sprite*, kFingers> nails{};
  std::array<engine::Sprite*, kFingers> decoratedNails{};
  std::array<engine::Sprite*, kFingers> fingerMarks{};
  std::array<engine::Sprite*, 4> mainButtons{};
  engine::Sprite* sidePanel = nullptr;
  engine::Sprite* thumbnailPanel = nullptr;
  std::array<engine::MenuItemImage*, kBackgrounds> backgroundItems{};
  std::array<engine::MenuItemImage*, kHandColors> handColorItems{};
  std::array<engine::MenuItemImage*, kShapes> shapeItems{};
  std::array<engine::Menu*, kBackgrounds + kHandColors + kShapes> menus{};
  int lastBackground = 0;
  int lastHandColor = 0;
  int lastShape = 0;
  ParticleNode* itemParticle = nullptr;
  bool voiceBusy = false;
  bool voiceReady = false;
  bool appreciationBusy = false;
};
