#pragma once

#include <string>

#include "scene/MenuItemSprite.h"

namespace engine {

// A menu item built from image files: the normal picture and the one shown while pressed.
class MenuItemImage : public MenuItemSprite {
 public:
  static RefPtr<MenuItemImage> create(const std::string& normalImage,
                                      const std::string& selectedImage, Callback callback = {});
  static RefPtr<MenuItemImage> create(const std::string& normalImage,
                                      const std::string& selectedImage,
                                      const std::string& disabledImage, Callback callback);

  std::string className() const override { return "MenuItemImage"; }

 protected:
  MenuItemImage() = default;
};

}  // namespace engine
