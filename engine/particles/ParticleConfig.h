#pragma once

#include <cstdint>
#include <string>

#include "core/BlendFunc.h"
#include "core/Color.h"
#include "core/Geometry.h"

namespace engine {

// Every setting of a particle definition file, as read. Units: pixels, seconds, degrees; y up.
// A key missing from the file reads as 0 (false, empty), as classic readers do.
struct ParticleConfig {
  enum class Mode { Gravity = 0, Radius = 1 };

  // General.
  int maxParticles = 0;
  float duration = 0;  // seconds of emission; kForever = never stops
  Mode emitterType = Mode::Gravity;
  float particleLifespan = 0, particleLifespanVariance = 0;
  float angle = 0, angleVariance = 0;  // degrees, 0 = +x, counter-clockwise
  Vec2 sourcePosition, sourcePositionVariance;

  // Appearance. Colours are straight-alpha 0..1.
  Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
  Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};
  float startParticleSize = 0, startParticleSizeVariance = 0;
  float finishParticleSize = 0, finishParticleSizeVariance = 0;  // kSameAsStart = keep size
  float rotationStart = 0, rotationStartVariance = 0;            // degrees, clockwise on screen
  float rotationEnd = 0, rotationEndVariance = 0;
  std::uint32_t blendFuncSource = gl::SRC_ALPHA;
  std::uint32_t blendFuncDestination = gl::ONE_MINUS_SRC_ALPHA;
  std::string textureFileName;
  std::string textureImageData;  // base64 of a gzip-compressed image file; may be empty

  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAcceleration = 0, radialAccelVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelVariance = 0;
  bool rotationIsDir = false;

  // Radius mode.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second, counter-clockwise

  // Tool-specific extras: kept for callers, not used by the simulation.
  int yCoordFlipped = 0;
  std::string configName;
  bool absolutePosition = false;
  float emissionRate = 0;
  int positionType = 0;

  static constexpr float kForever = -1.0f;
  static constexpr float kSameAsStart = -1.0f;
};

}  // namespace engine
