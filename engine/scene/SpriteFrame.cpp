/*
 * Builds picture frames from a texture or an image file, returning null instead of a frame without
 * a texture.
 */
#include "scene/SpriteFrame.h"

#include "platform/TextureCache.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(Texture2D* texture, const Rect& rect) {
  if (!texture) return nullptr;
  RefPtr<SpriteFrame> frame(new SpriteFrame());
  frame->texture_ = texture;
  frame->rect_ = rect;
  return frame;
}

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& imageFile) {
  EngineContext* context = EngineContext::current();
  // Images load through the current context's texture cache, so without a context there is nothing
  // to load them with.
  if (!context) return nullptr;
  Texture2D* texture = context->textureCache().addImage(imageFile);
  if (!texture) return nullptr;
  return create(texture, Rect({0, 0}, texture->contentSize()));
}

}  // namespace engine
