#pragma once

#include <vector>

#include "core/Canvas.h"

namespace engine::testing {

// A canvas that draws nothing and remembers every call, for tests of draw order and of what a
// node hands to the renderer.
class RecordingCanvas : public Canvas {
 public:
  enum class Kind { Image, Fill, PushClip, PopClip, AlphaOnly };
  struct Call {
    Kind kind = Kind::Image;
    const Image* image = nullptr;  // drawImage only
    Rect source;                   // drawImage only
    Size size;                     // fillRect only
    AffineTransform transform;
    Color4B color;
    BlendFunc blend;
    std::vector<Vec2> polygon;  // pushClip only
    bool on = false;            // setAlphaOnly only
  };

  explicit RecordingCanvas(Size size = {1024, 768}) : size_(size) {}

  Size size() const override { return size_; }
  void drawImage(const Image& image, const Rect& source, const AffineTransform& transform,
                 Color4B color, BlendFunc blend) override;
  void fillRect(const Size& size, const AffineTransform& transform, Color4B color,
                BlendFunc blend) override;
  void pushClip(const std::vector<Vec2>& polygon) override;
  void popClip() override;
  void setAlphaOnly(bool on) override;

  const std::vector<Call>& calls() const { return calls_; }
  // The drawImage calls alone, in order.
  std::vector<Call> images() const;
  void clear() { calls_.clear(); }

 private:
  Size size_;
  std::vector<Call> calls_;
};

}  // namespace engine::testing
