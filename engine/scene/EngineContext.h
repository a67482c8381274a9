#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "audio/AudioEngine.h"
#include "core/Log.h"
#include "core/Random.h"

namespace engine {

class ActionManager;
class AudioEngine;
class Director;
class FileUtils;
class KeypadDispatcher;
class NotificationCenter;
class Scheduler;
class SettingsStore;
class TextureCache;
class TouchDispatcher;

// Everything the engine owns, in one place. The game reaches it through EngineContext::current()
// (the process-wide instance); tests build a fresh one per test.
class EngineContext {
 public:
  struct Options {
    std::string assetDirectory;     // where images, sounds, particles and skeletons are found
    std::string writableDirectory;  // settings store and saved pictures
    std::uint64_t seed = 1;
    std::unique_ptr<AudioEngine> audio;  // null: a silent recording back end
    // Installed before anything loads, so that what the store says at start-up reaches it too;
    // null keeps the default (stderr).
    Log::Sink logSink;
  };

  explicit EngineContext(Options options);
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The current instance (null when there is none). The constructor makes the new context
  // current; the destructor restores the previous one.
  static EngineContext* current();

  Director& director();
  Scheduler& scheduler();
  ActionManager& actionManager();
  TouchDispatcher& touchDispatcher();
  KeypadDispatcher& keypadDispatcher();
  TextureCache& textureCache();
  AudioEngine& audio();
  SettingsStore& settings();
  FileUtils& files();
  NotificationCenter& notifications();
  Log& log();
  Random& random();
  // A second stream for visual effects (particles), so that what they draw never shifts the
  // game's own picks; seeded from the same seed.
  Random& effectsRandom();

  // State a module kept for as long as this context lives (for example its file caches), made
  // on first use. Modules above the scene keep theirs here rather than in globals.
  template <class T>
  T& moduleState() {
    std::shared_ptr<void>& slot = moduleStates_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Virtual time in seconds since the context was made, advanced by the director's main loop.
  double time() const { return time_; }
  void advanceTime(double dt) { time_ += dt; }

  // Message box hook (title, text); the default logs the message.
  using MessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
  void setMessageBoxHook(MessageBoxHook hook);
  void messageBox(const std::string& title, const std::string& text);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  EngineContext* previous_ = nullptr;
  Log* previousLog_ = nullptr;
  double time_ = 0.0;
  Log log_;
  Random random_;
  Random effectsRandom_;
  MessageBoxHook messageBox_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> moduleStates_;
};

}  // namespace engine
