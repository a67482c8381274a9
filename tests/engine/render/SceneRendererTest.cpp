/*
 * Renders a running scene with SceneRenderer and checks the frame's pixels, then saves a frame as
 * PNG and decodes it to compare.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "PixelFixtures.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "render/SceneRenderer.h"
#include "scene/LayerColor.h"
#include "scene/Scene.h"

namespace engine {
namespace {

class SceneRendererTest : public testing::EngineTest {};

TEST_F(SceneRendererTest, DrawsTheRunningSceneOverBlack) {
  RefPtr<Scene> scene = Scene::create();
  RefPtr<LayerColor> layer = LayerColor::create({0, 0, 255, 255}, 100, 50);
  layer->setPosition(10, 20);
  scene->addChild(layer.get());
  RefPtr<Sprite> sprite = test::spriteOf(test::filledImage(4, 4, 0xffff0000u));
  sprite->setPosition(512, 384);
  scene->addChild(sprite.get());
  runScene(scene);

  SceneRenderer renderer;
  renderer.render(director());
  const Image& frame = renderer.frame();
  ASSERT_EQ(frame.width, 1024);
  ASSERT_EQ(frame.height, 768);
  // Design y points up, so y lies in row 767 - y. The layer covers x 10 to 109 and y 20 to 69,
  // which makes x = 110 the first column past it.
  EXPECT_EQ(frame.at(10, 767 - 20), 0xff0000ffu);
  EXPECT_EQ(frame.at(109, 767 - 69), 0xff0000ffu);
  EXPECT_EQ(frame.at(110, 767 - 20), 0xff000000u);
  // The 4 × 4 sprite is centred on (512, 384), so its lower-left pixel is (510, 382).
  EXPECT_EQ(frame.at(510, 767 - 382), 0xffff0000u);
  EXPECT_EQ(frame.at(0, 0), 0xff000000u);
}

TEST_F(SceneRendererTest, ScreenshotIsAPngOfTheFrame) {
  runScene(Scene::create());
  SceneRenderer renderer({64, 48}, {1024, 768});
  renderer.render(director());
  const std::string path = context().files().writableDirectory() + "shot.png";
  ASSERT_TRUE(renderer.saveScreenshot(path));
  Image loaded;
  std::string reason;
  const auto bytes = FileUtils::readFile(path);
  // Must stop the test on failure, because the next line dereferences bytes.
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(PngDecoder::decode(*bytes, loaded, reason)) << reason;
  EXPECT_EQ(loaded.pixels, renderer.frame().pixels);
}

}  // namespace
}  // namespace engine
