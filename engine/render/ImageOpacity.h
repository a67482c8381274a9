#pragma once

#include "core/Image.h"

namespace engine {

// Whether every pixel of the picture is opaque; the answer is kept in the picture until
// `forgetOpacity` is called for it.
bool isOpaque(const Image& image);

// Drops the kept answer: for pictures whose pixels have changed (render targets, the frame).
inline void forgetOpacity(Image& image) { image.opaqueCache = -1; }

}  // namespace engine
