/*
 * Keeps one current entry per track and a queue of entries waiting behind it, and poses a skeleton
 * from the current ones. Each frame update() moves the track times on and promotes queued entries
 * that are due, then apply() samples the animations in index order. A queued entry's startAt is
 * measured on the track time of the entry before it, so the two are compared only once that entry
 * is current.
 */
#include "skeleton/AnimationState.h"

#include <cmath>

#include "core/Assert.h"
#include "core/Log.h"

namespace engine {

// A looping entry wraps: track time 2.5 in a 1 second animation gives 0.5. A non-looping one stops
// at the duration and so holds its last pose. A zero-length loop gives 0 because fmod by 0 is NaN.
float AnimationState::TrackEntry::animationTime() const {
  const float duration = animation->duration;
  if (loop) return duration > 0 ? std::fmod(trackTime, duration) : 0.0f;
  return std::min(trackTime, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Entries handed out stay put when another track is first used.
  tracks_.reserve(kMaxTracks);
}

AnimationState::Track* AnimationState::track(int index) {
  ENGINE_ASSERT(index >= 0 && index < kMaxTracks, "track index out of range");
  if (index < 0 || index >= kMaxTracks) return nullptr;
  if (std::size_t(index) >= tracks_.size()) tracks_.resize(std::size_t(index) + 1);
  return &tracks_[std::size_t(index)];
}

const SpineAnimation* AnimationState::find(const std::string& name) const {
  const SpineAnimation* animation = data_->findAnimation(name);
  if (!animation) {
    engine::log("Skeleton: \"%s\" has no animation \"%s\"", data_->fileName.c_str(), name.c_str());
  }
  return animation;
}

AnimationState::TrackEntry* AnimationState::setAnimation(int index, const std::string& name,
                                                         bool loop) {
  Track* t = track(index);
  const SpineAnimation* animation = find(name);
  if (!t || !animation) return nullptr;
  // The queue is dropped only after both checks, so a bad index or an unknown name leaves the
  // track playing what it had.
  t->queue.clear();
  t->current = TrackEntry{animation, loop};
  return &*t->current;
}

AnimationState::TrackEntry* AnimationState::addAnimation(int index, const std::string& name,
                                                         bool loop, float delay) {
  Track* t = track(index);
  const SpineAnimation* animation = find(name);
  if (!t || !animation) return nullptr;
  TrackEntry entry{animation, loop};
  if (!t->current) {
    // A negative track time is the delay still to run: a delay of 0.5 starts at -0.5, and the
    // track poses nothing until it reaches 0.
    entry.trackTime = delay > 0 ? -delay : 0;
    t->current = entry;
    return &*t->current;
  }
  const bool afterCurrent = t->queue.empty();
  const TrackEntry& previous = afterCurrent ? *t->current : t->queue.back();
  if (delay > 0) {
    entry.startAt = delay;
  } else {
    const float duration = previous.animation->duration;
    float end = duration;
    if (previous.loop && duration > 0 && previous.trackTime > 0) {
      // End of the loop now playing: duration 2 at track time 5 gives (2 + 1) * 2 = 6, and a delay
      // of -0.5 then makes startAt 5.5.
      end = (std::floor(previous.trackTime / duration) + 1) * duration;
    }
    entry.startAt = std::max(0.0f, end + delay);
  }
  // A switch point already passed (the previous entry has ended and holds its last pose) means
  // "next frame", not a start part-way into the new entry.
  if (afterCurrent) entry.startAt = std::max(entry.startAt, previous.trackTime);
  t->queue.push_back(entry);
  return &t->queue.back();
}

void AnimationState::clearTrack(int index) {
  if (index < 0 || std::size_t(index) >= tracks_.size()) return;
  tracks_[std::size_t(index)] = Track{};
}

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::update(float dt) {
  for (Track& t : tracks_) advance(t, dt);
}

void AnimationState::advance(Track& t, float dt) {
  if (!t.current) return;
  TrackEntry* current = &*t.current;
  current->trackTime += dt * timeScale_ * current->timeScale;
  // A loop, because one long step can run past several short entries; each promoted entry is then
  // tested against the next one's startAt.
  while (!t.queue.empty() && current->trackTime >= t.queue.front().startAt) {
    TrackEntry next = t.queue.front();
    t.queue.pop_front();
    // The overshoot past the switch, in unscaled seconds, carried into the next entry.
    const float over = current->trackTime - next.startAt;
    // With 1 second over at scale 2, a next entry at scale 1 starts at 0.5. A scale of zero or
    // less cannot be divided out, so nothing is carried over.
    const float seconds = current->timeScale > 0 ? over / current->timeScale : 0.0f;
    next.trackTime = seconds * next.timeScale;
    t.current = next;
    current = &*t.current;
  }
}

bool AnimationState::isPosing() const {
  for (const Track& t : tracks_) {
    if (t.current && t.current->trackTime >= 0) return true;
  }
  return false;
}

bool AnimationState::apply(Skeleton& skeleton) const {
  bool posed = false;
  for (const Track& t : tracks_) {
    if (!t.current || t.current->trackTime < 0) continue;
    t.current->animation->apply(skeleton, t.current->animationTime());
    posed = true;
  }
  return posed;
}

void AnimationState::updateAndApply(Skeleton& skeleton, float dt) {
  update(dt);
  if (isPosing()) {
    // The reset gives the animations a fixed base, so values they do not write cannot keep what an
    // earlier frame left there.
    skeleton.setToSetupPose();
    apply(skeleton);
  }
  skeleton.updateWorldTransform();
}

AnimationState::TrackEntry* AnimationState::current(int index) {
  if (index < 0 || std::size_t(index) >= tracks_.size()) return nullptr;
  auto& c = tracks_[std::size_t(index)].current;
  return c ? &*c : nullptr;
}

const AnimationState::TrackEntry* AnimationState::current(int index) const {
  if (index < 0 || std::size_t(index) >= tracks_.size()) return nullptr;
  const auto& c = tracks_[std::size_t(index)].current;
  return c ? &*c : nullptr;
}

std::size_t AnimationState::queuedCount(int index) const {
  if (index < 0 || std::size_t(index) >= tracks_.size()) return 0;
  return tracks_[std::size_t(index)].queue.size();
}

}  // namespace engine
