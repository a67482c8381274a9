#pragma once

#include <functional>
#include <string>

#include "audio/AudioEngine.h"

namespace web {

// The engine's sound through Web Audio: the page's script (shell/vellamoor.js) decodes the
// packaged mp3/ogg files and plays them; this side names the file and keeps the volumes.
class WebAudioEngine : public engine::AudioEngine {
 public:
  // Maps a game file name to its path in the packaged assets ("" when missing).
  using PathResolver = std::function<std::string(const std::string& file)>;
  explicit WebAudioEngine(PathResolver resolve);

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

 private:
  PathResolver resolve_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextId_ = 1;
};

}  // namespace web
