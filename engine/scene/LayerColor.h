#pragma once

#include "core/BlendFunc.h"
#include "scene/Layer.h"

namespace engine {

// A layer that fills its content rectangle with its colour and opacity.
class LayerColor : public Layer {
 public:
  // Window-sized.
  static RefPtr<LayerColor> create(Color4B color);
  // width × height design units.
  static RefPtr<LayerColor> create(Color4B color, float width, float height);

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Canvas& canvas, const AffineTransform& worldTransform) override;
  std::string className() const override { return "LayerColor"; }

 protected:
  LayerColor() = default;
  bool initWithColor(Color4B color, float width, float height);

 private:
  BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
