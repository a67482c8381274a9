// Frame time of the software canvas on a synthetic heavy frame, against cairo and SDL's software
// renderer on the same display list, and against the memory-bandwidth floor.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "CanvasReplay.h"
#include "SyntheticFrame.h"
#include "render/PixmanCanvas.h"

namespace engine::bench {
namespace {

using Kind = DrawCommand::Kind;
constexpr int kW = SyntheticFrame::kWidth, kH = SyntheticFrame::kHeight;

// Built on first use from a fixed seed and then shared, so the renderers all draw the same list.
const SyntheticFrame& plainFrame() {
  static const SyntheticFrame frame = SyntheticFrame::build(2024);
  return frame;
}
const SyntheticFrame& squeezedFrame() {
  static const SyntheticFrame frame = plainFrame().squeezed(0.85f);
  return frame;
}

// ---- ours -------------------------------------------------------------------------------------

void runPixman(benchmark::State& state, const SyntheticFrame& f) {
  Image frame{kW, kH, std::vector<std::uint32_t>(std::size_t(kW) * kH)};
  PixmanCanvas canvas(frame, {float(kW), float(kH)});
  for (auto _ : state) {
    // The target is not cleared between passes. In the plain whole frame the opaque background
    // overwrites the last result; a part drawn alone lands on top of its own earlier output.
    replay(canvas, f);
    benchmark::DoNotOptimize(frame.pixels.data());
    // Together with DoNotOptimize this makes the compiler treat the pixels as read, so the drawing
    // can't be dropped as unused.
    benchmark::ClobberMemory();
  }
}
void BM_Pixman(benchmark::State& s) { runPixman(s, plainFrame()); }
void BM_PixmanSqueezed(benchmark::State& s) { runPixman(s, squeezedFrame()); }
// One part of the frame alone (argument: a mask of DrawCommand::Part), to see where time goes.
void BM_PixmanPart(benchmark::State& s) {
  // Filtered before the timing starts. The scroll part keeps its clip, since the push and the pop
  // carry the same part bit as the items between them.
  const SyntheticFrame part = plainFrame().only(int(s.range(0)));
  runPixman(s, part);
}

// ---- cairo ------------------------------------------------------------------------------------

struct CairoScene {
  // cairo draws straight into the memory of frame and reads the pictures in place, without copies.
  // So frame must not be resized, and f must outlive this object. Both sides hold premultiplied
  // 32-bit ARGB, so no conversion is needed.
  explicit CairoScene(const SyntheticFrame& f) : frame(std::size_t(kW) * kH) {
    target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.data()),
                                                 CAIRO_FORMAT_ARGB32, kW, kH, kW * 4);
    cr = cairo_create(target);
    for (const Image& img : f.images) {
      sources.push_back(cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(img.pixels.data())),
          CAIRO_FORMAT_ARGB32, img.width, img.height, img.width * 4));
    }
  }
  // The body runs before the members are destroyed, so the surfaces are gone before the pixel
  // memory they point to.
  ~CairoScene() {
    for (cairo_surface_t* s : sources) cairo_surface_destroy(s);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
  }
  std::vector<std::uint32_t> frame;
  cairo_surface_t* target;
  cairo_t* cr;
  std::vector<cairo_surface_t*> sources;
};

// Design (y up) → pixels (y down), then the quad's own flip into picture rows.
cairo_matrix_t pictureToPixels(const DrawCommand& c) {
  const AffineTransform toPixels{1, 0, 0, -1, 0, float(kH)};
  const AffineTransform flip{1, 0, 0, -1, 0, c.source.size.height};
  // The rightmost factor applies first. For a picture 100 high, centred at y = 677 without scale
  // or turn, row 0 flips to 100, is placed at 727 and ends at pixel row kH - 727. The two flips
  // cancel out, so the picture stands upright.
  const AffineTransform m = toPixels * c.transform * flip;
  cairo_matrix_t cm;
  // cairo takes the coefficients in the order xx, yx, xy, yy, x0, y0.
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

// True when picture pixels fall exactly on target pixels. Nearest sampling then gives the same
// result as bilinear without the filtering work. A half-pixel offset such as 10.5 already needs
// the filter.
bool isWholeTranslation(const cairo_matrix_t& m) {
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
         m.y0 == std::floor(m.y0);
}

// cairo has no vertex colour: particles are drawn with their alpha only (less work than ours).
void replayCairo(CairoScene& s, const SyntheticFrame& f) {
  cairo_t* cr = s.cr;
  for (const DrawCommand& c : f.commands) {
    switch (c.kind) {
      case Kind::Image: {
        // Save and restore keep the matrix, source and operator of one picture from reaching the
        // next.
        cairo_save(cr);
        const cairo_matrix_t m = pictureToPixels(c);
        cairo_transform(cr, &m);
        cairo_set_source_surface(cr, s.sources[c.image], 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), isWholeTranslation(m)
                                                           ? CAIRO_FILTER_NEAREST
                                                           : CAIRO_FILTER_BILINEAR);
        // The two blends in the frame, additive and premultiplied over, are told apart by the
        // destination factor alone.
        cairo_set_operator(cr, c.blend.dst == gl::ONE ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        if (c.color.a == 255) {
          cairo_paint(cr);
        } else {
          cairo_paint_with_alpha(cr, c.color.a / 255.0);
        }
        cairo_restore(cr);
        break;
      }
      // SyntheticFrame::build emits no fills, so skipping them loses nothing from this frame.
      case Kind::Fill:
        break;
      case Kind::PushClip:
        // This save stays open until the matching PopClip restores it, so pushes and pops must
        // pair up in the list.
        cairo_save(cr);
        // The current path is not part of the state that cairo saves, so it is emptied first. The
        // first line_to then acts as a move_to.
        cairo_new_path(cr);
        for (const Vec2& p : c.clip) cairo_line_to(cr, p.x, kH - p.y);
        cairo_close_path(cr);
        cairo_clip(cr);
        break;
      case Kind::PopClip:
        cairo_restore(cr);
        break;
    }
  }
  // Completes pending drawing before the pixel memory is looked at directly.
  cairo_surface_flush(s.target);
}

void runCairo(benchmark::State& state, const SyntheticFrame& f) {
  CairoScene scene(f);
  for (auto _ : state) {
    replayCairo(scene, f);
    benchmark::DoNotOptimize(scene.frame.data());
    benchmark::ClobberMemory();
  }
}
void BM_Cairo(benchmark::State& s) { runCairo(s, plainFrame()); }
void BM_CairoSqueezed(benchmark::State& s) { runCairo(s, squeezedFrame()); }

// ---- SDL2 software renderer -----------------------------------------------------------------

struct SdlScene {
  explicit SdlScene(const SyntheticFrame& f) : frame(std::size_t(kW) * kH) {
    // SDL reads this hint when a texture is created, so it has to be set before the loop below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kW, kH, 32, kW * 4,
                                                 SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // On failure the texture list stays empty and runSdl reports the error instead of replaying.
    // The destructor copes with the null pointers.
    if (!renderer) return;
    for (const Image& img : f.images) {
      // SDL blends straight alpha.
      std::vector<std::uint32_t> straight(img.pixels.size());
      for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const std::uint32_t p = img.pixels[i];
        const unsigned a = Image::alphaOf(p);
        // Undoes the premultiplication: v = 100 at a = 128 becomes 199. Alpha 0 has no colour to
        // recover and gives 0, which also avoids dividing by zero; the minimum keeps the result in
        // a byte.
        auto un = [a](unsigned v) { return std::uint8_t(a ? std::min(255u, v * 255 / a) : 0); };
        straight[i] = Image::argb(std::uint8_t(a), un(Image::redOf(p)), un(Image::greenOf(p)),
                                  un(Image::blueOf(p)));
      }
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
          straight.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_ARGB8888);
      // The texture gets its own copy of the pixels, so the surface and the straight buffer may go
      // at the end of each round.
      textures.push_back(SDL_CreateTextureFromSurface(renderer, s));
      SDL_FreeSurface(s);
    }
  }
  ~SdlScene() {
    // Order matters: destroying a renderer also frees its textures, so they go first, and the
    // surface it draws into goes last.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::vector<std::uint32_t> frame;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
};

void replaySdl(SdlScene& s, const SyntheticFrame& f) {
  for (const DrawCommand& c : f.commands) {
    switch (c.kind) {
      case Kind::Image: {
        SDL_Texture* t = s.textures[c.image];
        // Blend mode, colour and alpha stay set on the texture. Several commands share one
        // texture, so each sets all three, or it would inherit the tint of the previous one.
        SDL_SetTextureBlendMode(t,
                                c.blend.dst == gl::ONE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        const float w = c.source.size.width * c.scaleX, h = c.source.size.height * c.scaleY;
        // SDL wants the top left corner with y down. A centre at y = 677 and a height of 100 give
        // a top edge at kH - 727, the same place as in pictureToPixels.
        const SDL_FRect dst{c.centre.x - w / 2, kH - c.centre.y - h / 2, w, h};
        if (c.rotation == 0) {
          SDL_RenderCopyF(s.renderer, t, nullptr, &dst);
        } else {
          // SDL turns clockwise in degrees, as the command's rotation does, and a null centre
          // means the middle of dst.
          SDL_RenderCopyExF(s.renderer, t, nullptr, &dst, c.rotation, nullptr, SDL_FLIP_NONE);
        }
        break;
      }
      case Kind::Fill:
        break;
      case Kind::PushClip: {
        // Relies on the clip being an upright rectangle with corner 0 at its minimum and corner 2
        // at its maximum. The scroll clip from (820, 100) to (1000, 700) becomes x = 820, y = kH -
        // 700, 180 wide and 600 high.
        const SDL_Rect r{int(c.clip[0].x), int(kH - c.clip[2].y), int(c.clip[2].x - c.clip[0].x),
                         int(c.clip[2].y - c.clip[0].y)};
        SDL_RenderSetClipRect(s.renderer, &r);
        break;
      }
      case Kind::PopClip:
        // Null switches clipping off altogether, which fits a list whose clips don't nest.
        SDL_RenderSetClipRect(s.renderer, nullptr);
        break;
    }
  }
  // SDL queues draw calls, so without the flush some of a frame's work could fall outside its own
  // pass.
  SDL_RenderFlush(s.renderer);
}

void runSdl(benchmark::State& state, const SyntheticFrame& f) {
  SdlScene scene(f);
  if (!scene.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    replaySdl(scene, f);
    benchmark::DoNotOptimize(scene.frame.data());
    benchmark::ClobberMemory();
  }
}
void BM_Sdl(benchmark::State& s) { runSdl(s, plainFrame()); }
// SDL places by centre, axis scale and turn, so the squeeze of turned sprites is approximate.
void BM_SdlSqueezed(benchmark::State& s) { runSdl(s, squeezedFrame()); }

// ---- memory-bandwidth floor -------------------------------------------------------------------

// Copying the frame's bytes as many times as the frame writes pixels: no renderer can beat it.
void BM_BandwidthFloor(benchmark::State& state) {
  const double overdraw = plainFrame().overdraw();
  const std::size_t frameBytes = std::size_t(kW) * kH * 4;
  std::vector<std::uint8_t> src(frameBytes, 7), dst(frameBytes);
  // An overdraw of 2.5 means two full copies and a last one of half a frame.
  const auto total = std::size_t(overdraw * double(frameBytes));
  for (auto _ : state) {
    for (std::size_t done = 0; done < total; done += frameBytes) {
      std::memcpy(dst.data(), src.data(), std::min(frameBytes, total - done));
    }
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.counters["overdraw"] = overdraw;
}

BENCHMARK(BM_Pixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandwidthFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanSqueezed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanPart)
    ->Unit(benchmark::kMillisecond)
    ->Arg(DrawCommand::kBackground)
    ->Arg(DrawCommand::kSprite)
    ->Arg(DrawCommand::kTurnedSprite)
    ->Arg(DrawCommand::kScaledSprite)
    ->Arg(DrawCommand::kParticle)
    ->Arg(DrawCommand::kScroll);
BENCHMARK(BM_CairoSqueezed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSqueezed)->Unit(benchmark::kMillisecond);

// Console output plus a closing table of ratios of the medians (or means without repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      // With repetitions the library also reports mean, deviation and the like; of the aggregates
      // only the median is kept.
      if (aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.run_name.function_name;
      // Once medians have been seen, a single run may not overwrite an entry. Before that, single
      // runs are stored and the median, reported after them, replaces them.
      if (!aggregate && medians_.count(name) && hasAggregates_) continue;
      hasAggregates_ = hasAggregates_ || aggregate;
      // This is time per iteration in the benchmark's own unit. The ratios make sense because the
      // benchmarks compared all use milliseconds.
      medians_[name] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* a, const char* b) {
      // A benchmark left out by a filter has no entry, and the ratios that need it are not
      // printed. The names must match the benchmark functions.
      if (!medians_.count(a) || !medians_.count(b)) return;
      std::printf("%-20s / %-20s = %6.2f\n", a, b, medians_[a] / medians_[b]);
    };
    std::printf("\nratios of %s frame times:\n", hasAggregates_ ? "median" : "mean");
    // Above 1 means that the first renderer takes longer: 6 ms against 3 ms prints 2.00.
    ratio("BM_Cairo", "BM_Pixman");
    ratio("BM_Sdl", "BM_Pixman");
    ratio("BM_Pixman", "BM_BandwidthFloor");
    ratio("BM_CairoSqueezed", "BM_PixmanSqueezed");
    ratio("BM_SdlSqueezed", "BM_PixmanSqueezed");
    ratio("BM_PixmanSqueezed", "BM_Pixman");
  }

 private:
  std::map<std::string, double> medians_;
  bool hasAggregates_ = false;
};

}  // namespace
}  // namespace engine::bench

// Written out instead of the library's macro, so that the ratio reporter can be passed in.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  engine::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
