/*
 * Keeps up to three child nodes, one per button state, and toggles their visibility so the right
 * one shows. Each image setter goes through replaceImage, which swaps the child and then refreshes
 * visibility. Changes to the selected or enabled flag update the base class first, because the
 * refresh reads those flags back.
 */
#include "scene/MenuItemSprite.h"

#include "scene/Sprite.h"

namespace engine {

namespace {
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisabledTag = 0x3;
}  // namespace

RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                              Callback callback) {
  RefPtr<MenuItemSprite> item(new MenuItemSprite());
  item->initWithImages(normal, selected, disabled, std::move(callback));
  return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled,
                                    Callback callback) {
  setCallback(std::move(callback));
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
  if (slot == image) return;
  // Detaching the image from its old parent may release the last other reference, so it is held
  // until addChild has taken its own.
  RefPtr<Node> keep(image);
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    // addChild refuses a node that already has a parent. Detaching without cleanup keeps the
    // image's actions and callbacks.
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    // With a zero anchor and position, the image's origin corner sits on the item's own origin.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image, 0, tag);
  }
  updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image, kNormalTag);
  // The touch area derives from this size, so an item without a normal image falls back to a
  // default Size.
  setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image, kSelectedTag); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledTag); }

void MenuItemSprite::setNormalImage(const std::string& imageFile) {
  setNormalImage(Sprite::create(imageFile));
}

void MenuItemSprite::setSelectedImage(const std::string& imageFile) {
  setSelectedImage(Sprite::create(imageFile));
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
  // Exactly one image shows: disabled, selected or normal, falling back to normal.
  Node* shown = normal_;
  // A disabled item without a disabled image shows the normal one, even if it is still flagged as
  // selected.
  if (!isEnabled() && disabled_) {
    shown = disabled_;
  } else if (isEnabled() && isSelected() && selected_) {
    shown = selected_;
  }
  for (Node* image : {normal_, selected_, disabled_}) {
    if (image) image->setVisible(image == shown);
  }
}

}  // namespace engine
