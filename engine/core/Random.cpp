/*
 * Serves queued values first and otherwise steps a seeded generator; the fraction helpers draw
 * through the same path, so fed values steer them too.
 */
#include "core/Random.h"

namespace engine {

Random::Random(std::uint64_t s) { seed(s); }

// Reseeding also discards fed values not yet drawn.
void Random::seed(std::uint64_t s) {
  state_ = s;
  fed_.clear();
}

void Random::feed(const std::vector<std::uint32_t>& values) {
  fed_.insert(fed_.end(), values.begin(), values.end());
}

std::uint32_t Random::next() {
  // Fed draws leave state_ alone, so the generated sequence later resumes where it stopped.
  if (!fed_.empty()) {
    const std::uint32_t v = fed_.front();
    fed_.pop_front();
    return v;
  }
  // splitmix64: small, fast and well distributed; the high half is the 32-bit draw.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

double Random::fraction() { return next() * (1.0 / 4294967296.0); }

// A draw of 0 gives -1, 0x80000000 gives 0, and the largest draw rounds to exactly 1 as a float.
float Random::symmetric() { return static_cast<float>(fraction() * 2.0 - 1.0); }

}  // namespace engine
