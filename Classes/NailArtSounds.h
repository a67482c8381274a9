#pragma once

#include <cstdint>

// What the two nail art screens say and play alike: the guarded prompts, the appreciation line
// with its 5-second guard and the sparkle sound.
class NailArtSounds {
 public:
  static constexpr float kAppreciationGuard = 5.0f;  // s

  // The appreciation line for a random number (mod 7).
  static const char* appreciationLine(std::uint32_t random);
  // The sparkle sound for a random number (mod 5).
  static const char* sparkleSound(std::uint32_t random);

  // Plays the prompt when no prompt is busy and prompts are ready; it then stays busy for the
  // prompt's `seconds` until the layer's `clear` runs. True when it spoke.
  template <class L>
  static bool prompt(L* layer, bool& busy, bool ready, const char* file, float seconds,
                     void (L::*clear)()) {
    if (busy || !ready) return false;
    playEffect(file);
    busy = true;
    layer->scheduleOnce(clear, seconds);
    return true;
  }

  // The appreciation (unless one started less than 5 s ago, then the layer's `clear` frees it),
  // then a sparkle sound.
  template <class L>
  static void sparkle(L* layer, bool& appreciationBusy, void (L::*appreciate)(),
                      void (L::*clear)()) {
    if (!appreciationBusy) {
      appreciationBusy = true;
      (layer->*appreciate)();
      layer->scheduleOnce(clear, kAppreciationGuard);
    }
    playEffect(sparkleSound(nextRandom()));
  }

  // Plays one effect without stopping others.
  static void playEffect(const char* file);
  static std::uint32_t nextRandom();
};
