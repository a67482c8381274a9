#pragma once

#include <string>

#include "scene/MenuItem.h"

namespace engine {

// A menu item showing one node (normally a sprite) when idle and another while selected (and an
// optional one while disabled). The item takes the size of its normal image.
class MenuItemSprite : public MenuItem {
 public:
  static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Callback callback = {});
  static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  template <class N>
  void setNormalImage(const RefPtr<N>& image) {
    setNormalImage(static_cast<Node*>(image.get()));
  }
  template <class N>
  void setSelectedImage(const RefPtr<N>& image) {
    setSelectedImage(static_cast<Node*>(image.get()));
  }
  // The same with a sprite of an image file.
  void setNormalImage(const std::string& imageFile);
  void setSelectedImage(const std::string& imageFile);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  std::string className() const override { return "MenuItemSprite"; }

 protected:
  MenuItemSprite() = default;
  bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

 private:
  void replaceImage(Node*& slot, Node* image, int tag);
  void updateImagesVisibility();

  // Children of the item; these are plain pointers into the tree.
  Node* normal_ = nullptr;
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

}  // namespace engine
