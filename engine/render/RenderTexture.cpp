#include "render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Assert.h"
#include "core/Log.h"
#include "platform/FileUtils.h"
#include "render/Screenshot.h"
#include "scene/EngineContext.h"

namespace engine {
namespace {

std::uint8_t unit(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A plain name: no directories, nothing that climbs out of the writable directory.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

RefPtr<RenderTexture> RenderTexture::create(int widthPixels, int heightPixels) {
  RefPtr<RenderTexture> target(new RenderTexture());
  if (!target->init(widthPixels, heightPixels)) return nullptr;
  return target;
}

bool RenderTexture::init(int widthPixels, int heightPixels) {
  if (widthPixels <= 0 || heightPixels <= 0 || widthPixels > kMaxImageSide ||
      heightPixels > kMaxImageSide) {
    log("RenderTexture: cannot make a %d x %d target", widthPixels, heightPixels);
    return false;
  }
  Image image;
  image.width = widthPixels;
  image.height = heightPixels;
  // Zeroed a row at a time: rows are copied wide, a plain fill goes pixel by pixel.
  const std::vector<std::uint32_t> row(std::size_t(widthPixels), 0u);
  image.pixels.reserve(std::size_t(widthPixels) * std::size_t(heightPixels));
  for (int y = 0; y < heightPixels; ++y)
    image.pixels.insert(image.pixels.end(), row.begin(), row.end());
  texture_ = makeRef<Texture2D>("render target", std::move(image));
  sprite_ = Sprite::createWithTexture(texture_.get());
  if (!sprite_) return false;
  sprite_->setBlendFunc(BlendFunc::alphaPremultiplied());
  addChild(sprite_.get());
  // The canvas wraps the texture's pixels; they are never reallocated.
  canvas_ = std::make_unique<PixmanCanvas>(texture_->mutableImage(),
                                           Size(float(widthPixels), float(heightPixels)));
  return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
  clear(Color4B{unit(r), unit(g), unit(b), unit(a)});
}

void RenderTexture::clear(Color4B color) { canvas_->clear(color); }

void RenderTexture::begin() {
  ENGINE_ASSERT(!drawing_, "RenderTexture::begin while already drawing");
  drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  // Skipped when the first thing drawn is an opaque picture over the whole target.
  canvas_->clearLater(Color4B{unit(r), unit(g), unit(b), unit(a)});
}

void RenderTexture::end() {
  ENGINE_ASSERT(drawing_, "RenderTexture::end without begin");
  // A mask pass left in alpha-only mode must not leak into later drawing.
  canvas_->setAlphaOnly(false);
  canvas_->settle();
  drawing_ = false;
}

void RenderTexture::visitNode(Node* node) {
  ENGINE_ASSERT(drawing_, "RenderTexture::visitNode outside begin/end");
  if (!drawing_ || !node) return;
  node->visit(*canvas_, AffineTransform::identity());
}

Canvas* RenderTexture::canvas() {
  ENGINE_ASSERT(drawing_, "RenderTexture::canvas outside begin/end");
  return drawing_ ? canvas_.get() : nullptr;
}

bool RenderTexture::saveToFile(const std::string& fileName) const {
  if (!isPlainFileName(fileName)) {
    log("RenderTexture: refusing to save \"%s\": not a plain file name", fileName.c_str());
    return false;
  }
  EngineContext* context = EngineContext::current();
  if (!context) {
    log("RenderTexture: cannot save \"%s\": no engine context", fileName.c_str());
    return false;
  }
  return Screenshot::save(getImage(), context->files().writableDirectory() + fileName);
}

}  // namespace engine
