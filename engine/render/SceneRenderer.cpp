#include "render/SceneRenderer.h"

#include "render/Screenshot.h"
#include "scene/Director.h"

namespace engine {
namespace {

Image blankFrame(Size pixels) {
  Image image;
  image.width = int(pixels.width);
  image.height = int(pixels.height);
  image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), 0);
  return image;
}

}  // namespace

SceneRenderer::SceneRenderer(Size framePixels, Size designSize)
    : frame_(blankFrame(framePixels)), canvas_(frame_, designSize) {
  canvas_.redrawOnlyChanges(true);
}

void SceneRenderer::render(Director& director) {
  // A full-screen opaque background replaces every pixel anyway: clear only when it does not.
  canvas_.clearLater({0, 0, 0, 255});
  director.drawScene(canvas_);
  canvas_.settle();
}

bool SceneRenderer::saveScreenshot(const std::string& path) const {
  return Screenshot::save(frame_, path);
}

}  // namespace engine
