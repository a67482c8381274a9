// Frame cost of the effects runtimes: three 30-bone skeletons and four 150-particle systems
// updated and drawn per frame, into a counting canvas and into the pixman canvas; and the load
// time of a large skeleton.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchContext.h"
#include "core/Canvas.h"
#include "particles/ParticleEmitter.h"
#include "render/PixmanCanvas.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonJson.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Counts draws and does nothing else: the runtimes' own cost.
class CountingCanvas : public Canvas {
 public:
  Size size() const override { return {1024, 768}; }
  void drawImage(const Image&, const Rect&, const AffineTransform&, Color4B, BlendFunc) override {
    ++draws;
  }
  void fillRect(const Size&, const AffineTransform&, Color4B, BlendFunc) override {}
  void pushClip(const std::vector<Vec2>&) override {}
  void popClip() override {}
  void setAlphaOnly(bool) override {}
  long draws = 0;
};

// An atlas page of eight 32 × 32 regions, every other one stored turned.
std::string atlasText() {
  // Regions start 32 apart but are 30 wide, which leaves a gap of 2 between neighbours. Region 3
  // starts at x = 96 and, being odd, gets the rotate line. The eight together span 8 × 32 = 256,
  // the width of the page.
  std::string text = "page.png\nsize: 256, 64\n";
  for (int i = 0; i < 8; ++i) {
    text += "r" + std::to_string(i) + "\n  bounds: " + std::to_string(i * 32) + ", 0, 30, 30\n";
    if (i % 2) text += "  rotate: 90\n";
  }
  return text;
}

// A binary tree of `bones` bones, one region slot per bone but the root, and `animations`
// animations keying every bone's rotation (eased), translation and scale and every slot's colour.
std::string skeletonJson(int bones, int animations) {
  // The root bone is written here, ahead of the loop, so each later bone can begin with a comma.
  std::string json = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "b0"})";
  // Parent (i - 1) / 2 is always an earlier bone, so a parent is defined before its children:
  // bones 1 and 2 hang on 0, bone 5 on 2. The rotation stays within 0 to 39; bone 6 gets 42 % 40 =
  // 2.
  for (int i = 1; i < bones; ++i) {
    json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
            std::to_string((i - 1) / 2) + R"(", "x": 12, "rotation": )" +
            std::to_string(i * 7 % 40) + "}";
  }
  json += R"(], "slots": [)";
  // Starts at 1 because the root has no slot. The attachments go round the eight regions of
  // atlasText(), so slot 9 shows r1.
  for (int i = 1; i < bones; ++i) {
    // The conditional yields a plain character pointer, so one operand must be a std::string for +
    // to join text.
    json += (i > 1 ? ", " : "") + std::string(R"({"name": "s)") + std::to_string(i) +
            R"(", "bone": "b)" + std::to_string(i) + R"(", "attachment": "r)" +
            std::to_string(i % 8) + R"("})";
  }
  json += R"(], "skins": [{"name": "default", "attachments": {)";
  // A skin finds a picture by slot name and attachment name together, so this loop must use the
  // same i % 8 as the slots above.
  for (int i = 1; i < bones; ++i) {
    json += (i > 1 ? ", " : "") + std::string(R"("s)") + std::to_string(i) + R"(": {"r)" +
            std::to_string(i % 8) + R"(": {"x": 6, "width": 30, "height": 30}})";
  }
  json += R"(}}], "animations": {)";
  for (int a = 0; a < animations; ++a) {
    json += (a ? ", " : "") + std::string(R"("anim)") + std::to_string(a) + R"(": {"bones": {)";
    // Starts at 0, since the root is animated too. Fields left out of a key take the format's
    // defaults, so the first key is at time 0 and the one at time 1 is back in the rest pose,
    // which lets a loop close without a jump.
    for (int i = 0; i < bones; ++i) {
      json +=
          (i ? ", " : "") + std::string(R"("b)") + std::to_string(i) + R"(": {)" +
          R"("rotate": [{"curve": 0.25, "c3": 0.75}, {"time": 0.5, "angle": 15, "curve": 0.25, "c3": 0.75}, {"time": 1}],)" +
          R"("translate": [{}, {"time": 0.5, "x": 3, "y": 2}, {"time": 1}],)" +
          R"("scale": [{"curve": "stepped"}, {"time": 0.5, "x": 1.1}, {"time": 1}]})";
    }
    json += R"(}, "slots": {)";
    // Slots start at 1 here as well, matching the slot list.
    for (int i = 1; i < bones; ++i) {
      json += (i > 1 ? ", " : "") + std::string(R"("s)") + std::to_string(i) +
              R"(": {"color": [{"color": "ffffffff"}, {"time": 1, "color": "ffd0d0ff"}]})";
    }
    json += "}}";
  }
  return json + "}}";
}

ParticleConfig particles150() {
  ParticleConfig c;
  c.maxParticles = 150;
  // The emitter does not run out, so a long measurement keeps a steady number of particles.
  c.duration = ParticleConfig::kForever;
  // With the variance, lives last between 1.2 and 1.8 s.
  c.particleLifespan = 1.5f;
  c.particleLifespanVariance = 0.3f;
  c.angle = 90;
  c.angleVariance = 40;
  c.speed = 120;
  c.speedVariance = 30;
  c.gravity = {0, -150};
  c.radialAcceleration = 10;
  c.tangentialAcceleration = 5;
  c.startColor = {1, 0.8f, 0.3f, 1};
  c.finishColor = {1, 0.3f, 0.8f, 0};
  c.startParticleSize = 18;
  c.finishParticleSize = 4;
  c.rotationEnd = 180;
  // The destination factor of one adds each particle to what is already drawn, so overlapping
  // particles grow brighter.
  c.blendFuncSource = gl::SRC_ALPHA;
  c.blendFuncDestination = gl::ONE;
  return c;
}

// The load shared by the two frame benchmarks. The constructor builds and warms it; a frame is
// then update() followed by draw(), which shows the state that update() left.
struct Scene {
  struct Figure {
    Skeleton skeleton;
    AnimationState state;
    AffineTransform place;
  };

  Scene() {
    // Comes first because the parsing below runs without an engine context and would write to the
    // process log.
    bench::BenchContext::quietProcessLog();
    auto atlas = Atlas::parse(atlasText(), "bench.atlas");
    auto data = SkeletonJson::read(skeletonJson(30, 2), atlas, 1, "bench.json");
    for (int i = 0; i < 3; ++i) {
      // The figures share one loaded `data`, while each has its own skeleton and animation state.
      // They stand at x = 200, 500 and 800.
      figures.push_back({Skeleton(data), AnimationState(data),
                         AffineTransform::translation(200.0f + 300 * i, 150) *
                             AffineTransform::scaling(0.8f, 0.8f)});
      figures.back().state.setAnimation(0, "anim0", true);
      // Queued behind anim0 on the same track. Both loop, so the figures keep moving however long
      // the measurement lasts.
      figures.back().state.addAnimation(0, "anim1", true, 0);
    }
    for (int i = 0; i < 4; ++i) emitters.emplace_back(particles150());
    // Warm up to the steady population.
    for (int f = 0; f < 240; ++f) update();
  }

  void update() {
    for (Figure& f : figures) f.state.updateAndApply(f.skeleton, kFrame);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      // The emitters stand at x = 150, 400, 650 and 900. They draw from one random generator, so
      // their order affects which values each of them gets.
      emitters[i].update(kFrame, random, {150.0f + 250 * float(i), 400});
    }
  }

  void draw(Canvas& canvas) {
    // The atlas text names a single page, so one entry is enough.
    const Image* pages[] = {&page};
    for (const Figure& f : figures) f.skeleton.draw(canvas, pages, f.place);
    for (const ParticleEmitter& e : emitters) e.draw(canvas, spark, {});
  }

  std::vector<Figure> figures;
  std::vector<ParticleEmitter> emitters;
  // A fixed seed repeats the same random sequence in each run, which keeps results comparable.
  Random random{42};
  Image page{256, 64, std::vector<std::uint32_t>(256 * 64, 0xff80a0c0)};
  Image spark{32, 32, std::vector<std::uint32_t>(32 * 32, 0x80808080)};
};

void BM_FxFrameCounting(benchmark::State& state) {
  Scene scene;
  CountingCanvas canvas;
  for (auto _ : state) {
    scene.update();
    scene.draw(canvas);
  }
  // The canvas counts over the whole run, so the total is divided by the number of iterations.
  state.counters["draws/frame"] = double(canvas.draws) / double(state.iterations());
}
BENCHMARK(BM_FxFrameCounting)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

void BM_FxFramePixman(benchmark::State& state) {
  Scene scene;
  // Declared before the canvas that draws into it, so it is destroyed after the canvas.
  Image frame{1024, 768, std::vector<std::uint32_t>(1024 * 768)};
  PixmanCanvas canvas(frame, {1024, 768});
  for (auto _ : state) {
    // Clearing is part of the timed frame; BM_PixmanClearOnly times it alone so that its share can
    // be told apart.
    canvas.clear({0, 0, 0, 255});
    scene.update();
    scene.draw(canvas);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_FxFramePixman)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The part of the pixman frame that is not ours: clearing the 1024 × 768 surface.
void BM_PixmanClearOnly(benchmark::State& state) {
  Image frame{1024, 768, std::vector<std::uint32_t>(1024 * 768)};
  PixmanCanvas canvas(frame, {1024, 768});
  for (auto _ : state) {
    canvas.clear({0, 0, 0, 255});
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_PixmanClearOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_LoadSkeleton100Bones20Animations(benchmark::State& state) {
  bench::BenchContext::quietProcessLog();
  // The texts are made once, outside the timed loop. Each iteration parses both again, so the
  // small atlas is included in the load time.
  const std::string json = skeletonJson(100, 20);
  const std::string atlasSource = atlasText();
  for (auto _ : state) {
    auto atlas = Atlas::parse(atlasSource, "bench.atlas");
    auto data = SkeletonJson::read(json, atlas, 1, "bench.json");
    benchmark::DoNotOptimize(data.get());
  }
  state.counters["json bytes"] = double(json.size());
}
BENCHMARK(BM_LoadSkeleton100Bones20Animations)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
