// The functions the page calls (shell/vellamoor.js): one game per page.
#include <emscripten.h>

#include <string>

#include "WebGame.h"

namespace {

// Built on the first call from the page, then shared by the exported functions below.
web::WebGame& game() {
  static web::WebGame instance;
  return instance;
}

}  // namespace

extern "C" {

// A null language becomes "en". The seed comes as a double, the page's own number type: zero,
// negative or NaN gives 1, and a fraction is cut off, so 7.9 gives 7.
EMSCRIPTEN_KEEPALIVE int vm_start(int width, int height, const char* language, double seed) {
  web::WebGame::Options options;
  options.width = width;
  options.height = height;
  options.language = language ? language : "en";
  options.seed = seed > 0 ? static_cast<std::uint64_t>(seed) : 1;
  return game().start(options) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vm_step(double seconds) { game().step(static_cast<float>(seconds)); }

EMSCRIPTEN_KEEPALIVE int vm_render() { return game().render() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vm_picture() { return game().picture(); }

// Phases 0, 1 and 2 are begin, move and end; any other value cancels the touch.
EMSCRIPTEN_KEEPALIVE void vm_touch(int phase, int id, double x, double y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  switch (phase) {
    case 0:
      game().touchBegin(id, fx, fy);
      break;
    case 1:
      game().touchMove(id, fx, fy);
      break;
    case 2:
      game().touchEnd(id, fx, fy);
      break;
    default:
      game().touchCancel(id, fx, fy);
      break;
  }
}

EMSCRIPTEN_KEEPALIVE void vm_back() { game().backKey(); }

EMSCRIPTEN_KEEPALIVE void vm_pause() { game().pause(); }

EMSCRIPTEN_KEEPALIVE void vm_resume() { game().resume(); }

EMSCRIPTEN_KEEPALIVE void vm_assets_arrived() { game().assetsArrived(); }

EMSCRIPTEN_KEEPALIVE double vm_time() { return game().time(); }

EMSCRIPTEN_KEEPALIVE const char* vm_scene() {
  // Static so that the returned pointer outlives the call; the next call overwrites the text, so
  // the page must copy it before then.
  static std::string name;
  name = game().sceneName();
  return name.c_str();
}

}  // extern "C"

// Starts nothing: the game begins only when the page calls vm_start.
int main() { return 0; }
