/*
 * Draws a base node and an object node into a texture of the window's size, then cuts the mask
 * sprite's shape out of both. The texture is a child of the node and is what appears on screen.
 * Building the node draws nothing into it: that takes a call of mask(), repeated whenever the
 * sources change.
 */
#include "MaskNode.h"

#include "core/Log.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

engine::RefPtr<MaskNode> MaskNode::createMaskForObject(engine::Node* baseNode,
                                                       engine::Node* objectNode,
                                                       engine::Sprite* maskSprite) {
  engine::RefPtr<MaskNode> node(new MaskNode());
  if (!node->init(baseNode, objectNode, maskSprite)) return nullptr;
  return node;
}

bool MaskNode::init(engine::Node* base, engine::Node* object, engine::Sprite* maskImage) {
  // A missing object or mask is only logged; mask() skips it.
  if (!object) engine::log("Invalid sprite for object");
  if (!maskImage) engine::log("Invalid sprite for mask");
  baseNode = base;
  objectNode = object;
  maskSprite = maskImage;
  // Drawing the mask only takes away from what is below it.
  if (maskSprite) maskSprite->setBlendFunc({engine::gl::ZERO, engine::gl::ONE_MINUS_SRC_ALPHA});
  engine::EngineContext* context = engine::EngineContext::current();
  if (!context) return false;
  const engine::Size window = context->director().getWinSize();
  masked = engine::RenderTexture::create(int(window.width), int(window.height));
  if (!masked) return false;
  masked->setPosition(window.width / 2.0f, window.height / 2.0f);
  masked->getSprite()->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
  addChild(masked);
  return true;
}

void MaskNode::mask() {
  // Starts from full transparency, so nothing of an earlier call remains.
  masked->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
  if (baseNode) masked->visitNode(baseNode.get());
  if (objectNode) masked->visitNode(objectNode.get());
  if (maskSprite) {
    // With the blend set in init, a mask alpha of 0.25 leaves 75 % of the alpha below it, and 1
    // leaves none. It must therefore be drawn last.
    masked->canvas()->setAlphaOnly(true);
    masked->visitNode(maskSprite.get());
    masked->canvas()->setAlphaOnly(false);
  }
  masked->end();
}
