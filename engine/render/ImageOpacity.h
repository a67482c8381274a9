#pragma once

#include "core/Image.h"

namespace engine {

// Whether every pixel of the picture is opaque; the answer is kept in the picture until
// `Image::pixelsChanged` is called for it.
bool isOpaque(const Image& image);

}  // namespace engine
