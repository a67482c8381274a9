#pragma once

#include <cstdint>

namespace engine {

// GL blend factor numbers, as particle files and skeletons write them.
namespace gl {
constexpr std::uint32_t ZERO = 0;
constexpr std::uint32_t ONE = 1;
constexpr std::uint32_t SRC_COLOR = 0x0300;
constexpr std::uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr std::uint32_t SRC_ALPHA = 0x0302;
constexpr std::uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr std::uint32_t DST_ALPHA = 0x0304;
constexpr std::uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr std::uint32_t DST_COLOR = 0x0306;
constexpr std::uint32_t ONE_MINUS_DST_COLOR = 0x0307;
constexpr std::uint32_t SRC_ALPHA_SATURATE = 0x0308;
}  // namespace gl

// A GL source/destination factor pair. The renderer maps each supported pair to a compositing
// operator; textures are premultiplied, so (ONE, ONE_MINUS_SRC_ALPHA) is the normal "over".
struct BlendFunc {
  std::uint32_t src = gl::ONE;
  std::uint32_t dst = gl::ONE_MINUS_SRC_ALPHA;
  constexpr bool operator==(const BlendFunc&) const = default;

  static constexpr BlendFunc alphaPremultiplied() { return {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}; }
  static constexpr BlendFunc alphaNonPremultiplied() {
    return {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA};
  }
  static constexpr BlendFunc additive() { return {gl::SRC_ALPHA, gl::ONE}; }
  static constexpr BlendFunc disable() { return {gl::ONE, gl::ZERO}; }
};

}  // namespace engine
