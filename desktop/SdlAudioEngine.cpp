/*
 * Plays sound through SDL_mixer: one piece of music at a time, and effects on a growing pool of
 * channels. open_ is set only once the device is open; without it calls make no sound, though
 * volumes are still stored and effect ids handed out. playEffect takes the sound from the chunk
 * cache, finds a channel and records the pair in channelOfId_ and idOnChannel_. The two must
 * change together, as stopEffect and isEffectPlaying reach a channel only through that record.
 */
#include "SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "core/Log.h"

namespace desktop {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

SdlAudioEngine::SdlAudioEngine(PathResolver resolve) : resolve_(std::move(resolve)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log("SdlAudioEngine: no sound (%s)", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::log("SdlAudioEngine: no sound device (%s)", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  channels_ = Mix_AllocateChannels(kFirstChannels);
  // One slot per channel, 0 meaning that no effect is recorded there.
  idOnChannel_.assign(static_cast<std::size_t>(channels_), 0);
  Mix_Volume(-1, mixerVolume(effectsVolume_));
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

SdlAudioEngine::~SdlAudioEngine() {
  if (!open_) return;
  // Playback stops before the data it reads is freed, and the data is freed before the device
  // closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioEngine::mixerVolume(float volume) {
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  // Rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 + 0.5, cut to 90.
  return static_cast<int>(clamped * MIX_MAX_VOLUME + 0.5f);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (!open_) return;
  if (music_) {
    Mix_FreeMusic(music_);  // halts it first
    music_ = nullptr;
  }
  const std::string path = resolve_ ? resolve_(file) : file;
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    engine::log("SdlAudioEngine: cannot load music %s: %s", file.c_str(), Mix_GetError());
    return;
  }
  // Mix_PlayMusic takes 1 for a single play, whereas Mix_PlayChannel counts extra repeats and
  // takes 0.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    engine::log("SdlAudioEngine: cannot play music %s: %s", file.c_str(), Mix_GetError());
  }
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioEngine::stopBackgroundMusic() {
  if (open_) Mix_HaltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
  if (open_) Mix_ResumeMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlAudioEngine::isMusicPlaying() const {
  // Mix_PlayingMusic counts paused music as playing, hence the second test.
  return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& file) {
  // Keyed by the name as given, so a hit skips the resolver as well as the load.
  if (const auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  const std::string path = resolve_ ? resolve_(file) : file;
  Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
  if (!loaded) {
    engine::log("SdlAudioEngine: cannot load effect %s: %s", file.c_str(), Mix_GetError());
  }
  // A failure is remembered too: every retry would log again and leak a little inside SDL.
  chunks_[file] = loaded;
  return loaded;
}

int SdlAudioEngine::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // The pool doubles from 32 to 64, 128 and 256; once it is at 256, a sound that finds no channel
  // is given up with a negative result.
  while (channel < 0 && channels_ < kMaxChannels) {
    // Every channel busy: grow the pool rather than drop the sound.
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
    idOnChannel_.resize(static_cast<std::size_t>(channels_), 0);
    // Newly added channels do not have the effects volume yet.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  return channel;
}

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop) {
  const unsigned id = nextId_++;
  // When the counter wraps, 0 is skipped, as it marks an empty slot in idOnChannel_.
  if (nextId_ == 0) nextId_ = 1;
  if (!open_) return id;
  Mix_Chunk* sound = chunk(file);
  if (!sound) return id;
  const int channel = playOnFreeChannel(sound, loop);
  if (channel < 0) {
    engine::log("SdlAudioEngine: cannot play effect %s: %s", file.c_str(), Mix_GetError());
    return id;
  }
  // The channel's previous effect has finished; its id no longer reaches this channel.
  const auto slot = static_cast<std::size_t>(channel);
  // If id 5 ended on channel 3 and id 9 now starts there, dropping 5 keeps stopEffect(5) from
  // halting 9.
  if (idOnChannel_[slot] != 0) channelOfId_.erase(idOnChannel_[slot]);
  idOnChannel_[slot] = id;
  channelOfId_[id] = channel;
  Mix_Volume(channel, mixerVolume(effectsVolume_));
  return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
  const auto it = channelOfId_.find(id);
  if (it == channelOfId_.end()) return;
  // Copied before the erase invalidates the iterator.
  const int channel = it->second;
  channelOfId_.erase(it);
  idOnChannel_[static_cast<std::size_t>(channel)] = 0;
  Mix_HaltChannel(channel);
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const {
  const auto it = channelOfId_.find(id);
  // The record outlasts the sound, so the mixer is asked whether the channel is still active; a
  // paused effect counts as playing.
  return it != channelOfId_.end() && Mix_Playing(it->second) != 0;
}

void SdlAudioEngine::stopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  channelOfId_.clear();
  std::fill(idOnChannel_.begin(), idOnChannel_.end(), 0);
}

void SdlAudioEngine::pauseAllEffects() {
  if (open_) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace desktop
