/*
 * Turns each canvas call into one record at the end of a single list, so the order across drawing,
 * clipping and alpha switches is kept. Fields that a kind does not use keep their defaults, so
 * look at the kind before reading the rest.
 */
#include "RecordingCanvas.h"

namespace engine::testing {

void RecordingCanvas::drawImage(const Image& image, const Rect& source,
                                const AffineTransform& transform, Color4B color, BlendFunc blend) {
  Call call;
  call.kind = Kind::Image;
  // Only the address is kept, so the image must still exist when a test looks through this
  // pointer.
  call.image = &image;
  call.source = source;
  call.transform = transform;
  call.color = color;
  call.blend = blend;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::fillRect(const Size& size, const AffineTransform& transform, Color4B color,
                               BlendFunc blend) {
  Call call;
  call.kind = Kind::Fill;
  call.size = size;
  call.transform = transform;
  call.color = color;
  call.blend = blend;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::pushClip(const std::vector<Vec2>& polygon) {
  Call call;
  call.kind = Kind::PushClip;
  call.polygon = polygon;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::popClip() {
  Call call;
  call.kind = Kind::PopClip;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::setAlphaOnly(bool on) {
  Call call;
  call.kind = Kind::AlphaOnly;
  call.on = on;
  calls_.push_back(std::move(call));
}

// Returns copies, so the result stays usable after clear().
std::vector<RecordingCanvas::Call> RecordingCanvas::images() const {
  std::vector<Call> images;
  for (const Call& call : calls_) {
    if (call.kind == Kind::Image) images.push_back(call);
  }
  return images;
}

}  // namespace engine::testing
