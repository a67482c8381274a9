#pragma once

#include "core/Ref.h"
#include "render/RenderTexture.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

// Draws two nodes into a window-sized off-screen picture and cuts it with a mask sprite: where
// the mask is opaque the picture becomes transparent, colours elsewhere kept. The picture is made
// by mask() and shown until mask() runs again.
class MaskNode : public engine::Node {
 public:
  // The nodes are drawn where they stand in their own parents; the mask node keeps all three
  // alive. A missing object or mask is logged and skipped when drawing.
  static engine::RefPtr<MaskNode> createMaskForObject(engine::Node* baseNode,
                                                      engine::Node* objectNode,
                                                      engine::Sprite* maskSprite);

  // Renders base, then object, then takes the mask's alpha away (alpha only), on a clear
  // transparent picture.
  void mask();

  engine::RenderTexture* getMasked() const { return masked.get(); }
  engine::Sprite* getMaskSprite() const { return maskSprite.get(); }

  std::string className() const override { return "MaskNode"; }

 private:
  MaskNode() = default;
  bool init(engine::Node* base, engine::Node* object, engine::Sprite* maskImage);

  engine::RefPtr<engine::Node> baseNode;
  engine::RefPtr<engine::Node> objectNode;
  engine::RefPtr<engine::Sprite> maskSprite;
  engine::RefPtr<engine::RenderTexture> masked;
};
