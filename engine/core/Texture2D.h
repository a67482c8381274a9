#pragma once

#include <string>
#include <utility>

#include "core/Geometry.h"
#include "core/Image.h"
#include "core/Ref.h"

namespace engine {

// A decoded picture shared by sprites, particles and skeletons. Immutable after creation, except
// for render-target textures whose owner redraws the image.
class Texture2D : public Ref {
 public:
  Texture2D(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}

  const std::string& name() const { return name_; }
  const Image& image() const { return image_; }
  Image& mutableImage() { return image_; }
  int pixelsWide() const { return image_.width; }
  int pixelsHigh() const { return image_.height; }
  // Size in design units (one pixel is one design unit).
  Size contentSize() const { return {float(image_.width), float(image_.height)}; }

 private:
  std::string name_;
  Image image_;
};

}  // namespace engine
