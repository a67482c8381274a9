/*
 * Checks when layers receive touches and back keys, in which coordinates, and what a colour layer
 * draws. A counting layer is put on the fixture's running scene, and taps or keys are sent through
 * the engine. Touch and key settings may be made before the layer joins the scene, but they take
 * effect only while it is there. Some handlers change the layers during delivery, which must not
 * upset the rest of it.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "RecordingCanvas.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "scene/Layer.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

// A one-by-one layer that counts touches and back keys, and can switch itself off mid-touch.
class TouchLayer : public Layer {
 public:
  static RefPtr<TouchLayer> create() { return RefPtr<TouchLayer>(new TouchLayer()); }
  bool touchBegan(Touch* touch) override {
    lastLocation = convertTouchToNodeSpace(touch);
    ++began;
    // Happens in the middle of the touch, after it has been counted and before it is claimed.
    if (offInBegan) setTouchEnabled(false);
    return true;
  }
  void touchEnded(Touch*) override { ++ended; }
  void touchesBegan(const TouchSet&) override { ++allBegan; }
  void keyBackClicked() override {
    ++backs;
    if (onBack) onBack();
  }
  int began = 0, ended = 0, allBegan = 0, backs = 0;
  bool offInBegan = false;
  Vec2 lastLocation;
  std::function<void()> onBack;
};

class LayerTest : public EngineTest {
 protected:
  LayerTest() {
    scene = Scene::create();
    runScene(scene);
  }
  RefPtr<Scene> scene;
};

TEST_F(LayerTest, ReceivesTouchesOnlyWhileRunningAndEnabled) {
  RefPtr<TouchLayer> layer = TouchLayer::create();
  layer->setTouchMode(Layer::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  // Enabled but not yet on the scene, so nothing may arrive.
  tap({100, 100});
  EXPECT_EQ(layer->began, 0);
  scene->addChild(layer);
  tap({100, 100});
  EXPECT_EQ(layer->began, 1);
  EXPECT_EQ(layer->ended, 1);
  layer->setTouchEnabled(false);
  tap({100, 100});
  EXPECT_EQ(layer->began, 1);
  layer->setTouchEnabled(true);
  // Touch is still switched on here, so leaving the scene alone must end the registration.
  layer->removeFromParent();
  tap({100, 100});
  EXPECT_EQ(layer->began, 1);
  EXPECT_FALSE(context().touchDispatcher().isRegistered(layer.get()));
}

TEST_F(LayerTest, AllAtOnceByDefault) {
  RefPtr<TouchLayer> layer = TouchLayer::create();
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  tap({1, 1});
  EXPECT_EQ(layer->allBegan, 1);
  // Without a touch mode the layer gets whole sets of touches through touchesBegan, and touchBegan
  // stays unused.
  EXPECT_EQ(layer->began, 0);
}

TEST_F(LayerTest, MaySwitchItselfOffInsideItsHandler) {
  RefPtr<TouchLayer> layer = TouchLayer::create();
  layer->setTouchMode(Layer::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  layer->offInBegan = true;
  scene->addChild(layer);
  tap({1, 1});
  tap({1, 1});
  EXPECT_EQ(layer->began, 1);
  // The layer went off during its first touch, so it hears neither that finger lifting nor the
  // second tap.
  EXPECT_EQ(layer->ended, 0);
}

TEST_F(LayerTest, TouchArrivesInLayerSpaceAfterScaling) {
  RefPtr<TouchLayer> layer = TouchLayer::create();
  layer->setTouchMode(Layer::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  layer->setScaleX(0.5f);  // squeezed about its centre: x 256..768 on screen
  scene->addChild(layer);
  tap({256, 300});
  // The squeezed layer starts at x 256, so the point maps to (256 - 256) / 0.5 = 0. The height is
  // not scaled, so y stays 300.
  EXPECT_NEAR(layer->lastLocation.x, 0, 1e-3);
  EXPECT_NEAR(layer->lastLocation.y, 300, 1e-3);
}

TEST_F(LayerTest, BackKeyReachesEveryEnabledLayerEvenIfOneLeaves) {
  RefPtr<TouchLayer> a = TouchLayer::create(), b = TouchLayer::create(), c = TouchLayer::create();
  // The list holds copies of the pointers, which still refer to the same three layers.
  for (auto& layer : {a, b, c}) {
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
  }
  c->setKeypadEnabled(false);
  TouchLayer* raw = b.get();
  // The first layer removes the second while the key is being delivered, so the delivery must cope
  // with a receiver that has gone.
  a->onBack = [raw] { raw->removeFromParent(); };
  back();
  EXPECT_EQ(a->backs, 1);
  EXPECT_EQ(b->backs, 0);  // left before its turn
  EXPECT_EQ(c->backs, 0);
  // A second key shows that the first layer is still registered after the removal.
  back();
  EXPECT_EQ(a->backs, 2);
}

TEST_F(LayerTest, ColourLayerFillsItsContentRect) {
  RefPtr<LayerColor> shade = LayerColor::create({0, 0, 0, 128});
  EXPECT_EQ(shade->getContentSize(), Size(1024, 768));
  testing::RecordingCanvas canvas;
  // Drawn directly, without a scene, so the single recorded call can only come from this layer.
  shade->visit(canvas, AffineTransform::identity());
  ASSERT_EQ(canvas.calls().size(), 1u);
  EXPECT_EQ(canvas.calls()[0].kind, testing::RecordingCanvas::Kind::Fill);
  EXPECT_EQ(canvas.calls()[0].size, Size(1024, 768));
  EXPECT_EQ(canvas.calls()[0].color, (Color4B{0, 0, 0, 128}));
}

}  // namespace
}  // namespace engine
