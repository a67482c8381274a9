/*
 * Keeps a log of audio calls and a model of what would be playing, without producing sound.
 * Requests go through record, which stamps them with the clock and tells the observer. Play
 * requests then ask fileFound whether the file exists; a missing file is still logged but does not
 * count as playing. The text written by playEffect is parsed again by effectFilesPlayed, so the
 * two must change together.
 */
#include "audio/RecordingAudioEngine.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Six significant digits hide float noise, so 0.7f reads as "volume 0.7".
std::string volumeText(float volume) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "volume %g", static_cast<double>(volume));
  return buffer;
}

std::string quoted(const std::string& file) { return "\"" + file + "\""; }

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

std::string AudioEvent::toString() const {
  return std::string(kind == Music ? "music " : "effect ") + detail;
}

RecordingAudioEngine::RecordingAudioEngine(Clock clock) : clock_(std::move(clock)) {}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  record(AudioEvent::Music, "play " + quoted(file) + (loop ? " loop" : ""));
  musicFile_ = file;
  musicLoop_ = loop;
  // A missing file also ends the playing state of the music before it, as the new request replaces
  // it.
  musicPlaying_ = fileFound(file);
  musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic() {
  record(AudioEvent::Music, "stop");
  musicPlaying_ = false;
  musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
  record(AudioEvent::Music, "pause");
  // The request is logged either way, but only playing music can become paused.
  if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
  record(AudioEvent::Music, "resume");
  musicPaused_ = false;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
  // Clamped before logging, so a request for 1.5 is recorded as "volume 1".
  musicVolume_ = clampVolume(volume);
  record(AudioEvent::Music, volumeText(musicVolume_));
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
  // The id is used up and returned even when the file is missing, so ids in the log stay distinct.
  const unsigned id = nextEffectId_++;
  record(AudioEvent::Effect, "play " + std::to_string(id) + " " + quoted(file));
  lastEffectFile_ = file;
  // The entry stays until a stop call removes it, looping or not, as nothing here tracks the
  // effect's natural end.
  if (fileFound(file)) playing_[id] = {file, loop};
  return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
  record(AudioEvent::Effect, "stop " + std::to_string(id));
  playing_.erase(id);
}

void RecordingAudioEngine::stopAllEffects() {
  record(AudioEvent::Effect, "stopall");
  playing_.clear();
}

void RecordingAudioEngine::pauseAllEffects() {
  record(AudioEvent::Effect, "pauseall");
  effectsPaused_ = true;
}

void RecordingAudioEngine::resumeAllEffects() {
  record(AudioEvent::Effect, "resumeall");
  effectsPaused_ = false;
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  record(AudioEvent::Effect, volumeText(effectsVolume_));
}

void RecordingAudioEngine::setClock(Clock clock) { clock_ = std::move(clock); }

void RecordingAudioEngine::setEventObserver(EventObserver observer) {
  eventObserver_ = std::move(observer);
}

void RecordingAudioEngine::setFileExists(FileExists fileExists) {
  fileExists_ = std::move(fileExists);
}

void RecordingAudioEngine::setMissingObserver(MissingObserver observer) {
  missingObserver_ = std::move(observer);
}

std::vector<std::string> RecordingAudioEngine::effectFilesPlayed() const {
  std::vector<std::string> files;
  for (const AudioEvent& event : events_) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that skips stop, pause and volume events.
    if (event.kind != AudioEvent::Effect || event.detail.rfind("play ", 0) != 0) continue;
    const auto open = event.detail.find('"');
    // Takes the text between the outer quotes. For play 3 "a.ogg" the size is 14 and the first
    // quote is at 7, so 5 characters are taken from position 8.
    files.push_back(event.detail.substr(open + 1, event.detail.size() - open - 2));
  }
  return files;
}

std::vector<unsigned> RecordingAudioEngine::effectsPlaying() const {
  std::vector<unsigned> ids;
  for (const auto& [id, effect] : playing_) ids.push_back(id);
  return ids;
}

std::string RecordingAudioEngine::effectFile(unsigned id) const {
  const auto found = playing_.find(id);
  return found == playing_.end() ? std::string() : found->second.file;
}

void RecordingAudioEngine::record(AudioEvent::Kind kind, std::string detail) {
  // Without a clock, events carry time 0.
  events_.push_back({clock_ ? clock_() : 0.0, kind, std::move(detail)});
  if (eventObserver_) eventObserver_(events_.back());
}

bool RecordingAudioEngine::fileFound(const std::string& file) const {
  // With no file check set, every file counts as found and the missing observer stays silent.
  if (!fileExists_ || fileExists_(file)) return true;
  if (missingObserver_) missingObserver_(file);
  return false;
}

}  // namespace engine
