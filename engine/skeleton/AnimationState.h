#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skeleton/Skeleton.h"

namespace engine {

// Plays animations on numbered tracks (applied in index order, higher tracks override) without
// mixing: a track switches from one entry to the next at once.
class AnimationState {
 public:
  struct TrackEntry {
    const SpineAnimation* animation = nullptr;
    bool loop = false;
    float trackTime = 0;  // seconds since the entry started (negative while delayed)
    float timeScale = 1;
    // For a queued entry: the previous entry's track time at which this one starts.
    float startAt = 0;

    // Time into the animation that the track time shows.
    float animationTime() const;
  };

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Plays `name` on `track` now, dropping whatever the track held or had queued. Returns the
  // entry (valid until that track changes or the next update), or null with one log line when
  // there is no such animation.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  // Queues `name` after the track's last entry: with delay > 0 it starts that many seconds after
  // the previous entry started; otherwise at the previous entry's end (for a looping entry the
  // end of its current loop) plus delay. On an empty track it plays at once, delay postponing it.
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
  // Removes the track's current and queued entries; the skeleton keeps its pose.
  void clearTrack(int track);
  void clearTracks();

  // Advances every track by dt seconds × the time scales, starting queued entries when due.
  void update(float dt);
  // Poses the skeleton from every track's current entry; false when no track posed anything.
  bool apply(Skeleton& skeleton) const;
  // One frame in the usual order: update, setup pose and apply (only while some track poses, so
  // a cleared skeleton keeps its pose), then world transforms.
  void updateAndApply(Skeleton& skeleton, float dt);

  void setTimeScale(float scale) { timeScale_ = scale; }
  float timeScale() const { return timeScale_; }
  // Null when the track holds nothing.
  TrackEntry* current(int track);
  const TrackEntry* current(int track) const;
  std::size_t queuedCount(int track) const;
  // The index-th entry waiting on the track (0 = next), or null.
  const TrackEntry* queued(int track, std::size_t index) const;
  bool isPosing() const;

  static constexpr int kMaxTracks = 16;

 private:
  struct Track {
    std::optional<TrackEntry> current;
    std::deque<TrackEntry> queue;
  };

  Track* track(int index);
  const SpineAnimation* find(const std::string& name) const;
  void advance(Track& track, float dt);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  float timeScale_ = 1;
};

}  // namespace engine
