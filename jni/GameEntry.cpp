/*
 * Turns a host's calls into work on the engine's director and the application object. The first
 * init borrows the current engine context or creates one from the options, then sets the frame
 * size and runs the application. Frames, touches, the back key and pause or resume pass through
 * only while both application and context exist, and are otherwise dropped silently. The software
 * renderer is created only when a picture is first requested. Shutdown undoes this in reverse, and
 * the destructor calls it.
 */
#include "GameEntry.h"

#include "AppDelegate.h"
#include "GoogleAnalytics.h"
#include "Navigation.h"
#include "core/Log.h"
#include "demoClass.h"
#include "platform/NotificationCenter.h"
#include "render/SceneRenderer.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace vellamoor {

GameEntry::GameEntry() = default;

GameEntry::GameEntry(Options options) : options_(std::move(options)) {}

GameEntry::~GameEntry() { shutdown(); }

GameEntry& GameEntry::process() {
  // Built on the first call with default options, so configure has to reach it before its first
  // init.
  static GameEntry game;
  return game;
}

void GameEntry::observeHostCalls(HostCallObserver observer) {
  demoClass::setObserver(std::move(observer));
}

void GameEntry::observeAnalytics(HostCallObserver observer) {
  GoogleAnalytics::setObserver(std::move(observer));
}

void GameEntry::configure(Options options) {
  if (isStarted()) {
    engine::log("game entry: configure after the start is ignored");
    return;
  }
  options_ = std::move(options);
}

void GameEntry::setDeviceLanguage(const std::string& code) {
  // Kept in the options even before a start, because init hands this value to the new application.
  options_.language = code;
  if (app_) app_->setDeviceLanguageCode(code);
}

engine::EngineContext* GameEntry::context() const { return engine::EngineContext::current(); }

bool GameEntry::ready() const { return app_ && context(); }

bool GameEntry::init(int widthPixels, int heightPixels) {
  if (app_) {
    // The surface came back (GL state is the renderer's business): tell the listeners only.
    if (context()) context()->notifications().postNotification("event_come_to_foreground");
    return true;
  }
  if (widthPixels <= 0 || heightPixels <= 0) {
    engine::log("game entry: refusing a surface of %d x %d pixels", widthPixels, heightPixels);
    return false;
  }
  // An existing context is borrowed: ownContext_ stays null, the directories, seed and audio in
  // the options go unused, and shutdown will not destroy it.
  if (!context()) {
    engine::EngineContext::Options contextOptions;
    contextOptions.assetDirectory = options_.assetDirectory;
    contextOptions.writableDirectory = options_.writableDirectory;
    contextOptions.seed = options_.seed;
    // Moves the audio back end out of the options, so a start after a shutdown finds null here
    // unless configure supplies another.
    contextOptions.audio = std::move(options_.audio);
    ownContext_ = std::make_unique<engine::EngineContext>(std::move(contextOptions));
  }
  // Must come before run, so that the launch already sees the real surface size.
  context()->director().setFrameSize(
      {static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
  app_ = std::make_unique<AppDelegate>();
  app_->setDeviceLanguageCode(options_.language);
  return app_->run() == 0;
}

void GameEntry::drawFrame(float seconds) {
  if (!ready()) return;
  // A step backwards in time counts as zero; the main loop still runs.
  if (seconds < 0.0f) seconds = 0.0f;
  context()->director().mainLoop(seconds);
}

void GameEntry::render(engine::Canvas& canvas) {
  if (ready()) context()->director().drawScene(canvas);
}

const engine::Image& GameEntry::frame() {
  // Gives callers a valid reference when there is nothing to draw.
  static const engine::Image empty;
  if (!ready()) return empty;
  engine::Director& director = context()->director();
  // The sizes are read once, when the first picture is requested, and this renderer then serves
  // every later one until shutdown.
  if (!renderer_) {
    renderer_ = std::make_unique<engine::SceneRenderer>(director.getFrameSize(),
                                                        director.getDesignResolutionSize());
    renderer_->canvas().checkFrames(options_.checkFrames);
  }
  renderer_->render(director);
  return renderer_->frame();
}

void GameEntry::touchesBegin(int id, float x, float y) {
  if (ready()) context()->director().handleTouchesBegin({id}, {{x, y}});
}

void GameEntry::touchesMove(const std::vector<int>& ids, const std::vector<engine::Vec2>& points) {
  // Ids and points are parallel lists; if their lengths differ, the whole event is dropped.
  if (ready() && ids.size() == points.size()) context()->director().handleTouchesMove(ids, points);
}

void GameEntry::touchesEnd(int id, float x, float y) {
  if (ready()) context()->director().handleTouchesEnd({id}, {{x, y}});
}

void GameEntry::touchesCancel(const std::vector<int>& ids,
                              const std::vector<engine::Vec2>& points) {
  if (ready() && ids.size() == points.size()) {
    context()->director().handleTouchesCancel(ids, points);
  }
}

void GameEntry::backKey() {
  if (ready()) context()->director().handleBackKey();
}

bool GameEntry::startPartyTable() { return app_ && Navigation::toPartyTable(); }

void GameEntry::pause() {
  if (ready()) app_->applicationDidEnterBackground();
}

void GameEntry::resume() {
  if (ready()) app_->applicationWillEnterForeground();
}

void GameEntry::shutdown() {
  // Ends the director only if this entry started an application or owns the context. An entry that
  // never started, or a second shutdown, leaves a borrowed context's scene alone.
  if (context() && (app_ || ownContext_)) context()->director().end();
  // The context goes last, so the renderer and the application are destroyed while it still
  // exists.
  renderer_.reset();
  app_.reset();
  ownContext_.reset();
}

}  // namespace vellamoor
