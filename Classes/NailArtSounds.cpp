/*
 * Picks spoken lines and sparkle sounds from fixed tables by remainder and plays them through the
 * current engine context. Without a context playEffect() does nothing and nextRandom() gives 0,
 * which selects a table's first entry.
 */
#include "NailArtSounds.h"

#include "audio/AudioEngine.h"
#include "core/Random.h"
#include "scene/EngineContext.h"

namespace {

constexpr const char* kAppreciation[] = {"that's a nice color .mp3",
                                         "that's a nice design .mp3",
                                         "that's perfect .mp3",
                                         "that's so new .mp3",
                                         "that's so new .mp3",
                                         "good 1 .mp3",
                                         "perfect .mp3"};
// The first sound is listed twice, so it comes up for two remainders of five.
constexpr const char* kSparkles[] = {"SPARKLE 1.mp3", "SPARKLE 1.mp3", "SPARKLE 2.mp3",
                                     "SPARKLE 3.mp3", "SPARKLE 4.mp3"};

}  // namespace

const char* NailArtSounds::appreciationLine(std::uint32_t random) {
  // Random 9 gives 9 % 7 = 2, the third line.
  return kAppreciation[random % std::size(kAppreciation)];
}

const char* NailArtSounds::sparkleSound(std::uint32_t random) {
  return kSparkles[random % std::size(kSparkles)];
}

void NailArtSounds::playEffect(const char* file) {
  if (engine::EngineContext* context = engine::EngineContext::current()) {
    context->audio().playEffect(file, false);
  }
}

std::uint32_t NailArtSounds::nextRandom() {
  engine::EngineContext* context = engine::EngineContext::current();
  return context ? context->random().next() : 0;
}
