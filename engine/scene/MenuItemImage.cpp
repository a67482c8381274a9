/*
 * Builds image-file menu items by making one sprite per file name and handing them to the
 * inherited sprite-item setup.
 */
#include "scene/MenuItemImage.h"

#include "scene/Sprite.h"

namespace engine {

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage,
                                            const std::string& selectedImage, Callback callback) {
  RefPtr<MenuItemImage> item(new MenuItemImage());
  // The temporary sprite pointers last until this whole statement ends, by which time the item
  // owns the sprites as children. The null leaves the disabled slot empty.
  item->initWithImages(Sprite::create(normalImage).get(), Sprite::create(selectedImage).get(),
                       nullptr, std::move(callback));
  return item;
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage,
                                            const std::string& selectedImage,
                                            const std::string& disabledImage, Callback callback) {
  RefPtr<MenuItemImage> item(new MenuItemImage());
  item->initWithImages(Sprite::create(normalImage).get(), Sprite::create(selectedImage).get(),
                       Sprite::create(disabledImage).get(), std::move(callback));
  return item;
}

}  // namespace engine
