#pragma once

#include "SyntheticFrame.h"
#include "render/PixmanCanvas.h"

namespace engine::bench {

// Draws every entry of the frame's display list through our canvas. Kept out of line so that
// instruction counts can be collected for it alone (callgrind --toggle-collect).
void replay(PixmanCanvas& canvas, const SyntheticFrame& frame);

}  // namespace engine::bench
