#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/Node.h"

namespace engine {

class ActionManager;

// Runs one frame of timed work, in this order: actions, per-frame updates (scheduleUpdate), timed
// callbacks. Callbacks are keyed by (target node, member operation). Time accumulates in double
// and a callback fires when its elapsed time reaches its due time less 1e-6 s, keeping the
// remainder, so a 1 s callback in 1/60 s frames fires on frame 60 and never drifts. Work added
// during a frame first runs on the next frame; callbacks may schedule and cancel freely.
class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = Node::kRepeatForever;
  static constexpr double kTimeEpsilon = 1e-6;

  explicit Scheduler(ActionManager& actions);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // One frame of dt seconds.
  void update(float dt);

  // First run after `delay` seconds (after `interval` when delay is 0), then every `interval`
  // seconds (every frame when 0); repeat n runs n + 1 times. An operation already pending keeps
  // its pending time and count; only its interval changes.
  void schedule(Node* target, NodeCallback op, float interval, unsigned repeat, float delay,
                bool paused);
  void unschedule(const Node* target, NodeCallback op);
  bool isScheduled(const Node* target, NodeCallback op) const;
  // Timed callbacks and the per-frame update of target.
  void unscheduleAllForTarget(const Node* target);
  void unscheduleAllCallbacksForTarget(const Node* target);

  void scheduleUpdate(Node* target, bool paused);
  void unscheduleUpdate(const Node* target);
  bool isUpdateScheduled(const Node* target) const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);

  std::size_t callbackCount() const;
  // Timed callbacks and per-frame updates held for targets that are not in the running scene;
  // zero once a scene change has settled (see ActionManager::actionsOnStoppedTargets).
  std::size_t callbacksOnStoppedTargets() const;
  // Frames run so far.
  std::uint64_t frame() const { return frame_; }

 private:
  struct Timer {
    Node* target = nullptr;
    NodeCallback op = nullptr;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;
    unsigned runs = 0;
    double elapsed = 0.0;
    bool useDelay = false;
    bool paused = false;
    bool alive = true;
    std::uint64_t frame = 0;  // frame during or after which it was added
  };
  struct UpdateEntry {
    Node* target = nullptr;
    bool paused = false;
    bool alive = true;
    std::uint64_t frame = 0;
  };

  Timer* findTimer(const Node* target, NodeCallback op) const;
  void runTimer(Timer& timer, double dt);
  void runUpdates(float dt);
  void runTimers(float dt);
  void compact();

  ActionManager& actions_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<UpdateEntry> updates_;
  std::uint64_t frame_ = 0;
  bool updating_ = false;
  bool needsCompaction_ = false;
};

}  // namespace engine
