#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Ref.h"
#include "core/Texture2D.h"

namespace engine {

// A picture for a sprite: a texture and the pixel rectangle of it to show (x, y from the
// texture's top-left corner). The frame holds the texture.
class SpriteFrame : public Ref {
 public:
  static RefPtr<SpriteFrame> create(Texture2D* texture, const Rect& rect);
  // The whole picture of an image file, through the texture cache; null (after the cache's
  // log line) when the file is missing or cannot be decoded.
  static RefPtr<SpriteFrame> create(const std::string& imageFile);

  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  // Size the frame gives a sprite that shows it (design units).
  Size getOriginalSize() const { return rect_.size; }

 private:
  SpriteFrame() = default;

  RefPtr<Texture2D> texture_;
  Rect rect_;
};

}  // namespace engine
