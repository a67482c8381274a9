/*
 * Builds the engine's services in dependency order, makes the new context and its log current, and
 * takes all of it down in reverse. Scenes and nodes find the services through current(), so the
 * context has to stay current until the last of them is gone. Contexts nest: each remembers the
 * context and the log that were current before it.
 */
#include "scene/EngineContext.h"

#include <cassert>

#include "audio/RecordingAudioEngine.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "platform/TextureCache.h"
#include "scene/ActionManager.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {
// Returns a reference to a function-local static, so callers can assign through it and it is
// initialised on first use, whatever the order of static initialisation.
EngineContext*& currentContext() {
  static EngineContext* context = nullptr;
  return context;
}
}  // namespace

// Declared in the order of construction; torn down explicitly in reverse.
struct EngineContext::Parts {
  std::unique_ptr<FileUtils> files;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<NotificationCenter> notifications;
  std::unique_ptr<AudioEngine> audio;
  std::unique_ptr<ActionManager> actions;
  std::unique_ptr<Scheduler> scheduler;
  std::unique_ptr<TouchDispatcher> touch;
  std::unique_ptr<KeypadDispatcher> keypad;
  std::unique_ptr<Director> director;
};

// previous_ is read in the initialiser list, before the body makes this context current. The XOR
// gives the effects stream a different seed that still follows from options.seed, so one seed
// reproduces both.
EngineContext::EngineContext(Options options)
    : parts_(std::make_unique<Parts>()),
      previous_(currentContext()),
      random_(options.seed),
      effectsRandom_(options.seed ^ 0x5eedf00dULL) {
  currentContext() = this;
  previousLog_ = currentLog();
  currentLog() = &log_;
  if (options.logSink) log_.setSink(std::move(options.logSink));
  // The order matters: settings and textures take the file service, the scheduler takes the action
  // manager, and the director's constructor calls touchDispatcher() on this context.
  parts_->files = std::make_unique<FileUtils>(options.assetDirectory, options.writableDirectory);
  parts_->settings = std::make_unique<SettingsStore>(parts_->files->writableDirectory());
  parts_->textures = std::make_unique<TextureCache>(*parts_->files);
  parts_->notifications = std::make_unique<NotificationCenter>();
  if (options.audio) {
    parts_->audio = std::move(options.audio);
  } else {
    // Reads time_ at each call, so recordings follow the virtual clock and not wall time.
    parts_->audio = std::make_unique<RecordingAudioEngine>([this] { return time_; });
  }
  parts_->actions = std::make_unique<ActionManager>();
  parts_->scheduler = std::make_unique<Scheduler>(*parts_->actions);
  parts_->touch = std::make_unique<TouchDispatcher>();
  parts_->keypad = std::make_unique<KeypadDispatcher>();
  parts_->director = std::make_unique<Director>(*this);
  messageBox_ = [](const std::string& title, const std::string& text) {
    // The qualifier is needed because the member log() hides the free function of that name here.
    engine::log("%s: %s", title.c_str(), text.c_str());
  };
}

EngineContext::~EngineContext() {
  // The scenes go first, while everything their nodes call on still exists and this context is
  // still current.
  EngineContext* previousCurrent = currentContext();
  // Another context may be current by now, and destructors such as Layer's unregister through
  // current(), so they must find this one.
  currentContext() = this;
  parts_->director->end();
  parts_->director.reset();
  // Cleared by hand while the other services still exist; left to member destruction, it would
  // happen after they are gone.
  moduleStates_.clear();
  parts_->keypad.reset();
  parts_->touch.reset();
  parts_->scheduler.reset();
  parts_->actions.reset();
  parts_->audio.reset();
  parts_->notifications.reset();
  parts_->textures.reset();
  parts_->settings.reset();
  parts_->files.reset();
  // If this context was current, the one before it returns; otherwise the context that was current
  // stays so.
  currentContext() = previousCurrent == this ? previous_ : previousCurrent;
  if (currentLog() == &log_) currentLog() = previousLog_;
}

EngineContext* EngineContext::current() { return currentContext(); }

// These accessors dereference without a check, so a part may be asked for only after the
// constructor has made it and before the destructor resets it.
Director& EngineContext::director() { return *parts_->director; }
Scheduler& EngineContext::scheduler() { return *parts_->scheduler; }
ActionManager& EngineContext::actionManager() { return *parts_->actions; }
TouchDispatcher& EngineContext::touchDispatcher() { return *parts_->touch; }
KeypadDispatcher& EngineContext::keypadDispatcher() { return *parts_->keypad; }
TextureCache& EngineContext::textureCache() { return *parts_->textures; }
AudioEngine& EngineContext::audio() { return *parts_->audio; }
SettingsStore& EngineContext::settings() { return *parts_->settings; }
FileUtils& EngineContext::files() { return *parts_->files; }
NotificationCenter& EngineContext::notifications() { return *parts_->notifications; }
Log& EngineContext::log() { return log_; }
Random& EngineContext::random() { return random_; }

Random& EngineContext::effectsRandom() { return effectsRandom_; }

void EngineContext::setMessageBoxHook(MessageBoxHook hook) {
  // An empty hook brings the logging default back instead of silencing messages.
  if (hook) {
    messageBox_ = std::move(hook);
  } else {
    messageBox_ = [](const std::string& title, const std::string& text) {
      engine::log("%s: %s", title.c_str(), text.c_str());
    };
  }
}

void EngineContext::messageBox(const std::string& title, const std::string& text) {
  // The hook is empty until the constructor's last step, so a message sent earlier is dropped
  // here.
  if (messageBox_) messageBox_(title, text);
}

}  // namespace engine
