/*
 * Checks how a sprite's size, source rectangle and look follow from its texture, its display frame
 * and an animation. Textures are made in memory and registered with the cache, so no picture files
 * are needed. Drawing is tested by visiting a node with a recording canvas and reading back the
 * calls; only the animation test needs a running scene and the frame clock.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "RecordingCanvas.h"
#include "actions/Animate.h"
#include "platform/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::RecordingCanvas;

class SpriteTest : public EngineTest {
 protected:
  // Registers an opaque white picture of the given size under the name. Tests use a different name
  // for each picture, so that one cannot stand in for another in the cache.
  Texture2D* texture(const std::string& name, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * std::size_t(height), 0xffffffffu);
    return context().textureCache().addImage(name, image);
  }
  // Visits the node alone, with no parent transform, and expects exactly one draw. The count is
  // checked with EXPECT because ASSERT cannot be used in a function that returns a value; the
  // fallback then keeps an empty list from being indexed.
  RecordingCanvas::Call drawOnce(Node& node) {
    RecordingCanvas canvas;
    node.visit(canvas, AffineTransform::identity());
    EXPECT_EQ(canvas.calls().size(), 1u);
    return canvas.calls().empty() ? RecordingCanvas::Call{} : canvas.calls()[0];
  }
};

TEST_F(SpriteTest, MissingImageGivesAnEmptyPlaceholder) {
  RefPtr<Sprite> sprite = Sprite::create("no such picture.png");
  // Even for a missing picture the caller gets a real node, one that has no size and draws
  // nothing.
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->isPlaceholder());
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  RecordingCanvas canvas;
  sprite->visit(canvas, AffineTransform::identity());
  EXPECT_TRUE(canvas.calls().empty());
  EXPECT_TRUE(logContains("no such picture.png"));
}

TEST_F(SpriteTest, TakesTheSizeOfItsPictureWithCentredAnchor) {
  RefPtr<Sprite> sprite = Sprite::createWithTexture(texture("a", 40, 20));
  EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, SetTextureKeepsSizeAndRect) {
  RefPtr<Sprite> sprite = Sprite::createWithTexture(texture("small", 40, 20));
  // Swapping the texture alone must not resize the node: the 100 x 100 picture is still cut to the
  // old 40 x 20 rectangle.
  sprite->setTexture(texture("big", 100, 100));
  EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 20));
  EXPECT_EQ(drawOnce(*sprite).source, Rect(0, 0, 40, 20));
}

TEST_F(SpriteTest, SmallerSwappedTextureDrawsOnlyWhatItHas) {
  RefPtr<Sprite> sprite = Sprite::createWithTexture(texture("big", 100, 100));
  sprite->setTexture(texture("small", 40, 20));
  const auto call = drawOnce(*sprite);
  // The node stays 100 x 100 with its anchor in the middle, so it spans -50 to 50. The 20 high
  // picture sits at y 80 to 100 inside it, which puts its top-left corner at (0 - 50, 100 - 50) =
  // (-50, 50).
  EXPECT_EQ(call.source, Rect(0, 0, 40, 20));
  // Top-left of the picture stays at the top-left of the quad (y 80 from the bottom).
  const Vec2 corner = call.transform.apply({0, 20});
  EXPECT_NEAR(corner.x, -50, 1e-4);
  EXPECT_NEAR(corner.y, 50, 1e-4);
}

TEST_F(SpriteTest, DisplayFrameBringsItsOwnSize) {
  RefPtr<Sprite> sprite = Sprite::createWithTexture(texture("a", 40, 20));
  RefPtr<SpriteFrame> frame = SpriteFrame::create(texture("b", 64, 32), Rect(0, 0, 64, 32));
  // Unlike setTexture, a display frame replaces the content size along with the texture.
  sprite->setDisplayFrame(frame.get());
  EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
  EXPECT_EQ(sprite->getTexture(), frame->getTexture());
}

TEST_F(SpriteTest, DrawCarriesTintOpacityBlendAndFlip) {
  RefPtr<Sprite> sprite = Sprite::createWithTexture(texture("a", 40, 20));
  // With the anchor at the corner the quad spans x 0 to 40, so the flip must send 0 to 40.
  sprite->setAnchorPoint({0, 0});
  sprite->setColor({10, 20, 30});
  sprite->setOpacity(128);
  sprite->setFlipX(true);
  const auto call = drawOnce(*sprite);
  EXPECT_EQ(call.color, (Color4B{10, 20, 30, 128}));
  EXPECT_EQ(call.blend, BlendFunc::alphaPremultiplied());
  const Vec2 left = call.transform.apply({0, 0});  // the picture's left edge lands on the right
  EXPECT_NEAR(left.x, 40, 1e-4);
}

TEST_F(SpriteTest, TintAndOpacityDoNotReachChildren) {
  RefPtr<Sprite> parent = Sprite::createWithTexture(texture("a", 4, 4));
  RefPtr<Sprite> child = Sprite::createWithTexture(texture("b", 4, 4));
  parent->addChild(child);
  parent->setOpacity(10);
  parent->setColor({1, 2, 3});
  RecordingCanvas canvas;
  parent->visit(canvas, AffineTransform::identity());
  // The parent draws before its child, so call 1 is the child, which must keep full white and full
  // opacity.
  ASSERT_EQ(canvas.calls().size(), 2u);
  EXPECT_EQ(canvas.calls()[1].color, (Color4B{255, 255, 255, 255}));
}

TEST_F(SpriteTest, AnimateShowsEachFrameWithItsSize) {
  RefPtr<Scene> scene = Scene::create();
  runScene(scene);
  RefPtr<Sprite> sprite = Sprite::createWithTexture(texture("f0", 10, 10));
  scene->addChild(sprite);
  RefPtr<Animation> animation = Animation::create();
  for (int i = 1; i <= 3; ++i) {
    // The only reference here is a temporary that ends with this statement, so the animation has
    // to hold its own. The widths 10, 20 and 30 tell the frames apart, and the height 5 tells them
    // from the starting picture.
    animation->addSpriteFrame(
        SpriteFrame::create(texture("f" + std::to_string(i), 10 * i, 5), Rect(0, 0, 10.0f * i, 5))
            .get());
  }
  animation->setDelayPerUnit(0.05f);
  sprite->runAction(Animate::create(animation));
  frames(1);
  EXPECT_EQ(sprite->getContentSize(), Size(10, 5));
  // At 60 frames a second each 0.05 s unit lasts 3 frames: frame 1 is in the first unit, frame 4
  // in the second, and frame 9 ends the third.
  frames(3);
  EXPECT_EQ(sprite->getContentSize(), Size(20, 5));
  frames(5);
  EXPECT_EQ(sprite->getContentSize(), Size(30, 5));
  EXPECT_EQ(sprite->numberOfRunningActions(), 0);  // 0.15 s: done, last frame stays
}

TEST_F(SpriteTest, AnimationKeepsTheSlotOfAMissingFrame) {
  RefPtr<Animation> animation = Animation::create();
  animation->addSpriteFrameWithFileName("missing frame.png");
  animation->setDelayPerUnit(0.1f);
  // The lost picture still takes up its 0.1 s, so the timing of an animation does not depend on
  // which files load.
  EXPECT_EQ(animation->getFrames().size(), 1u);
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.1f);
}

}  // namespace
}  // namespace engine
