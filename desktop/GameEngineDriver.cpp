/*
 * Runs the real game behind the driver interface. init() builds the engine context with its audio
 * and log, hooks the observers, starts the Java host and launches the game, in that order; the
 * destructor takes the game down before the context. Drawing, touch and lifecycle calls go to
 * game_ and are skipped while it is null. The callbacks given to the engine capture this and test
 * observer_ or context_ at each call, since either may be null at that moment.
 */
#include "GameEngineDriver.h"

#include <cstdlib>
#include <set>
#include <string>

#include "GameEntry.h"
#include "GameObserver.h"
#include "HostCallbacks.h"
#include "SdlAudioEngine.h"
#include "audio/RecordingAudioEngine.h"
#include "input/TouchDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace desktop {

namespace {

// The Java methods of the host that take an argument; the rest take none.
bool takesArgument(const std::string& method) {
  static const std::set<std::string> withArgument = {"call_multilang"};
  // The answer becomes the hasArgument flag of hostCall, so a method with an argument must be
  // listed here for its argument to show in the event log.
  return withArgument.count(method) != 0;
}

// idsOf() and pointsOf() walk the fingers in the same order, so an index means the same finger in
// both results.
std::vector<int> idsOf(const std::vector<Finger>& fingers) {
  std::vector<int> ids;
  for (const Finger& f : fingers) ids.push_back(f.id);
  return ids;
}

std::vector<engine::Vec2> pointsOf(const std::vector<Finger>& fingers) {
  std::vector<engine::Vec2> points;
  for (const Finger& f : fingers) points.push_back({f.x, f.y});
  return points;
}

}  // namespace

GameEngineDriver::GameEngineDriver(GameSettings settings) : settings_(std::move(settings)) {}

GameEngineDriver::~GameEngineDriver() {
  // The game is shut down and destroyed while context_ still exists.
  if (game_) game_->shutdown();
  game_.reset();
  // These observers are set through static functions and capture this, so they must be cleared
  // before the driver is gone.
  unhookObservers();
  context_.reset();
}

std::string GameEngineDriver::layerClassOf(engine::Scene* scene) {
  if (!scene) return {};
  // The first child that is a Layer names the scene; without one the scene's own class name is
  // used.
  for (const auto& child : scene->getChildren()) {
    if (dynamic_cast<engine::Layer*>(child.get())) return child->className();
  }
  return scene->className();
}

// Runs before context_ is assigned, as the audio engine is one of the context's options. The
// callbacks therefore look context_ up when called instead of keeping a pointer to it.
std::unique_ptr<engine::AudioEngine> GameEngineDriver::makeAudio() {
  if (settings_.headless) {
    auto audio = std::make_unique<engine::RecordingAudioEngine>(
        [this] { return context_ ? context_->time() : 0.0; });
    audio->setEventObserver([this](const engine::AudioEvent& event) {
      if (!observer_) return;
      if (event.kind == engine::AudioEvent::Music) {
        observer_->music(event.detail);
      } else {
        observer_->effect(event.detail);
      }
    });
    audio->setFileExists([this](const std::string& file) {
      // With no context to ask, a file counts as present, so nothing is reported missing too
      // early.
      return !context_ || context_->files().isFileExist(file);
    });
    audio->setMissingObserver([this](const std::string& file) {
      if (context_) context_->files().reportMissing(file);
    });
    return audio;
  }
  return std::make_unique<SdlAudioEngine>([this](const std::string& file) {
    // Without a context the name is passed on as it is. With one, a file that cannot be found is
    // reported and gives an empty path.
    if (!context_) return file;
    const std::string path = context_->files().fullPathForFilename(file);
    if (path.empty()) context_->files().reportMissing(file);
    return path;
  });
}

void GameEngineDriver::startHost() {
  if (!settings_.startHost) return;
  std::string reason;
  // A failure is only logged, and init() goes on without the host.
  if (host_.start(&reason)) {
    engine::log("Player: desktop host running in the JVM");
  } else {
    engine::log("Player: no Java host, host calls are skipped (%s)", reason.c_str());
  }
}

engine::Log::Sink GameEngineDriver::logSink() {
  return [this](const std::string& tag, const std::string& line) {
    if (observer_) observer_->logLine(tag, line);
    // The window player also prints its log, as the engine does by default.
    if (!settings_.headless) stderrLog_.write(tag, line);
  };
}

void GameEngineDriver::hookObservers() {
  context_->director().setSceneObserver([this](engine::Scene* scene) {
    if (observer_) observer_->sceneStarted(layerClassOf(scene));
  });
  context_->settings().setWriteObserver([this](const std::string& key, const std::string& value) {
    if (observer_) observer_->settingsWrite(key, value);
  });
  context_->files().setMissingFileObserver([this](const std::string& file) {
    if (observer_) observer_->missingAsset(file);
  });
  // The argument is passed on even for methods that take none; the flag tells the observer whether
  // to show it.
  vellamoor::GameEntry::observeHostCalls(
      [this](const std::string& method, const std::string& argument) {
        if (observer_) observer_->hostCall(method, argument, takesArgument(method));
      });
  vellamoor::GameEntry::observeAnalytics(
      [this](const std::string& method, const std::string& argument) {
        if (observer_) observer_->analytics(method, argument);
      });
}

void GameEngineDriver::unhookObservers() {
  vellamoor::GameEntry::observeHostCalls({});
  vellamoor::GameEntry::observeAnalytics({});
}

bool GameEngineDriver::init(int widthPixels, int heightPixels) {
  // Once the game exists, another init only hands it the new size; the context, observers and host
  // stay as they are.
  if (game_) return game_->init(widthPixels, heightPixels);
  engine::EngineContext::Options options;
  options.assetDirectory = settings_.assetDirectory;
  options.writableDirectory = settings_.writableDirectory;
  options.seed = settings_.seed;
  options.audio = makeAudio();
  options.logSink = logSink();
  // The options are moved because they own the audio engine through a unique_ptr.
  context_ = std::make_unique<engine::EngineContext>(std::move(options));
  // Hooked before the launch so that its first scene, setting writes and missing files reach the
  // observer.
  hookObservers();
  // The host comes up before the launch: the launch already talks to it.
  startHost();
  vellamoor::GameEntry::Options gameOptions;
  gameOptions.language = settings_.language.empty() ? "en" : settings_.language;
  gameOptions.checkFrames = checksFrames();
  game_ = std::make_unique<vellamoor::GameEntry>(std::move(gameOptions));
  if (!game_->init(widthPixels, heightPixels)) {
    failure_ = "the game's launch failed";
    return false;
  }
  // Kept in a member so that drawFrame() need not read the environment each time.
  checksFrames_ = checksFrames();
  startAtChosenScene();
  return true;
}

// VELLAMOOR_START_SCENE=KIDS_EATVIEW: a play that starts at the party table, as the kitchen's
// finish would bring it in (until plays can cook their way there).
void GameEngineDriver::startAtChosenScene() {
  const char* scene = std::getenv("VELLAMOOR_START_SCENE");
  // Unset or empty means the usual start, with no message.
  if (!scene || !*scene) return;
  // An unknown name and a party table that refuses to start both fall through to the log line;
  // init() still succeeds and play goes on from the usual scene.
  if (std::string(scene) == "KIDS_EATVIEW" && game_->startPartyTable()) return;
  engine::log("Player: cannot start at scene \"%s\"", scene);
}

// VELLAMOOR_CHECK_FRAMES=1: every frame is drawn, and each one the renderer redraws only in
// part is checked against drawing it afresh (a play's check that the screen shows what it
// should).
bool GameEngineDriver::checksFrames() {
  const char* check = std::getenv("VELLAMOOR_CHECK_FRAMES");
  // Only the first character counts: "1" and "yes" switch the check on, "0" and "01" leave it off.
  return check && *check && *check != '0';
}

void GameEngineDriver::drawFrame(double dt) {
  if (!game_) return;
  game_->drawFrame(static_cast<float>(dt));
  // The picture is dropped; the call is made for the drawing and its check, which would otherwise
  // wait until somebody asks for a frame.
  if (checksFrames_) game_->frame();
}

const engine::Image& GameEngineDriver::frame() {
  // The result is a reference, so the empty picture has to be a member rather than a local.
  if (!game_) return empty_;
  return game_->frame();
}

void GameEngineDriver::touchBegin(const Finger& f) {
  if (game_) game_->touchesBegin(f.id, f.x, f.y);
}

void GameEngineDriver::touchesMove(const std::vector<Finger>& fingers) {
  if (game_) game_->touchesMove(idsOf(fingers), pointsOf(fingers));
}

void GameEngineDriver::touchEnd(const Finger& f) {
  if (game_) game_->touchesEnd(f.id, f.x, f.y);
}

void GameEngineDriver::touchesCancel(const std::vector<Finger>& fingers) {
  if (game_) game_->touchesCancel(idsOf(fingers), pointsOf(fingers));
}

void GameEngineDriver::backKey() {
  if (game_) game_->backKey();
}

void GameEngineDriver::pause() {
  if (game_) game_->pause();
}

void GameEngineDriver::resume() {
  if (game_) game_->resume();
}

// This and the next three callbacks go to static functions of HostCallbacks and do not test game_.
void GameEngineDriver::isAdColonyAdAvailable() { HostCallbacks::adColonyAdAvailable(); }

void GameEngineDriver::adColonyVideoShown() { HostCallbacks::adColonyVideoShown(); }

void GameEngineDriver::saveShareCallback() { HostCallbacks::saveShareDone(); }

void GameEngineDriver::scaleMyView(const std::string& value) { HostCallbacks::scaleMyView(value); }

bool GameEngineDriver::multiTouchEnabled() const {
  // Reads as off before init(), when there is no context yet.
  return context_ && context_->touchDispatcher().isMultipleTouchEnabled();
}

// Stays false when the host was switched off in the settings or failed to start.
bool GameEngineDriver::exitRequested() const { return host_.exitRequested(); }

}  // namespace desktop
