/*
 * Checks the audio engine that records calls instead of making sound. Each test drives the engine
 * through play, pause, volume and stop calls, then compares the events it kept, and the state it
 * reports, with what those calls should give. The fixture owns the clock: a test assigns now, and
 * events from later calls carry that time. Text comparisons go through details(), which has no
 * times in it, so times are checked on the events themselves.
 */
#include <gtest/gtest.h>

#include "audio/RecordingAudioEngine.h"

using engine::AudioEvent;
using engine::RecordingAudioEngine;

namespace {

class RecordingAudioEngineTest : public testing::Test {
 protected:
  double now = 0.0;
  // The lambda reads now at each call rather than copying it, so assigning now between calls is
  // enough to move the engine's clock.
  RecordingAudioEngine audio{[this] { return now; }};

  std::vector<std::string> details() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : audio.events()) out.push_back(e.toString());
    return out;
  }
};

}  // namespace

TEST_F(RecordingAudioEngineTest, MusicCallsAreRecordedWithTheirTime) {
  audio.playBackgroundMusic("Screen 1.mp3", true);
  now = 1.5;
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  audio.setBackgroundMusicVolume(0.25f);
  now = 2.0;
  audio.stopBackgroundMusic();
  audio.playBackgroundMusic("once.mp3", false);
  // Only the looping play ends in "loop"; the one-shot play adds nothing after the file name.
  EXPECT_EQ(details(), (std::vector<std::string>{"music play \"Screen 1.mp3\" loop", "music pause",
                                                 "music resume", "music volume 0.25", "music stop",
                                                 "music play \"once.mp3\""}));
  // The stored detail lacks the leading "music": toString() puts it there from the event's kind.
  EXPECT_EQ(audio.events()[0], (AudioEvent{0.0, AudioEvent::Music, "play \"Screen 1.mp3\" loop"}));
  EXPECT_EQ(audio.events()[1].time, 1.5);
  // Index 4 is the stop: play, pause, resume and volume take 0 to 3.
  EXPECT_EQ(audio.events()[4].time, 2.0);
}

TEST_F(RecordingAudioEngineTest, MusicStateFollowsTheCalls) {
  audio.playBackgroundMusic("Screen 1.mp3", true);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.musicLoops());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.isMusicPaused());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_FALSE(audio.isMusicPaused());
  // Stopping clears the playing and paused states but keeps the name of the last file.
  EXPECT_EQ(audio.musicFile(), "Screen 1.mp3");
  audio.pauseBackgroundMusic();  // pausing stopped music keeps it stopped
  EXPECT_FALSE(audio.isMusicPaused());
}

TEST_F(RecordingAudioEngineTest, EffectsGetIncreasingIdsAndPlayUntilStopped) {
  const unsigned first = audio.playEffect("SPARKLE.mp3");
  now = 0.5;
  const unsigned second = audio.playEffect("particle.mp3");
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(audio.effectsPlaying(), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(audio.effectFile(2), "particle.mp3");
  EXPECT_EQ(audio.lastEffectFile(), "particle.mp3");
  audio.stopEffect(first);
  EXPECT_EQ(audio.effectsPlaying(), std::vector<unsigned>{2});
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.effectsPaused());
  audio.resumeAllEffects();
  audio.setEffectsVolume(0.5f);
  audio.stopAllEffects();
  EXPECT_TRUE(audio.effectsPlaying().empty());
  EXPECT_EQ(details(),
            (std::vector<std::string>{
                "effect play 1 \"SPARKLE.mp3\"", "effect play 2 \"particle.mp3\"", "effect stop 1",
                "effect pauseall", "effect resumeall", "effect volume 0.5", "effect stopall"}));
  // The list of files played is a history, so stopping the effects does not shorten it.
  EXPECT_EQ(audio.effectFilesPlayed(), (std::vector<std::string>{"SPARKLE.mp3", "particle.mp3"}));
}

TEST_F(RecordingAudioEngineTest, VolumesAreClampedToTheUnitRange) {
  audio.setEffectsVolume(1.5f);
  audio.setBackgroundMusicVolume(-1.0f);
  EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
  EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
  // The events hold the clamped values, 1 for 1.5 and 0 for -1, not the arguments passed.
  EXPECT_EQ(details(), (std::vector<std::string>{"effect volume 1", "music volume 0"}));
}

TEST_F(RecordingAudioEngineTest, MissingSoundFileIsReportedAndDoesNotPlay) {
  std::vector<std::string> missing;
  audio.setFileExists([](const std::string& file) { return file != "gone.mp3"; });
  audio.setMissingObserver([&](const std::string& file) { missing.push_back(file); });
  const unsigned id = audio.playEffect("gone.mp3");
  // A missing file still uses up a non-zero id, so callers cannot tell the failure from the id.
  EXPECT_NE(id, 0u);
  EXPECT_FALSE(audio.isEffectPlaying(id));
  audio.playBackgroundMusic("gone.mp3", true);
  EXPECT_FALSE(audio.isMusicPlaying());
  audio.playEffect("here.mp3");
  // Each attempt is reported, with no merging of repeats: one entry for the effect, one for the
  // music.
  EXPECT_EQ(missing, (std::vector<std::string>{"gone.mp3", "gone.mp3"}));
  // The two plays that found no file are recorded as well as the one that did.
  EXPECT_EQ(audio.events().size(), 3u);
}

TEST_F(RecordingAudioEngineTest, ObserverSeesEveryEvent) {
  std::vector<std::string> seen;
  audio.setEventObserver([&](const AudioEvent& e) { seen.push_back(e.toString()); });
  audio.playEffect("a.mp3");
  audio.stopEffect(1);
  EXPECT_EQ(seen, details());
}
