#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"

namespace engine {

// One call on the audio engine, at virtual time in seconds. Details: music `play "FILE" loop`,
// `play "FILE"`, `stop`, `pause`, `resume`, `volume V`; effects `play ID "FILE"`, `stop ID`,
// `stopall`, `pauseall`, `resumeall`, `volume V` (V as %g).
struct AudioEvent {
  enum Kind { Music, Effect };
  double time = 0.0;
  Kind kind = Music;
  std::string detail;

  // "music play \"x.mp3\" loop" / "effect stop 3": kind and detail in one line.
  std::string toString() const;
  friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

// Silent back end that records every call with the time of a clock it is given, and keeps the
// state a real mixer would have. Effects play until stopped (nothing is decoded here).
class RecordingAudioEngine : public AudioEngine {
 public:
  using Clock = std::function<double()>;
  using EventObserver = std::function<void(const AudioEvent&)>;
  using FileExists = std::function<bool(const std::string& file)>;
  using MissingObserver = std::function<void(const std::string& file)>;

  // A null clock reads as time 0.
  explicit RecordingAudioEngine(Clock clock = {});

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

  unsigned playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return effectsVolume_; }

  void setClock(Clock clock);
  void setEventObserver(EventObserver observer);
  // With a file test set, playing a file it does not find reports it to the missing observer;
  // the call is still recorded, and such an effect is not playing.
  void setFileExists(FileExists fileExists);
  void setMissingObserver(MissingObserver observer);

  const std::vector<AudioEvent>& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  // Files of recorded effect plays, in order.
  std::vector<std::string> effectFilesPlayed() const;
  std::string lastEffectFile() const { return lastEffectFile_; }

  // Ids of the effects playing (started, not stopped), ascending.
  std::vector<unsigned> effectsPlaying() const;
  bool isEffectPlaying(unsigned id) const { return playing_.count(id) != 0; }
  // File of a playing effect ("" when the id is not playing).
  std::string effectFile(unsigned id) const;
  bool effectsPaused() const { return effectsPaused_; }

  const std::string& musicFile() const { return musicFile_; }
  bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
  bool isMusicPaused() const { return musicPlaying_ && musicPaused_; }
  bool musicLoops() const { return musicLoop_; }

 private:
  void record(AudioEvent::Kind kind, std::string detail);
  bool fileFound(const std::string& file) const;

  Clock clock_;
  EventObserver eventObserver_;
  FileExists fileExists_;
  MissingObserver missingObserver_;
  std::vector<AudioEvent> events_;

  std::string musicFile_;
  bool musicLoop_ = false;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  float musicVolume_ = 1.0f;

  struct PlayingEffect {
    std::string file;
    bool loop = false;
  };
  std::map<unsigned, PlayingEffect> playing_;
  unsigned nextEffectId_ = 1;
  bool effectsPaused_ = false;
  float effectsVolume_ = 1.0f;
  std::string lastEffectFile_;
};

}  // namespace engine
