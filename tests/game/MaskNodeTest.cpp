/*
 * Checks how a base, an object on top of it and a mask are composed into one window-sized picture.
 * The fixture makes flat coloured squares of known size, so a few sampled pixels tell which of the
 * three took effect. Creating the node only prepares it; mask() does the drawing, and the picture
 * stays as it was until mask() runs again.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "MaskNode.h"
#include "platform/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

using engine::Image;
using engine::RefPtr;
using engine::Vec2;

constexpr std::uint32_t kRed = Image::argb(255, 255, 0, 0);
constexpr std::uint32_t kBlue = Image::argb(255, 0, 0, 255);

// Base and object share the centre (200, 200): the base covers 150 to 250 on both axes, the object
// 180 to 220.
class MaskNodeTest : public engine::testing::EngineTest {
 protected:
  MaskNodeTest() {
    auto scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->addChild(layer);
    runScene(scene);
    base = solid("base", 100, kRed, {200.0f, 200.0f});
    object = solid("object", 40, kBlue, {200.0f, 200.0f});
  }

  // A square sprite of one premultiplied colour, added to the layer.
  engine::Sprite* solid(const std::string& key, int side, std::uint32_t argb, Vec2 at) {
    Image image;
    image.width = image.height = side;
    // The count is widened before multiplying, so it is computed as size_t and not as int.
    image.pixels.assign(std::size_t(side) * side, argb);
    auto sprite =
        engine::Sprite::createWithTexture(context().textureCache().addImage(key, std::move(image)));
    sprite->setPosition(at);
    layer->addChild(sprite);
    // The layer keeps the sprite alive, so the raw pointer is good only as long as the sprite
    // stays its child.
    return sprite.get();
  }

  // A 60 × 60 mask of one alpha centred on the base, not in the scene.
  RefPtr<engine::Sprite> maskOf(std::uint8_t alpha) {
    Image image;
    image.width = image.height = 60;
    // Colours are premultiplied, so white at this alpha has all four channels equal to it. The
    // mask covers 170 to 230 and its key carries the alpha, keeping the masks apart in the cache.
    image.pixels.assign(60 * 60, Image::argb(alpha, alpha, alpha, alpha));
    auto sprite = engine::Sprite::createWithTexture(
        context().textureCache().addImage("mask" + std::to_string(alpha), std::move(image)));
    sprite->setPosition(200.0f, 200.0f);
    return sprite;
  }

  // Pixel of the composed picture under the design point.
  static std::uint32_t at(const MaskNode& node, Vec2 p) {
    const Image& image = node.getMasked()->getImage();
    // Image rows run from the top while design y runs from the bottom, hence the flip: y = 200.5
    // in a picture 768 high is row 567.
    return image.at(int(p.x), image.height - 1 - int(p.y));
  }

  RefPtr<engine::Layer> layer;
  engine::Sprite* base = nullptr;
  engine::Sprite* object = nullptr;
};

TEST_F(MaskNodeTest, ComposesAWindowSizedPictureCutByTheMask) {
  struct Case {
    std::uint8_t maskAlpha;
    std::uint32_t centre, inMaskOnBase;
  };
  // The mask removes what it covers: 0 leaves the picture whole, 255 clears it, and 128 leaves 255
  // - 128 = 127 in alpha and colour alike.
  const Case cases[] = {
      {0, kBlue, kRed},
      {255, 0, 0},
      // Half the alpha, the straight colour kept.
      {128, Image::argb(127, 0, 0, 127), Image::argb(127, 127, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.maskAlpha));
    auto mask = maskOf(c.maskAlpha);
    auto node = MaskNode::createMaskForObject(base, object, mask.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getMasked()->getImage().width, 1024);
    EXPECT_EQ(node->getMasked()->getImage().height, 768);
    EXPECT_EQ(node->getMasked()->getPosition(), (Vec2{512.0f, 384.0f}));
    // Creation sets this on the mask itself. It adds none of the mask's colour and keeps 1 - alpha
    // of what is already drawn.
    EXPECT_EQ(mask->getBlendFunc(),
              (engine::BlendFunc{engine::gl::ZERO, engine::gl::ONE_MINUS_SRC_ALPHA}));
    node->mask();
    EXPECT_EQ(at(*node, {200.5f, 200.5f}), c.centre);
    // x = 175.5 lies inside the mask but left of the object, so it shows the base being cut.
    EXPECT_EQ(at(*node, {175.5f, 200.5f}), c.inMaskOnBase);
    EXPECT_EQ(at(*node, {155.5f, 200.5f}), kRed);  // base outside the mask
    EXPECT_EQ(at(*node, {100.5f, 200.5f}), 0u);    // nothing drawn there
  }
}

TEST_F(MaskNodeTest, ShowsWhatTheLastMaskCallSaw) {
  auto mask = maskOf(0);
  auto node = MaskNode::createMaskForObject(base, object, mask.get());
  layer->addChild(node);
  // Still clear, because no mask() call has drawn anything yet.
  EXPECT_EQ(at(*node, {200.5f, 200.5f}), 0u);
  node->mask();
  // Hiding the object does not touch the finished picture; the base shows through only after the
  // next mask() call.
  object->setVisible(false);
  EXPECT_EQ(at(*node, {200.5f, 200.5f}), kBlue);
  node->mask();
  EXPECT_EQ(at(*node, {200.5f, 200.5f}), kRed);
}

TEST_F(MaskNodeTest, MissingNodesAreLoggedAndSkipped) {
  // A missing part does not make creation fail: it is logged, and mask() composes whatever is
  // there, here the uncut base.
  auto node = MaskNode::createMaskForObject(base, nullptr, nullptr);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(logContains("Invalid sprite for object"));
  EXPECT_TRUE(logContains("Invalid sprite for mask"));
  node->mask();
  EXPECT_EQ(at(*node, {200.5f, 200.5f}), kRed);
  auto none = MaskNode::createMaskForObject(nullptr, nullptr, nullptr);
  ASSERT_NE(none, nullptr);
  none->mask();
  EXPECT_EQ(at(*none, {200.5f, 200.5f}), 0u);
}

}  // namespace
