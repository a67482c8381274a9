#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "particles/ParticleConfig.h"

namespace engine {

// Reads a particle definition in XML property-list form from memory. Tolerant of what real files
// do (integer and real interchangeable, empty numbers, booleans as numbers, repeated keys: last
// wins, unknown keys ignored). Malformed input (bad XML, binary property list, wrong value types,
// impossible counts) gives nullopt and one log line naming `fileName`.
class ParticlePlistReader {
 public:
  static std::optional<ParticleConfig> read(std::string_view bytes, const std::string& fileName);

  // Most particles one emitter may hold; larger capacities are rejected as malformed.
  static constexpr int kMaxParticles = 10000;
};

}  // namespace engine
