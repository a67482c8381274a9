#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
#include "core/Image.h"
#include "core/Texture2D.h"
#include "render/PixmanCanvas.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace engine {

// An off-screen picture that nodes are drawn into, shown by a display sprite (a child, centred on
// this node's position, with its own blend function). One pixel is one design unit of the
// target. The picture is upright (rows from the top down) like every other texture, so it is
// never flipped for display or saving.
class RenderTexture : public Node {
 public:
  // A transparent target of the given pixel size; null when a side is not positive or larger
  // than kMaxImageSide.
  static RefPtr<RenderTexture> create(int widthPixels, int heightPixels);

  // Sets every pixel to the colour (components 0–1, straight alpha).
  void clear(float r, float g, float b, float a);
  void clear(Color4B color);

  // Drawing goes into the target between begin() and end().
  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  bool isDrawing() const { return drawing_; }
  // Draws a node and its children with the node's own node-to-parent transform (not its
  // ancestors'), as if it stood in a parent at the target's origin. Only between begin and end.
  void visitNode(Node* node);
  // The target's canvas (for alpha-only writing and direct drawing). Only between begin and end.
  Canvas* canvas();

  Sprite* getSprite() const { return sprite_.get(); }
  Texture2D* getTexture() const { return texture_.get(); }
  const Image& getImage() const { return texture_->image(); }

  // Writes the picture as a PNG file with alpha named `fileName` in the writable directory,
  // atomically. False (with one log line, and an earlier file intact) when the name is not a plain
  // file name or the file cannot be written.
  bool saveToFile(const std::string& fileName) const;

  std::string className() const override { return "RenderTexture"; }

 protected:
  RenderTexture() = default;
  bool init(int widthPixels, int heightPixels);

 private:
  RefPtr<Texture2D> texture_;
  RefPtr<Sprite> sprite_;
  std::unique_ptr<PixmanCanvas> canvas_;
  bool drawing_ = false;
};

}  // namespace engine
