#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// The one uniform 32-bit random source. Seedable for repeatable runs; tests can feed chosen
// values, which are returned first, in order, before the generator resumes.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1);

  void seed(std::uint64_t seed);
  void feed(const std::vector<std::uint32_t>& values);
  std::uint32_t next();
  // next() × 2⁻³², in [0, 1).
  double fraction();
  // Uniform in [−1, 1], for particle variances.
  float symmetric();

 private:
  std::uint64_t state_ = 0;
  std::deque<std::uint32_t> fed_;
};

}  // namespace engine
