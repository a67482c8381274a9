/*
 * Draws a rectangle of a texture as a quad with tint, opacity and blend. The factories and init
 * methods lead to initWithTexture(), which stores the texture and sets rect_ together with the
 * content size. drawnQuad() then works out, without drawing, which texels are shown and where, so
 * draw() and other callers share one answer. A sprite without a texture is valid and draws
 * nothing.
 */
#include "scene/Sprite.h"

#include <algorithm>

#include "platform/TextureCache.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
  RefPtr<Sprite> sprite(new Sprite());
  // The result is not checked: if loading fails the caller still gets a sprite, without a texture,
  // rather than null.
  sprite->initWithFile(imageFile);
  return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
  RefPtr<Sprite> sprite(new Sprite());
  if (texture) sprite->initWithTexture(texture, Rect({0, 0}, texture->contentSize()));
  return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  RefPtr<Sprite> sprite(new Sprite());
  sprite->initWithTexture(texture, rect);
  return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  RefPtr<Sprite> sprite(new Sprite());
  sprite->initWithSpriteFrame(frame);
  return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

bool Sprite::initWithFile(const std::string& imageFile) {
  EngineContext* context = EngineContext::current();
  Texture2D* texture = context ? context->textureCache().addImage(imageFile) : nullptr;
  if (!texture) return false;
  return initWithTexture(texture, Rect({0, 0}, texture->contentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) return false;
  texture_ = texture;
  setTextureRect(rect);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  return initWithTexture(frame->getTexture(), frame->getRect());
}

// Keeps the rectangle and content size, so the new picture is shown through the old rectangle;
// drawnQuad() trims whatever falls outside it.
void Sprite::setTexture(Texture2D* texture) { texture_ = texture; }

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) return;
  texture_ = frame->getTexture();
  setTextureRect(frame->getRect());
}

RefPtr<SpriteFrame> Sprite::displayFrame() const {
  return SpriteFrame::create(texture_.get(), rect_);
}

void Sprite::setTextureRect(const Rect& rect) {
  // The content size follows the rectangle, so anchor and layout match the part shown.
  rect_ = rect;
  setContentSize(rect.size);
}

bool Sprite::drawnQuad(const AffineTransform& worldTransform, Rect& source,
                       AffineTransform& transform) const {
  // On false the output parameters may be unset, so callers must test the result before using
  // them.
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
  const Image& image = texture_->image();
  if (image.empty()) return false;
  // Only the part of the rectangle inside the picture is drawn (a swapped-in texture may be
  // smaller than the rectangle kept from the old one); it stays where it was in the quad.
  const float left = std::max(rect_.minX(), 0.0f);
  const float top = std::max(rect_.minY(), 0.0f);
  const float right = std::min(rect_.maxX(), float(image.width));
  const float bottom = std::min(rect_.maxY(), float(image.height));
  if (right <= left || bottom <= top) return false;
  source = Rect(left, top, right - left, bottom - top);

  transform = worldTransform;
  if (flipX_ || flipY_) {
    // Mirrors within the quad: scaling by -1 and then shifting by the width sends x = 10 in a 40
    // wide sprite to 30. The factors stand to the right of the world transform, so they act on
    // local points first.
    transform = transform *
                AffineTransform::translation(flipX_ ? rect_.size.width : 0.0f,
                                             flipY_ ? rect_.size.height : 0.0f) *
                AffineTransform::scaling(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
  }
  // Texture y runs down and node y runs up, so the vertical shift is what was cut off at the
  // bottom: a rectangle 100 high over a picture 80 high moves up by 20. Applied inside the flip,
  // the shift is mirrored with the picture.
  transform = transform * AffineTransform::translation(left - rect_.minX(), rect_.maxY() - bottom);
  return true;
}

void Sprite::draw(Canvas& canvas, const AffineTransform& worldTransform) {
  Rect source;
  AffineTransform transform;
  if (!drawnQuad(worldTransform, source, transform)) return;
  const Color3B& tint = getColor();
  canvas.drawImage(texture_->image(), source, transform, {tint.r, tint.g, tint.b, getOpacity()},
                   blend_);
}

}  // namespace engine
