#pragma once

#include <string>

#include "core/BlendFunc.h"
#include "core/Texture2D.h"
#include "scene/Node.h"
#include "scene/SpriteFrame.h"

namespace engine {

// A picture: a texture and the pixel rectangle of it to show. Anchor (0.5, 0.5); content size
// = the rectangle's size. A sprite whose image could not be loaded is an empty placeholder
// (content size 0, draws nothing) so that callers that do not check keep working.
class Sprite : public Node {
 public:
  // Empty sprite without a picture.
  static RefPtr<Sprite> create();
  // The whole picture of an image file, through the texture cache; the placeholder when the file
  // is missing or cannot be decoded (the cache has logged it).
  static RefPtr<Sprite> create(const std::string& imageFile);
  static RefPtr<Sprite> createWithTexture(Texture2D* texture);
  // rect: pixels, x and y from the picture's top-left corner.
  static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect);
  static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
  static RefPtr<Sprite> createWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    return createWithSpriteFrame(frame.get());
  }

  // Swaps the picture but keeps the content size and texture rectangle.
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_.get(); }
  // Shows a frame: its texture, rectangle and size.
  void setDisplayFrame(SpriteFrame* frame);
  // The frame currently shown (null for the placeholder).
  RefPtr<SpriteFrame> displayFrame() const;
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  bool isPlaceholder() const { return !texture_; }

  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Canvas& canvas, const AffineTransform& worldTransform) override;
  // What draw() draws with this world transform: the picture's pixel rectangle and the
  // transform of its quad; false when it draws nothing.
  bool drawnQuad(const AffineTransform& worldTransform, Rect& source,
                 AffineTransform& transform) const;
  std::string className() const override { return "Sprite"; }

 protected:
  Sprite();
  bool initWithFile(const std::string& imageFile);
  bool initWithTexture(Texture2D* texture, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool flipX_ = false;
  bool flipY_ = false;
  BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
