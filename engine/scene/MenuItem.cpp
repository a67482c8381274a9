#include "scene/MenuItem.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
  RefPtr<MenuItem> item(new MenuItem());
  item->setCallback(std::move(callback));
  return item;
}

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may replace itself or remove this item.
  RefPtr<MenuItem> keep(this);
  Callback callback = callback_;
  callback(this);
}

}  // namespace engine
