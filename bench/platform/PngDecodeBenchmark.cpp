// Decoding a full-screen 1024 × 768 picture with alpha: our libpng decoder next to libspng; and
// the game's own pictures through the fast path and through libpng.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "platform/PngEncoder.h"

using engine::Image;

namespace {

// Premultiplied colour c at coverage a over transparent.
std::uint32_t premultiplied(int a, int r, int g, int b) {
  // Divides by 255 with rounding, without a division. For c = 200 and a = 128, t is 25728, and
  // ((100 + 25728) >> 8) gives 100, the rounded value of 100.39. Full coverage leaves c unchanged.
  auto mul = [a](int c) {
    const unsigned t = unsigned(c * a) + 0x80;
    return static_cast<std::uint8_t>(((t >> 8) + t) >> 8);
  };
  return Image::argb(static_cast<std::uint8_t>(a), mul(r), mul(g), mul(b));
}

// Small deterministic grain, like the texture of painted art.
int grain(int x, int y) {
  // Unsigned arithmetic, so the products wrap in a defined way. The value depends on the
  // coordinates alone, so each run encodes the same picture.
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The top byte modulo 9 is 0 to 8, so the grain runs from -4 to 4.
  return int((h >> 24) % 9) - 4;
}

// A placeholder-like picture: a grainy gradient sky, a transparent border, soft-edged discs
// and a few flat panels, so the encoder sees smooth areas, noise and edges.
Image makePicture() {
  constexpr int kWidth = 1024, kHeight = 768;
  Image image{kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool border = x < 24 || y < 24 || x >= kWidth - 24 || y >= kHeight - 24;
      const int n = grain(x, y);
      // No clamp is needed even with the grain: r stays within 76 to 203, g within 136 to 223 and
      // b within 167 to 234. Wider ramps would wrap in the narrowing to eight bits.
      const int r = 80 + y * 120 / kHeight + n, g = 140 + x * 80 / kWidth + n,
                b = 230 - y * 60 / kHeight + n;
      image.at(x, y) = border ? 0u : premultiplied(255, r, g, b);
    }
  }
  struct Disc {
    int cx, cy, radius, r, g, b, alpha;
  };
  const Disc discs[] = {{300, 300, 160, 250, 120, 170, 255},
                        {640, 420, 220, 255, 220, 90, 180},
                        {820, 180, 90, 120, 60, 200, 220},
                        {160, 620, 120, 60, 200, 120, 140},
                        {512, 384, 40, 255, 255, 255, 255}};
  for (const Disc& d : discs) {
    // The scan covers the disc's box with a small margin for the soft edge, cut to the picture so
    // that at() stays in range.
    for (int y = std::max(0, d.cy - d.radius - 2); y < std::min(kHeight, d.cy + d.radius + 2);
         ++y) {
      for (int x = std::max(0, d.cx - d.radius - 2); x < std::min(kWidth, d.cx + d.radius + 2);
           ++x) {
        const double distance = std::hypot(x - d.cx, y - d.cy);
        // The edge fades over one pixel, from full at radius - 0.5 to nothing at radius + 0.5. On
        // the disc with radius 220 and alpha 180, a pixel at distance 220 has coverage 0.5 and so
        // a = 90.
        const double coverage = std::clamp(d.radius + 0.5 - distance, 0.0, 1.0);
        const int a = static_cast<int>(coverage * d.alpha + 0.5);
        if (a == 0) continue;
        // Source over: s + d·(1 − αs), premultiplied.
        const std::uint32_t src = premultiplied(a, d.r, d.g, d.b), dst = image.at(x, y);
        auto over = [&](int shift) {
          const int s = (src >> shift) & 0xff, t = (dst >> shift) & 0xff;
          // The sum can't spill into the next channel: s is at most a, and the rounded rest of t
          // is at most 255 - a.
          return static_cast<std::uint32_t>(s + (t * (255 - a) + 127) / 255) << shift;
        };
        image.at(x, y) = over(24) | over(16) | over(8) | over(0);
      }
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (int y = 560; y < 700; ++y) {
      for (int x = 380 + i * 100; x < 460 + i * 100 && x < kWidth - 24; ++x) {
        // The panels replace what lies under them instead of blending, so their alpha, 200 to 250
        // in steps of 10, reaches the encoder as flat translucent areas.
        image.at(x, y) = premultiplied(200 + i * 10, 40 * i, 255 - 30 * i, 90);
      }
    }
  }
  return image;
}

// The picture is drawn and encoded on the first call and then kept. The benchmarks call this
// before their timed loops, so the encoding is not measured. Without the picture there is nothing
// to decode, hence the abort on failure.
const std::vector<std::uint8_t>& pictureBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out;
    std::string reason;
    if (!engine::PngEncoder::encode(makePicture(), out, reason)) {
      std::fprintf(stderr, "cannot encode the benchmark picture: %s\n", reason.c_str());
      std::abort();
    }
    return out;
  }();
  return bytes;
}

// Throughput counts decoded bytes, four per pixel (3,145,728 per pass), not compressed ones, so
// decoders with different output steps compare directly. Call it after the loop, when the
// iteration count is final.
void setCounters(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024 * 768 * 4);
  state.counters["png_bytes"] = static_cast<double>(pictureBytes().size());
}

void BM_DecodeLibpngPremultiplied(benchmark::State& state) {
  const auto& bytes = pictureBytes();
  for (auto _ : state) {
    // The Image is new in each pass, so getting memory for the pixels belongs to the measured
    // time.
    Image image;
    std::string reason;
    if (!engine::PngDecoder::decodeLibpng(bytes, image, reason))
      state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(image.pixels.data());
  }
  setCounters(state);
}
BENCHMARK(BM_DecodeLibpngPremultiplied)->Unit(benchmark::kMillisecond);

// The same picture through the decoder's front door: the fast path where the build has it.
void BM_DecodeFastPremultiplied(benchmark::State& state) {
  const auto& bytes = pictureBytes();
  for (auto _ : state) {
    Image image;
    std::string reason;
    if (!engine::PngDecoder::decode(bytes, image, reason)) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(image.pixels.data());
  }
  setCounters(state);
}
BENCHMARK(BM_DecodeFastPremultiplied)->Unit(benchmark::kMillisecond);

// A quarter of the picture's rows, at the top (0) or the bottom (1), as saved nail pictures are
// read: libpng stops after the rectangle's last row.
void BM_DecodeRegionLibpng(benchmark::State& state) {
  const auto& bytes = pictureBytes();
  // The bottom quarter starts at row 576. PNG rows sit in one compressed stream, so reaching them
  // means decompressing the rows above as well, while the top quarter needs just the first 192.
  const int top = state.range(0) == 0 ? 0 : 768 - 192;
  for (auto _ : state) {
    Image image;
    std::string reason;
    if (!engine::PngDecoder::decodeRegion(bytes, 0, top, 1024, 192, image, reason)) {
      state.SkipWithError(reason.c_str());
    }
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_DecodeRegionLibpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// libspng to straight RGBA8; with fromStraightRgba it makes the same Image as our decoder.
bool decodeSpng(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& rgba) {
  spng_ctx* ctx = spng_ctx_new(0);
  // Each step runs only if the ones before it succeeded, so a failed context or header leaves rgba
  // untouched and control still reaches the free, which accepts null.
  bool ok = ctx && spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0;
  std::size_t size = 0;
  ok = ok && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
  if (ok) rgba.resize(size);
  // SPNG_DECODE_TRNS turns a tRNS chunk, where a picture has one, into alpha.
  ok = ok && spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
  spng_ctx_free(ctx);
  return ok;
}

void BM_DecodeSpngRgba8(benchmark::State& state) {
  const auto& bytes = pictureBytes();
  for (auto _ : state) {
    std::vector<std::uint8_t> rgba;
    if (!decodeSpng(bytes, rgba)) state.SkipWithError("spng decode failed");
    benchmark::DoNotOptimize(rgba.data());
  }
  setCounters(state);
}
BENCHMARK(BM_DecodeSpngRgba8)->Unit(benchmark::kMillisecond);

// Adds the conversion pass to the libspng decode, so the result is an Image like that of the
// libpng benchmarks and the times can be set side by side.
void BM_DecodeSpngPremultiplied(benchmark::State& state) {
  const auto& bytes = pictureBytes();
  for (auto _ : state) {
    std::vector<std::uint8_t> rgba;
    if (!decodeSpng(bytes, rgba)) state.SkipWithError("spng decode failed");
    Image image;
    engine::PngDecoder::fromStraightRgba(rgba, 1024, 768, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  setCounters(state);
}
BENCHMARK(BM_DecodeSpngPremultiplied)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The straight-to-premultiplied pass alone, the part both premultiplied figures share.
void BM_PremultiplyOnly(benchmark::State& state) {
  std::vector<std::uint8_t> rgba;
  // Decoded once ahead of the loop, so the timing covers the conversion alone. The Image also
  // lives across the passes here.
  decodeSpng(pictureBytes(), rgba);
  Image image;
  for (auto _ : state) {
    engine::PngDecoder::fromStraightRgba(rgba, 1024, 768, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  setCounters(state);
}
BENCHMARK(BM_PremultiplyOnly)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Every picture of the generated asset folder, read once.
const std::vector<std::vector<std::uint8_t>>& gamePictures() {
  static const std::vector<std::vector<std::uint8_t>> pictures = [] {
    std::vector<std::vector<std::uint8_t>> out;
    namespace fs = std::filesystem;
    std::error_code error;
    // The error code overloads don't throw: a missing folder or a failed step ends the walk, and
    // what was read until then is kept. Files that can't be read are left out.
    for (fs::recursive_directory_iterator it(VELLAMOOR_ASSET_DIR, error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().extension() != ".png") continue;
      if (auto bytes = engine::FileUtils::readFile(it->path().string())) {
        out.push_back(std::move(*bytes));
      }
    }
    return out;
  }();
  return pictures;
}

// The decoder is a template argument, so both variants share one loop and differ in nothing but
// the function called.
template <bool (*Decode)(std::span<const std::uint8_t>, Image&, std::string&)>
void BM_DecodeGamePictures(benchmark::State& state) {
  const auto& pictures = gamePictures();
  // An error set before the loop keeps the loop from running, so an empty list isn't timed.
  if (pictures.empty()) state.SkipWithError("no generated assets (build target assets)");
  std::int64_t pixels = 0;
  for (auto _ : state) {
    for (const auto& bytes : pictures) {
      Image image;
      std::string reason;
      if (!Decode(bytes, image, reason)) state.SkipWithError(reason.c_str());
      // The pictures differ in size, so the pixels are summed as they are decoded. One iteration
      // is a pass over the whole list.
      pixels += static_cast<std::int64_t>(image.pixels.size());
      benchmark::DoNotOptimize(image.pixels.data());
    }
  }
  state.SetBytesProcessed(pixels * 4);
  state.counters["pictures"] = static_cast<double>(pictures.size());
}
// Name() replaces the template spelling, which would otherwise be the name in reports and filters.
BENCHMARK(BM_DecodeGamePictures<engine::PngDecoder::decode>)
    ->Name("BM_DecodeGamePicturesFast")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGamePictures<engine::PngDecoder::decodeLibpng>)
    ->Name("BM_DecodeGamePicturesLibpng")
    ->Unit(benchmark::kMillisecond);

}  // namespace
