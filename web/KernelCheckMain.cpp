// Runs in node beside the browser tests (web/tests/run.mjs): the wide loops of the scaled-quad
// and turned-quad rasterizers and of the blit, compiled for wasm SIMD, must draw the pixels their
// one-at-a-time (or pair) loops draw, bit for bit. The native tests check the same for the AVX2
// loops; this is where the wasm loops meet a machine.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/Image.h"
#include "render/BilinearQuadRasterizer.h"
#include "render/PixelBlit.h"
#include "render/ScaledQuadRasterizer.h"

namespace {

using engine::Image;
using engine::PixelBox;
using engine::ScaledQuadRasterizer;
using Blend = ScaledQuadRasterizer::Blend;

constexpr int kSurfaceWidth = 320, kSurfaceHeight = 240;

std::uint32_t mul255(unsigned x, unsigned y) { return (x * y + 127) / 255; }

std::uint32_t premultiplied(unsigned a, unsigned r, unsigned g, unsigned b) {
  return Image::argb(std::uint8_t(a), std::uint8_t(mul255(r, a)), std::uint8_t(mul255(g, a)),
                     std::uint8_t(mul255(b, a)));
}

// A transparent band on the left, opaque rows at the top, varied colour and alpha elsewhere.
Image pattern(int w, int h) {
  Image img{w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0)};
  for (int y = 0; y < h; ++y) {
    for (int x = w / 4; x < w; ++x) {
      const unsigned a = y < h / 3 || (x * 37 + y * 91) % 3 == 0 ? 255 : (x * 29 + y * 53) % 256;
      img.at(x, y) = premultiplied(a, (x * 40) % 256, (y * 70) % 256, 200);
    }
  }
  return img;
}

Image background() {
  Image img{kSurfaceWidth, kSurfaceHeight,
            std::vector<std::uint32_t>(std::size_t(kSurfaceWidth) * kSurfaceHeight)};
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    img.pixels[i] = premultiplied(40 + (i * 7) % 216, i % 256, (i / 3) % 256, 90);
  }
  return img;
}

struct Placement {
  int pictureWidth, pictureHeight;
  double scaleX, scaleY, offsetX, offsetY;
};

// clang-format off
const Placement kPlacements[] = {
    {60, 40, 0.85, 1, 3, 5},       {60, 40, 0.85, 1, 2.37, 4},  {300, 200, 0.85, 1, 10.5, 20},
    {50, 30, -0.85, 1, 80.2, 7},   {40, 50, 1.7, 0.6, 1.3, 2.7}, {30, 20, 1, 2.3, 4, 1.6},
    {90, 80, 0.45, 0.55, 0.5, 0.25}, {20, 16, 2.5, 2.5, 6.6, 3.1}, {40, 40, 1.2, 0.9, 5.5, 9.25},
    {1, 1, 20, 13, 5.3, 7.7},      {2, 3, 9.5, 7.3, 3.2, 1.4},  {7, 5, 30, 31, -20.5, -11},
};
const std::uint32_t kColors[] = {~0u, Image::argb(230, 40, 200, 90), Image::argb(128, 128, 128, 128)};
const Blend kBlends[] = {Blend::Over, Blend::Add, Blend::DestinationOut};
// clang-format on

// Pixels whose centres lie in the quad, within the surface.
PixelBox boxOf(const Placement& p) {
  const double x0 = p.offsetX, x1 = p.offsetX + p.scaleX * p.pictureWidth;
  const double y0 = p.offsetY, y1 = p.offsetY + p.scaleY * p.pictureHeight;
  const int left = int(std::ceil(std::fmin(x0, x1) - 0.5)),
            right = int(std::ceil(std::fmax(x0, x1) - 0.5));
  const int top = int(std::ceil(std::fmin(y0, y1) - 0.5)),
            bottom = int(std::ceil(std::fmax(y0, y1) - 0.5));
  return PixelBox{left, top, right - left, bottom - top}.intersected(
      {0, 0, kSurfaceWidth, kSurfaceHeight});
}

// Draws the placement with both loops, on boxes cut at odd columns too (every kind of row end);
// returns the number of pixels that differ.
int differences(const Placement& p, std::uint32_t color, Blend blend) {
  const Image picture = pattern(p.pictureWidth, p.pictureHeight);
  const engine::PixelTransform toSurface{p.scaleX, 0, 0, p.scaleY, p.offsetX, p.offsetY};
  const ScaledQuadRasterizer::Quad quad{
      &picture, {0, 0, p.pictureWidth, p.pictureHeight}, toSurface.inverted(), color, blend};
  Image portable = background(), wide = portable;
  const PixelBox box = boxOf(p);
  for (const PixelBox part : {box, box.intersected({box.x + 3, 0, 13, kSurfaceHeight}),
                              box.intersected({box.x + 1, 0, box.width - 2, kSurfaceHeight})}) {
    ScaledQuadRasterizer(ScaledQuadRasterizer::Kernel::Portable).draw(portable, part, quad);
    ScaledQuadRasterizer(ScaledQuadRasterizer::Kernel::Wide).draw(wide, part, quad);
  }
  int different = 0;
  for (std::size_t i = 0; i < wide.pixels.size(); ++i)
    different += wide.pixels[i] != portable.pixels[i];
  return different;
}

// Every alpha, opaque and empty runs, and colours above their alpha (not premultiplied), from a
// fixed sequence.
Image noise(int w, int h, std::uint32_t seed) {
  Image img{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
  for (std::uint32_t& p : img.pixels) {
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t r = seed ^ (seed >> 15);
    const unsigned kind = (seed >> 28) % 4;
    p = kind == 0 ? 0u : kind == 1 ? (0xff000000u | (r & 0xffffffu)) : r;
  }
  return img;
}

// The blit's wide loop against its one-pixel loop for every row length up to 40 and both edges
// of the surface; returns the number of boxes that differ.
int blitDifferences() {
  int failed = 0;
  for (int width = 1; width <= 40; ++width) {
    for (int x : {3, 50 - width}) {
      const Image source = noise(width, 5, std::uint32_t(width));
      const PixelBox box{x, 2, width, 5};
      Image wide = noise(50, 9, 99), portable = wide;
      engine::PixelBlit::over(wide, box, source.pixels.data(), source.width);
      engine::PixelBlit::overPortable(portable, box, source.pixels.data(), source.width);
      if (wide.pixels == portable.pixels) continue;
      ++failed;
      std::printf("kernel check: the blit of %d pixels at %d differs\n", width, x);
    }
  }
  return failed;
}

// A turned picture: size, turn (degrees) and scales, placed at the surface's middle.
struct Turn {
  int pictureWidth, pictureHeight;
  double degrees, scaleX, scaleY;
};

// clang-format off
const Turn kTurns[] = {
    {9, 7, 30, 1, 1},        {12, 10, 45, 1.7, 0.8},  {32, 32, -48, 0.7, 0.7}, {20, 28, 75, 3.1, 2.4},
    {2, 3, 40, 7, 5},        {64, 64, -20, 1.2, 0.9}, {90, 70, 25, 1.1, 0.9},  {200, 150, 160, 0.6, 0.75},
    {300, 120, -95, 0.5, 1.3}, {32, 32, 33, 0.15, 0.15},
};
// clang-format on

// Draws the turned picture with both loops, on boxes cut at odd columns too; returns the number
// of pixels that differ, or -1 when the quad drew nothing.
int turnedDifferences(const Turn& t, std::uint32_t color, Blend blend) {
  const Image picture = pattern(t.pictureWidth, t.pictureHeight);
  const double r = t.degrees * 3.14159265358979 / 180.0;
  const engine::PixelTransform toSurface =
      engine::PixelTransform{1, 0, 0, 1, kSurfaceWidth / 2.0 + 0.37, kSurfaceHeight / 2.0 - 0.21} *
      engine::PixelTransform{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0} *
      engine::PixelTransform{t.scaleX, 0, 0, t.scaleY, 0, 0} *
      engine::PixelTransform{1, 0, 0, 1, -t.pictureWidth / 2.0, -t.pictureHeight / 2.0};
  const engine::BilinearQuadRasterizer::Quad quad{
      &picture, {0, 0, t.pictureWidth, t.pictureHeight}, toSurface.inverted(), color, blend};
  const Image start = background();
  Image portable = start, wide = start;
  using Kernel = engine::BilinearQuadRasterizer::Kernel;
  for (const PixelBox box : {PixelBox{0, 0, kSurfaceWidth, kSurfaceHeight},
                             PixelBox{3, 5, 157, 190}, PixelBox{161, 0, 61, kSurfaceHeight}}) {
    engine::BilinearQuadRasterizer(Kernel::Portable).draw(portable, box, quad);
    engine::BilinearQuadRasterizer(Kernel::Wide).draw(wide, box, quad);
  }
  int different = 0, drawn = 0;
  for (std::size_t i = 0; i < wide.pixels.size(); ++i) {
    different += wide.pixels[i] != portable.pixels[i];
    drawn += wide.pixels[i] != start.pixels[i];
  }
  return drawn == 0 ? -1 : different;
}

// Every case of `list` in every colour and blend; `check` gives the pixels that differ (below
// zero: nothing drawn) and `report` prints a case that fails. Returns the failures.
template <typename List, typename Check, typename Report>
int failuresOver(const List& list, int& cases, Check check, Report report) {
  int failed = 0;
  for (const auto& item : list) {
    for (const std::uint32_t color : kColors) {
      for (const Blend blend : kBlends) {
        ++cases;
        const int different = check(item, color, blend);
        if (different == 0) continue;
        ++failed;
        report(item, color, blend, different);
      }
    }
  }
  return failed;
}

int scaledFailures(int& cases) {
  return failuresOver(kPlacements, cases, differences,
                      [](const Placement& p, std::uint32_t color, Blend blend, int different) {
                        std::printf(
                            "kernel check: %dx%d picture at scale %g, %g, colour %08x, blend %d: "
                            "%d pixels differ\n",
                            p.pictureWidth, p.pictureHeight, p.scaleX, p.scaleY, unsigned(color),
                            int(blend), different);
                      });
}

int turnedFailures(int& cases) {
  return failuresOver(
      kTurns, cases, turnedDifferences,
      [](const Turn& t, std::uint32_t color, Blend blend, int different) {
        std::printf("kernel check: %dx%d picture turned %g degrees, colour %08x, blend %d: %s %d\n",
                    t.pictureWidth, t.pictureHeight, t.degrees, unsigned(color), int(blend),
                    different < 0 ? "nothing drawn" : "pixels differ:", different);
      });
}

}  // namespace

int main() {
  int cases = 0;
  const int failed = scaledFailures(cases);
#if defined(__wasm_simd128__)
  const char* loop = "wasm SIMD";
#else
  const char* loop = "portable (no wasm SIMD)";
#endif
  const int blits = blitDifferences();
  int turnedCases = 0;
  const int turned = turnedFailures(turnedCases);
  std::printf(
      "kernel check: %d of %d scaled quads, %d of %d turned quads and %d of 80 blits drawn alike "
      "by the %s and one-pixel loops\n",
      cases - failed, cases, turnedCases - turned, turnedCases, 80 - blits, loop);
  return failed == 0 && blits == 0 && turned == 0 ? 0 : 1;
}
