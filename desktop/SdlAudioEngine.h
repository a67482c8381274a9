#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace desktop {

// The audio engine on SDL2_mixer: one music stream for the looping music channel, effects as
// cached chunks on mixer channels, each play mapped to its id. Without a sound device it stays
// silent and keeps answering (ids, volumes) as if it played.
class SdlAudioEngine : public engine::AudioEngine {
 public:
  // Full path of a sound file named by the game.
  using PathResolver = std::function<std::string(const std::string& file)>;

  explicit SdlAudioEngine(PathResolver resolve);
  ~SdlAudioEngine() override;
  SdlAudioEngine(const SdlAudioEngine&) = delete;
  SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

  // True when a sound device was opened.
  bool isOpen() const { return open_; }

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

  // Whether the effect with this id is still sounding (false for unknown ids).
  bool isEffectPlaying(unsigned id) const;
  bool isMusicPlaying() const;
  int channelCount() const { return channels_; }

  // 0..1 → 0..128, clamped.
  static int mixerVolume(float volume);

 private:
  Mix_Chunk* chunk(const std::string& file);
  int playOnFreeChannel(Mix_Chunk* chunk, bool loop);

  PathResolver resolve_;
  bool open_ = false;
  _Mix_Music* music_ = nullptr;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  int channels_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<unsigned, int> channelOfId_;
  std::vector<unsigned> idOnChannel_;  // 0: channel holds no effect of ours
  unsigned nextId_ = 1;
};

}  // namespace desktop
