/*
 * Gives each test its own engine with a temporary writable directory, a captured log and recorded
 * audio. Test points are in design coordinates; the touch helpers convert them to view coordinates
 * and pass them to the director as a device would. Time moves only when frames steps the main
 * loop, so advance, drag and later calls of runScene all go through it. TearDown ends the director
 * while the context still exists, and the destructor then frees both context and directory.
 */
#include "EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace engine::testing {

namespace {

std::string makeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellamoor-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place. On failure the empty name tells the destructor
  // that there is nothing to delete.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::string formatTime(double seconds) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(3) << seconds;
  return out.str();
}

}  // namespace

EngineTest::EngineTest() : EngineTest(EngineTestOptions{}) {}

EngineTest::EngineTest(EngineTestOptions options) : writableDirectory_(makeTemporaryDirectory()) {
  EngineContext::Options contextOptions;
  contextOptions.assetDirectory =
      options.assetDirectory.empty() ? std::string(VELLAMOOR_ASSET_DIR) : options.assetDirectory;
  contextOptions.writableDirectory = writableDirectory_;
  contextOptions.seed = options.seed;
  context_ = std::make_unique<EngineContext>(std::move(contextOptions));
  // The sink keeps a pointer to this fixture, so the context must not outlive it or its log_.
  context_->log().setSink([this](const std::string& tag, const std::string& line) {
    log_.push_back({tag, line});
  });
  director().setFrameSize(options.frameSize);
  // Fixes the coordinates at 1024 by 768, whatever frame size the options ask for.
  director().setDesignResolutionSize(1024, 768, Director::ResolutionPolicy::ExactFit);
}

void EngineTest::TearDown() { director().end(); }

EngineTest::~EngineTest() {
  // The context goes first, so that nothing in it still uses the directory being deleted.
  context_.reset();
  if (!writableDirectory_.empty()) {
    // Taking the error code keeps a failed deletion from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(writableDirectory_, ignored);
  }
}

RecordingAudioEngine& EngineTest::audio() {
  auto* recording = dynamic_cast<RecordingAudioEngine*>(&context_->audio());
  if (!recording) {
    ADD_FAILURE() << "the context does not record audio";
    // A reference has to be returned even after the failure is noted, so an idle recorder stands
    // in.
    static RecordingAudioEngine unused;
    return unused;
  }
  return *recording;
}

// Rounds to whole frames, so 3.15 s gives 189 even if the product falls slightly short.
void EngineTest::advance(double seconds) { frames(int(std::lround(seconds * 60.0))); }

void EngineTest::frames(int count) {
  for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
}

Scene* EngineTest::runScene(const RefPtr<Scene>& scene) {
  if (!director().getRunningScene()) {
    director().runWithScene(scene.get());
  } else {
    // A replacement waits for the next frame, so one is run before the new scene is returned; the
    // first scene needs none.
    director().replaceScene(scene.get());
    frames(1);
  }
  return director().getRunningScene();
}

Vec2 EngineTest::toView(Vec2 point) { return director().convertToUI(point); }

void EngineTest::tap(Vec2 point) {
  press(0, point);
  release(0, point);
}

void EngineTest::press(int id, Vec2 point) {
  const Vec2 view = toView(point);
  fingers_[id] = view;
  director().handleTouchesBegin({id}, {view});
}

void EngineTest::move(int id, Vec2 point) {
  const Vec2 view = toView(point);
  fingers_[id] = view;
  director().handleTouchesMove({id}, {view});
}

void EngineTest::release(int id, Vec2 point) {
  fingers_.erase(id);
  director().handleTouchesEnd({id}, {toView(point)});
}

void EngineTest::moveTogether(const std::vector<int>& ids, const std::vector<Vec2>& points) {
  std::vector<Vec2> views;
  for (std::size_t i = 0; i < ids.size() && i < points.size(); ++i) {
    views.push_back(toView(points[i]));
    fingers_[ids[i]] = views.back();
  }
  // Sends the fingers in one call, so a pinch arrives as a single event instead of one move after
  // another.
  director().handleTouchesMove(ids, views);
}

void EngineTest::cancel(int id) {
  // A cancel names no point, so the finger's last known place is used, or the origin for an
  // unknown id.
  auto it = fingers_.find(id);
  const Vec2 view = it == fingers_.end() ? Vec2() : it->second;
  fingers_.erase(id);
  director().handleTouchesCancel({id}, {view});
}

void EngineTest::drag(Vec2 from, Vec2 to, double seconds) {
  press(0, from);
  // At least one step, so even a drag of 0 s moves. In 0.5 s there are 30 steps, and the last,
  // with t at 1, lands exactly on the target.
  const int steps = std::max(1, int(std::lround(seconds * 60.0)));
  for (int i = 1; i <= steps; ++i) {
    frames(1);
    const float t = float(i) / float(steps);
    move(0, from + (to - from) * t);
  }
  release(0, to);
}

void EngineTest::back() { director().handleBackKey(); }

const std::vector<AudioEvent>& EngineTest::soundEvents() { return audio().events(); }

std::vector<std::string> EngineTest::soundTimeline() {
  std::vector<std::string> lines;
  for (const AudioEvent& event : audio().events()) {
    lines.push_back(formatTime(event.time) + " " + event.toString());
  }
  return lines;
}

std::vector<std::string> EngineTest::effectFilesPlayed() { return audio().effectFilesPlayed(); }

std::vector<std::string> EngineTest::logLines() const {
  std::vector<std::string> lines;
  for (const LogEntry& entry : log_) lines.push_back(entry.line);
  return lines;
}

bool EngineTest::logContains(const std::string& text) const {
  for (const LogEntry& entry : log_) {
    if (entry.line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine::testing
