/*
 * Fills the layer's rectangle with one colour, kept in the node's own colour, opacity and size so
 * that later changes to those show in the next draw.
 */
#include "scene/LayerColor.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
  RefPtr<LayerColor> layer(new LayerColor());
  // The Layer constructor has already taken the window size.
  const Size window = layer->getContentSize();
  layer->initWithColor(color, window.width, window.height);
  return layer;
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  RefPtr<LayerColor> layer(new LayerColor());
  layer->initWithColor(color, width, height);
  return layer;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
  setColor({color.r, color.g, color.b});
  // Alpha is stored apart from the colour: {255, 0, 0, 128} becomes red with opacity 128, and draw
  // joins them again.
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void LayerColor::draw(Canvas& canvas, const AffineTransform& worldTransform) {
  const Color3B& c = getColor();
  canvas.fillRect(getContentSize(), worldTransform, {c.r, c.g, c.b, getOpacity()}, blend_);
}

}  // namespace engine
