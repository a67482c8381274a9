#pragma once

#include <array>
#include <span>
#include <string>

#include "NodeTable.h"
#include "Screen.h"
#include "core/Ref.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

namespace engine {
class RenderTexture;
}
class MaskNode;
class MenuTouchDown;
class ParticleNode;
class ZorGestureSprite;

// The nail decoration screen: one big finger whose nail is painted with the finger (the polish
// shows only inside the nail's outline), stamped, topped with a nail-art picture and covered
// with stickers that move, scale and turn. The two top buttons save a picture of the screen for
// this finger or for all five and go back to the first nail art screen, which cuts the nail out
// of it.
class NailArtView_Fingar : public Screen<NailArtView_Fingar> {
 public:
  static constexpr int kTools = 4;
  static constexpr int kItems = 10;
  // Tags of the tool buttons; the first one is the polish.
  static constexpr int kFirstToolTag = 5;
  // Tag of a sticker's close button.
  static constexpr int kCloseTag = 50;

  void MainMethods(engine::MenuItem* item);
  void NailPolishMethods(engine::MenuItem* item);
  void NailStampMethods(engine::MenuItem* item);
  void NailTopMethods(engine::MenuItem* item);
  void NailStickerMethods(engine::MenuItem* item);
  void applyTexcherSingle();
  void applyTexcherAll();
  void CountStickers();
  void DestroySticker();
  void hideAllScroll();
  void random_sparkle();
  void random_apprition1();
  void startVocal() { voiceBusy = false; }
  void startOtherVocal() { voiceReady = true; }
  void startAppreciation() { appreciationBusy = false; }

  void update(float dt) override;
  void touchesBegan(const engine::TouchSet& touches) override;
  void touchesMoved(const engine::TouchSet& touches) override;
  void touchesEnded(const engine::TouchSet& touches) override;

  engine::Sprite* getBackground() const { return background; }
  engine::Layer* getNailLayer() const { return nailLayer; }
  engine::Sprite* getFinger() const { return finger; }
  engine::Sprite* getBaseNail() const { return baseNail; }
  engine::Sprite* getMaskNail() const { return maskNail.get(); }
  engine::Sprite* getBrush() const { return brush.get(); }
  engine::RenderTexture* getPolishCanvas() const { return polishCanvas; }
  MaskNode* getNailMask() const { return nailMask; }
  engine::Sprite* getStamp() const { return stamp; }
  engine::Sprite* getNailTop() const { return nailTop; }
  engine::Sprite* getDustbin() const { return dustbin; }
  engine::MenuItemImage* getApplyAllButton() const { return applyAllButton; }
  engine::MenuItemImage* getApplySingleButton() const { return applySingleButton; }
  engine::MenuItemImage* getMainButton(int tag) const {
    return mainButtons.at(tag - kFirstToolTag);
  }
  engine::ScrollView* getItemPanel(int tool) const { return itemPanels.at(tool); }
  // Item n of a tool's panel; a panel not shown yet gets its items first.
  engine::MenuItemImage* getPanelItem(int tool, int n);
  // The stickers still on the nail, in tag order.
  std::vector<ZorGestureSprite*> stickers() const;
  int getStickerCount() const { return stickerCount; }
  ParticleNode* getItemParticle() const { return itemParticle; }
  bool isVoiceReady() const { return voiceReady; }

  std::string className() const override { return "NailArtView_Fingar"; }

 private:
  friend class Screen<NailArtView_Fingar>;
  using Row = ScreenKit::NodeRow<NailArtView_Fingar>;
  using ItemMethod = void (NailArtView_Fingar::*)(engine::MenuItem*);
  // A picture put on and taken off by its items: the sprite, the last item, the completion flag
  // and the picture's name for item n.
  struct Decoration {
    engine::Sprite* NailArtView_Fingar::*sprite;
    int NailArtView_Fingar::*last;
    int* completion;
    std::string (*image)(int n);
  };

  NailArtView_Fingar() = default;
  bool init();
  void buildNailLayer();
  void buildFinishButtons();
  void buildToolButtons();
  void buildItemPanels();
  void fillPanel(int tool);
  void showPanel(int tool);
  void slideItemsIn(int tool);
  void paint(engine::Vec2 from, engine::Vec2 to);
  void applyDecoration(const Decoration& decoration, engine::MenuItem* item);
  void finish(std::span<const int> fingers, engine::Menu* pressed);
  void forEachCloseButton(void (*act)(engine::Node* close));
  engine::Node* stickerCloseHit(engine::Touch* touch);

  engine::Sprite* background = nullptr;
  engine::Menu* applyAllMenu = nullptr;
  engine::Menu* applySingleMenu = nullptr;
  engine::MenuItemImage* applyAllButton = nullptr;
  engine::MenuItemImage* applySingleButton = nullptr;
  engine::Layer* nailLayer = nullptr;
  engine::Sprite* finger = nullptr;
  engine::Sprite* baseNail = nullptr;
  // The cut-out shape of the mask node, drawn only when the mask is made.
  engine::RefPtr<engine::Sprite> maskNail;
  engine::RenderTexture* polishCanvas = nullptr;
  MaskNode* nailMask = nullptr;
  // Stamped into the canvas, never drawn on the screen itself.
  engine::RefPtr<engine::Sprite> brush;
  engine::Sprite* stamp = nullptr;
  engine::Sprite* nailTop = nullptr;
  engine::Sprite* sidePanel = nullptr;
  engine::Sprite* itemPanelBack = nullptr;
  engine::Sprite* dustbin = nullptr;
  std::array<engine::MenuItemImage*, kTools> mainButtons{};
  std::array<engine::ScrollView*, kTools> itemPanels{};
  std::array<std::array<engine::MenuItemImage*, kItems>, kTools> panelItems{};
  int lastStamp = 0;
  int lastTop = 0;
  int stickerFirstTag = 0;
  int stickerNextTag = 0;
  int stickerCount = 0;
  int stickerToDestroy = -1;
  // Layer space: the same as GL coordinates while the scene is not scaled.
  engine::Vec2 currentTouch;
  engine::Vec2 previousTouch;
  ParticleNode* itemParticle = nullptr;
  bool voiceBusy = false;
  bool voiceReady = false;
  bool appreciationBusy = false;
};
