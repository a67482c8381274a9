/*
 * Runs SdlAudioEngine against SDL's dummy audio driver with a generated silent sound, and checks
 * its ids, volumes, pausing and logging without any sound hardware. The fixture writes the sound,
 * redirects the global log into a list of lines and then opens the engine with a resolver that
 * looks in the temporary directory. Some tests also ask SDL_mixer directly, to see that a setting
 * reached the mixer and not just the engine's own fields.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "SdlAudioEngine.h"
#include "TemporaryDirectory.h"
#include "core/Log.h"

namespace desktop {
namespace {

// A silent 16-bit mono WAV of `seconds`.
void writeWav(const std::string& path, double seconds) {
  const std::uint32_t rate = 22050;
  // For 5 seconds this is 22050 * 5 = 110250 samples, and with two bytes each 220500 bytes of
  // data.
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // The integers are written in the machine's own byte order, while WAV fields are little-endian,
  // so the header relies on a little-endian host.
  auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus the
  // data.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // A format block of 16 bytes follows: PCM, one channel, sample rate, bytes per second, bytes per
  // sample frame and bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  const std::string silence(dataBytes, '\0');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SdlAudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the engine is created, because SDL picks its audio driver when audio is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Long enough that a sound is still playing when a test asks about it.
    writeWav(dir.path() + "/tick.wav", 5.0);
    log.setSink([this](const std::string&, const std::string& line) { lines.push_back(line); });
    // The current log is a global pointer. The old one is kept so that TearDown can put it back
    // before the fixture's own log is destroyed.
    previousLog = engine::currentLog();
    engine::currentLog() = &log;
    audio = std::make_unique<SdlAudioEngine>(
        [this](const std::string& file) { return dir.path() + "/" + file; });
    ASSERT_TRUE(audio->isOpen()) << (lines.empty() ? "" : lines.front());
  }
  void TearDown() override {
    // The engine goes first, while the log it may write to is still installed.
    audio.reset();
    engine::currentLog() = previousLog;
  }

  TemporaryDirectory dir{"vellamoor-audio-test"};
  engine::Log log;
  engine::Log* previousLog = nullptr;
  std::vector<std::string> lines;
  std::unique_ptr<SdlAudioEngine> audio;
};

TEST_F(SdlAudioEngineTest, EffectsGetDistinctNonZeroIdsAndStopById) {
  const unsigned a = audio->playEffect("tick.wav");
  const unsigned b = audio->playEffect("tick.wav");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio->isEffectPlaying(a));
  audio->stopEffect(a);
  EXPECT_FALSE(audio->isEffectPlaying(a));
  EXPECT_TRUE(audio->isEffectPlaying(b));
  audio->stopAllEffects();
  EXPECT_FALSE(audio->isEffectPlaying(b));
  EXPECT_TRUE(lines.empty());
}

TEST_F(SdlAudioEngineTest, AStaleIdDoesNotStopTheEffectNowOnItsChannel) {
  const unsigned old = audio->playEffect("tick.wav");
  audio->stopAllEffects();
  const unsigned fresh = audio->playEffect("tick.wav");  // likely the same channel
  // Ids must name one playback and not a channel; otherwise stopping the old id would silence the
  // fresh effect.
  audio->stopEffect(old);
  EXPECT_TRUE(audio->isEffectPlaying(fresh));
}

TEST_F(SdlAudioEngineTest, AMissingFileLogsOneLineAndGivesAnIdThatStopTolerates) {
  const unsigned id = audio->playEffect("nothere.wav");
  // A failed load still gives a non-zero id, so callers can stop it later without a special case.
  EXPECT_NE(id, 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nothere.wav"), std::string::npos);
  EXPECT_FALSE(audio->isEffectPlaying(id));
  audio->stopEffect(id);
  audio->stopEffect(12345);
  audio->playBackgroundMusic("nomusic.mp3", true);
  // The second line comes from the missing music, so the two stops before it, one with an id that
  // was never handed out, logged nothing.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioEngineTest, AFailedEffectIsNotLoadedAgainOnEveryPlay) {
  // Five plays and one log line: the failure is remembered per file instead of being retried and
  // reported each time.
  for (int i = 0; i < 5; ++i) audio->playEffect("nothere.wav");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SdlAudioEngineTest, MoreEffectsThanChannelsGrowThePool) {
  std::vector<unsigned> ids;
  // The effects loop, so the first ones can't run out before the last are started and checked.
  for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("tick.wav", true));
  EXPECT_GE(audio->channelCount(), 40);
  for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id));
}

TEST_F(SdlAudioEngineTest, VolumesMapOntoTheMixersScale) {
  EXPECT_EQ(SdlAudioEngine::mixerVolume(0.0f), 0);
  // The mixer's scale ends at MIX_MAX_VOLUME, 128, so 0.5 gives 64; values outside 0 to 1 are
  // clamped first.
  EXPECT_EQ(SdlAudioEngine::mixerVolume(0.5f), 64);
  EXPECT_EQ(SdlAudioEngine::mixerVolume(1.0f), MIX_MAX_VOLUME);
  EXPECT_EQ(SdlAudioEngine::mixerVolume(7.0f), MIX_MAX_VOLUME);
  EXPECT_EQ(SdlAudioEngine::mixerVolume(-1.0f), 0);
  audio->setEffectsVolume(0.25f);
  audio->setBackgroundMusicVolume(2.0f);
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.25f);
  EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
  // A volume of -1 only queries the mixer and changes nothing.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  const unsigned id = audio->playEffect("tick.wav");
  (void)id;
  // The first effect of a new engine is expected on channel 0, at 0.25 * 128 = 32.
  EXPECT_EQ(Mix_Volume(0, -1), 32);
}

TEST_F(SdlAudioEngineTest, MusicLoopsPausesResumesAndStops) {
  audio->playBackgroundMusic("tick.wav", true);
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->stopBackgroundMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioEngineTest, PauseAllHoldsEffectsUntilResumed) {
  const unsigned id = audio->playEffect("tick.wav");
  audio->pauseAllEffects();
  // With -1 SDL_mixer returns the number of paused channels, which is 1 for the single effect
  // started here.
  EXPECT_EQ(Mix_Paused(-1), 1);
  audio->resumeAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(audio->isEffectPlaying(id));
}

}  // namespace
}  // namespace desktop
