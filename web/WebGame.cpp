/*
 * Connects the browser page's calls to the engine and the game. A successful start builds the
 * context first and then the game on top of it; after that a frame is a step, a render that
 * remembers the game's image, and a picture that converts that image for the canvas. Input and
 * lifecycle calls are passed straight to the game and do nothing while there is none.
 */
#include "WebGame.h"

#include <emscripten.h>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "GameEntry.h"
#include "WebAudioEngine.h"
#include "core/Image.h"
#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

// The page keeps the writable directory in IndexedDB; a settings write asks it to save soon.
// clang-format off
EM_JS(void, web_settings_written, (), {
  if (Module.vellamoorSave) Module.vellamoorSave();
});
// clang-format on

namespace web {

namespace {

// Swaps red and blue, keeps green in place and forces alpha to 255. For example, 0x80402010
// becomes 0xff102040, which little-endian memory holds as the bytes 40 20 10 ff.
inline std::uint32_t canvasPixel(std::uint32_t p) {
  return 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
}

// Premultiplied ARGB words to canvas bytes (R, G, B, A in memory) over black: the canvas is
// opaque, so a premultiplied colour is already the colour shown. Four pixels a step with SIMD.
void toCanvas(const engine::Image& frame, std::vector<std::uint32_t>& out) {
  const std::size_t n = frame.pixels.size();
  out.resize(n);
  const std::uint32_t* in = frame.pixels.data();
  std::uint32_t* to = out.data();
  std::size_t i = 0;
#if defined(__wasm_simd128__)
  const v128_t opaque = wasm_i32x4_splat(int(0xff000000u));
  for (; i + 4 <= n; i += 4) {
    const v128_t p = wasm_v128_load(in + i);
    // Within each four-byte pixel, bytes 0 and 2 change places, the same swap canvasPixel makes;
    // the OR below then overrides the alpha.
    const v128_t swapped =
        wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    wasm_v128_store(to + i, wasm_v128_or(swapped, opaque));
  }
#endif
  // Finishes what the SIMD loop left, at most three pixels (10 pixels: 8 above, 2 here), or
  // converts the whole frame in a build without SIMD.
  for (; i < n; ++i) to[i] = canvasPixel(in[i]);
}

}  // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() {
  // The game shuts down and is destroyed while its context still exists.
  if (game_) game_->shutdown();
  game_.reset();
  context_.reset();
}

bool WebGame::start(Options options) {
  // A repeated start succeeds without touching the running game, and its new options are ignored.
  if (game_) return true;
  options_ = std::move(options);
  engine::EngineContext::Options contextOptions;
  contextOptions.assetDirectory = options_.assetDirectory;
  contextOptions.writableDirectory = options_.writableDirectory;
  contextOptions.seed = options_.seed;
  // The resolver looks up context_ when it is called, because the audio engine is made before the
  // context; until context_ is assigned it answers with an empty path.
  contextOptions.audio = std::make_unique<WebAudioEngine>([this](const std::string& file) {
    if (!context_) return std::string();
    const std::string path = context_->files().fullPathForFilename(file);
    if (path.empty()) context_->files().reportMissing(file);
    return path;
  });
  context_ = std::make_unique<engine::EngineContext>(std::move(contextOptions));
  // The page may have reported its files before the start, so the remembered flag decides here.
  context_->files().setAssetsArriving(!assetsArrived_);
  context_->settings().setWriteObserver(
      [](const std::string&, const std::string&) { web_settings_written(); });
  engine::log("Web: no Java host, host calls are skipped (browser)");
  vellamoor::GameEntry::Options gameOptions;
  gameOptions.language = options_.language.empty() ? "en" : options_.language;
  game_ = std::make_unique<vellamoor::GameEntry>(std::move(gameOptions));
  if (!game_->init(options_.width, options_.height)) {
    engine::log("Web: the game's launch failed");
    // Dropping the game makes isStarted() false again and lets a later start try afresh.
    game_.reset();
    return false;
  }
  return true;
}

void WebGame::step(float seconds) {
  if (game_) game_->drawFrame(seconds);
}

bool WebGame::render() {
  // Cleared first, so that after a failed render picture() returns null instead of an older frame.
  frame_ = nullptr;
  if (!game_) return false;
  const engine::Image& frame = game_->frame();
  if (frame.empty()) return false;
  frame_ = &frame;
  return true;
}

const std::uint8_t* WebGame::picture() {
  if (!frame_) return nullptr;
  toCanvas(*frame_, canvas_);
  return reinterpret_cast<const std::uint8_t*>(canvas_.data());
}

void WebGame::touchBegin(int id, float x, float y) {
  if (game_) game_->touchesBegin(id, x, y);
}

void WebGame::touchMove(int id, float x, float y) {
  if (game_) game_->touchesMove({id}, {{x, y}});
}

void WebGame::touchEnd(int id, float x, float y) {
  if (game_) game_->touchesEnd(id, x, y);
}

void WebGame::touchCancel(int id, float x, float y) {
  if (game_) game_->touchesCancel({id}, {{x, y}});
}

void WebGame::backKey() {
  if (game_) game_->backKey();
}

void WebGame::pause() {
  if (game_) game_->pause();
}

void WebGame::resume() {
  if (game_) game_->resume();
}

void WebGame::assetsArrived() {
  assetsArrived_ = true;
  if (context_) context_->files().setAssetsArriving(false);
}

double WebGame::time() const { return context_ ? context_->time() : 0.0; }

std::string WebGame::sceneName() const {
  engine::Scene* scene = context_ ? context_->director().getRunningScene() : nullptr;
  if (!scene) return {};
  // The first direct child that is a Layer names the scene; without one, the scene's own class
  // name is used.
  for (const auto& child : scene->getChildren()) {
    if (dynamic_cast<engine::Layer*>(child.get())) return child->className();
  }
  return scene->className();
}

}  // namespace web
