/*
 * Keeps timed callbacks and per-frame updates in two lists and runs them once a frame after the
 * actions. Cancelling marks an entry dead instead of erasing it, and compact() removes dead
 * entries straight away outside the update loops or at the end of the frame when called from
 * within them. This keeps indices and Timer references valid while callbacks change the lists.
 * Each entry also carries the frame number at which it was added, which holds new work back until
 * the next frame.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "core/Assert.h"
#include "scene/ActionManager.h"

namespace engine {

namespace {
// A timer with a tiny interval catches up at most this many runs in one frame.
constexpr int kMaxRunsPerFrame = 100;
}  // namespace

Scheduler::Scheduler(ActionManager& actions) : actions_(actions) {}

Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const Node* target, NodeCallback op) const {
  for (const auto& timer : timers_) {
    // Dead timers can stay in the list until compaction, so they are passed over here; that lets a
    // cancelled operation be scheduled again within the same frame.
    if (timer->alive && timer->target == target && timer->op == op) return timer.get();
  }
  return nullptr;
}

void Scheduler::schedule(Node* target, NodeCallback op, float interval, unsigned repeat,
                         float delay, bool paused) {
  ENGINE_ASSERT(target && op, "schedule needs a target and an operation");
  if (!target || !op) return;
  if (Timer* pending = findTimer(target, op)) {
    pending->interval = std::max(double(interval), 0.0);
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->op = op;
  timer->interval = std::max(double(interval), 0.0);
  timer->delay = std::max(double(delay), 0.0);
  // Without a positive delay the first run waits for one interval instead.
  timer->useDelay = delay > 0.0f;
  timer->repeat = repeat;
  timer->paused = paused;
  timer->frame = frame_;
  timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const Node* target, NodeCallback op) {
  if (Timer* timer = findTimer(target, op)) {
    timer->alive = false;
    needsCompaction_ = true;
  }
  // During the loops the erase must wait, since runTimer() still holds a reference to the timer
  // whose callback may be calling this.
  if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, NodeCallback op) const {
  return findTimer(target, op) != nullptr;
}

void Scheduler::unscheduleAllCallbacksForTarget(const Node* target) {
  for (auto& timer : timers_) {
    if (timer->target == target && timer->alive) {
      timer->alive = false;
      needsCompaction_ = true;
    }
  }
  if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
  unscheduleAllCallbacksForTarget(target);
  unscheduleUpdate(target);
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
  ENGINE_ASSERT(target, "scheduleUpdate needs a target");
  if (!target || isUpdateScheduled(target)) return;
  updates_.push_back({target, paused, true, frame_});
}

void Scheduler::unscheduleUpdate(const Node* target) {
  for (auto& entry : updates_) {
    if (entry.target == target && entry.alive) {
      entry.alive = false;
      needsCompaction_ = true;
    }
  }
  if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
  return std::any_of(updates_.begin(), updates_.end(),
                     [&](const UpdateEntry& e) { return e.alive && e.target == target; });
}

void Scheduler::pauseTarget(const Node* target) {
  for (auto& timer : timers_) {
    if (timer->target == target) timer->paused = true;
  }
  for (auto& entry : updates_) {
    if (entry.target == target) entry.paused = true;
  }
}

void Scheduler::resumeTarget(const Node* target) {
  for (auto& timer : timers_) {
    if (timer->target == target) timer->paused = false;
  }
  for (auto& entry : updates_) {
    if (entry.target == target) entry.paused = false;
  }
}

std::size_t Scheduler::callbackCount() const {
  return std::size_t(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->alive; }));
}

void Scheduler::update(float dt) {
  // Counted before anything runs, so work added by actions or callbacks in this frame is stamped
  // with the current number and fails the later frame checks.
  ++frame_;
  actions_.update(dt);
  updating_ = true;
  runUpdates(dt);
  runTimers(dt);
  updating_ = false;
  compact();
}

void Scheduler::runUpdates(float dt) {
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const UpdateEntry entry = updates_[i];  // copy: the list may grow while update runs
    if (!entry.alive || entry.paused || entry.frame >= frame_) continue;
    // Holds a reference so that the node outlives its own update even if that update drops the
    // last other one.
    RefPtr<Node> keep(entry.target);
    entry.target->update(dt);
  }
}

void Scheduler::runTimers(float dt) {
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Timer& timer = *timers_[i];  // owned by unique_ptr: stable while the list grows
    // Paused timers gain no elapsed time, so after resuming they wait out what was left.
    if (timer.alive && !timer.paused && timer.frame < frame_) runTimer(timer, double(dt));
  }
}

void Scheduler::runTimer(Timer& timer, double dt) {
  timer.elapsed += dt;
  // Example: interval 0.1 and a frame of 0.25 s run the callback twice and leave 0.05 s for the
  // next frame.
  for (int run = 0; run < kMaxRunsPerFrame; ++run) {
    const double due = timer.useDelay ? timer.delay : timer.interval;
    if (timer.elapsed < due - kTimeEpsilon) return;
    // May leave a tiny negative remainder when the run came within the tolerance, which keeps the
    // long-term rate exact.
    timer.elapsed = due > 0.0 ? timer.elapsed - due : 0.0;
    timer.useDelay = false;
    ++timer.runs;
    // The count already includes this run: with repeat 2 the third run is the last.
    const bool last = timer.repeat != kRepeatForever && timer.runs > timer.repeat;
    if (last) {
      // No longer pending: the callback may schedule the same operation afresh.
      timer.alive = false;
      needsCompaction_ = true;
    }
    RefPtr<Node> keep(timer.target);
    (timer.target->*timer.op)();
    // The callback may have cancelled or paused its own timer, so both flags are read again. A due
    // time of zero has no backlog to catch up and ends the loop too.
    if (last || !timer.alive || timer.paused || due <= 0.0) return;
  }
}

void Scheduler::compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t->alive; });
  std::erase_if(updates_, [](const UpdateEntry& e) { return !e.alive; });
}

}  // namespace engine
