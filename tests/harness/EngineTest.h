#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AssertsFailTests.h"
#include "audio/RecordingAudioEngine.h"
#include "core/Geometry.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace engine::testing {

struct EngineTestOptions {
  // Empty: the project's asset directory (VELLAMOOR_ASSET_DIR).
  std::string assetDirectory;
  std::uint64_t seed = 1;
  // Window in pixels; the design canvas is always 1024 × 768, exact fit.
  Size frameSize{1024, 768};
};

// One log line as the engine wrote it.
struct LogEntry {
  std::string tag;
  std::string line;
};

// Fixture for everything that runs on the engine: a fresh context per test with recording audio,
// captured log lines, a temporary writable directory (removed afterwards) and a seeded random
// source, a 1024 × 768 design canvas, and helpers that drive the virtual clock and the fingers.
// Touch helpers take design points (y up); they are turned into view pixels and go through the
// director like real touches.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EngineTest();
  explicit EngineTest(EngineTestOptions options);
  ~EngineTest() override;
  // Ends the running scene (exit, cleanup, every action stopped) while the derived fixture's
  // fields still exist; a fixture that overrides TearDown calls this one last.
  void TearDown() override;

  EngineContext& context() { return *context_; }
  Director& director() { return context_->director(); }
  RecordingAudioEngine& audio();
  const std::string& writableDirectory() const { return writableDirectory_; }

  // Runs frames of 1/60 s: advance(1.0) is 60 frames.
  void advance(double seconds);
  void frames(int count);
  // The running scene becomes `scene`: at once when none runs, else through a replace and one
  // frame.
  Scene* runScene(const RefPtr<Scene>& scene);
  Scene* runningScene() { return director().getRunningScene(); }

  // Fingers, in design points. tap is a press and release of finger 0 with no frame between.
  void tap(Vec2 point);
  void press(int id, Vec2 point);
  void move(int id, Vec2 point);
  void release(int id, Vec2 point);
  void cancel(int id);
  // Finger 0 down at `from`, moved a step each frame, lifted at `to` after `seconds`.
  void drag(Vec2 from, Vec2 to, double seconds);
  void back();
  // Several fingers that are down moved in one event (a pinch or a turn), `points[i]` for
  // `ids[i]`.
  void moveTogether(const std::vector<int>& ids, const std::vector<Vec2>& points);

  // What was heard and written so far.
  const std::vector<AudioEvent>& soundEvents();
  std::vector<std::string> soundTimeline();
  std::vector<std::string> effectFilesPlayed();
  const std::vector<LogEntry>& logEntries() const { return log_; }
  // Lines only (tags dropped), in order.
  std::vector<std::string> logLines() const;
  bool logContains(const std::string& text) const;
  void clearLog() { log_.clear(); }

 private:
  Vec2 toView(Vec2 point);

  AssertsFailTests asserts_;  // first: covers the context's whole life
  std::string writableDirectory_;
  std::vector<LogEntry> log_;
  std::unique_ptr<EngineContext> context_;
  std::map<int, Vec2> fingers_;  // last view point of every finger that is down
};

}  // namespace engine::testing
