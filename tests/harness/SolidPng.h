#pragma once

#include <cstdint>
#include <string>

namespace engine::testing {

// The bytes of a PNG file of one colour (premultiplied ARGB), `width` × `height` pixels.
std::string solidPng(int width, int height, std::uint32_t argb = 0xffffffff);

}  // namespace engine::testing
