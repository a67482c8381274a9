#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// A timeline of up to four numbers per key (an angle, an x/y pair, or a colour), interpolated
// linearly, stepped or along a cubic Bézier between keys.
class CurveTimeline {
 public:
  enum class Kind : std::uint8_t {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY,
    Color,
    Rgb,
    Alpha,
  };
  enum class Curve : std::uint8_t { Linear, Stepped, Bezier };

  // One channel's Bézier segment to the next key: control times as fractions of the segment,
  // control values in the channel's own units.
  struct Bezier {
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
  };

  struct Key {
    float time = 0;  // seconds
    std::array<float, 4> value{};
    Curve curve = Curve::Linear;
    std::array<Bezier, 4> bezier{};
  };

  CurveTimeline(Kind kind, int target);

  Kind kind() const { return kind_; }
  // Bone index for bone kinds, slot index for colour kinds.
  int target() const { return target_; }
  int channels() const { return channelCount(kind_); }
  bool isBoneTimeline() const { return kind_ < Kind::Color; }
  std::vector<Key>& keys() { return keys_; }
  const std::vector<Key>& keys() const { return keys_; }
  float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

  // Values at `time` seconds into `out`; false before the first key (the setup value holds).
  bool evaluate(float time, std::array<float, 4>& out) const;

  static int channelCount(Kind kind);

 private:
  Kind kind_;
  int target_;
  std::vector<Key> keys_;
};

}  // namespace engine
