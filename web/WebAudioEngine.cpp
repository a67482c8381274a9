/*
 * Turns the engine's music and effect calls into calls by method name on the page's audio object.
 * File names go through the resolver first, and a file it cannot resolve is never sent to the
 * page. Volumes and effect ids are kept here, so they are valid even when the page has no audio
 * object.
 */
#include "WebAudioEngine.h"

#include <emscripten.h>

#include <algorithm>

// The page's audio object (shell/vellamoor.js); a page without one stays silent.
// clang-format off
EM_JS(void, web_audio_call, (const char* method, const char* path, double a, double b), {
  const audio = Module.vellamoorAudio;
  if (audio) audio[UTF8ToString(method)](path ? UTF8ToString(path) : "", a, b);
});
// clang-format on

namespace web {

namespace {

// The path pointer is good only during the call, which is enough because the script copies the
// text at once.
void call(const char* method, const std::string& path = {}, double a = 0, double b = 0) {
  web_audio_call(method, path.c_str(), a, b);
}

float clamped(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

WebAudioEngine::WebAudioEngine(PathResolver resolve) : resolve_(std::move(resolve)) {}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  const std::string path = resolve_(file);
  // An unresolved file leaves music that is already playing untouched.
  if (path.empty()) return;
  call("playMusic", path, loop ? 1 : 0);
}

void WebAudioEngine::stopBackgroundMusic() { call("stopMusic"); }

void WebAudioEngine::pauseBackgroundMusic() { call("pauseMusic"); }

void WebAudioEngine::resumeBackgroundMusic() { call("resumeMusic"); }

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clamped(volume);
  call("musicVolume", {}, musicVolume_);
}

unsigned WebAudioEngine::playEffect(const std::string& file, bool loop) {
  const unsigned id = nextId_++;
  // After 4294967295 the counter wraps to 0 and is moved on to 1, so 0 is not handed out after a
  // wrap.
  if (nextId_ == 0) nextId_ = 1;
  const std::string path = resolve_(file);
  if (!path.empty()) call("playEffect", path, id, loop ? 1 : 0);
  // The id is used up and returned even when nothing was played.
  return id;
}

// The id travels as a double, which holds every 32-bit value exactly.
void WebAudioEngine::stopEffect(unsigned id) { call("stopEffect", {}, id); }

void WebAudioEngine::stopAllEffects() { call("stopAllEffects"); }

void WebAudioEngine::pauseAllEffects() { call("pauseAllEffects"); }

void WebAudioEngine::resumeAllEffects() { call("resumeAllEffects"); }

void WebAudioEngine::setEffectsVolume(float volume) {
  // The limited value is both kept and sent, so 1.5 becomes 1 in both places.
  effectsVolume_ = clamped(volume);
  call("effectsVolume", {}, effectsVolume_);
}

}  // namespace web
