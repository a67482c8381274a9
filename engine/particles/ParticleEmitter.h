#pragma once

#include <vector>

#include "core/AffineTransform.h"
#include "core/Canvas.h"
#include "core/Random.h"
#include "particles/ParticleConfig.h"

namespace engine {

// One live particle. `pos` is the offset from the emitter origin in the emitter's own space;
// `origin` is where the emitter was (in the space update() was given) when it was born.
struct Particle {
  Vec2 pos;
  Vec2 origin;
  Color4F color;
  Color4F deltaColor;
  float size = 0, deltaSize = 0;
  float spin = 0, deltaSpin = 0;  // degrees clockwise
  float life = 0;                 // seconds left
  // Gravity mode.
  Vec2 velocity;
  float radialAccel = 0, tangentialAccel = 0;
  // Radius mode.
  float theta = 0, deltaTheta = 0;  // radians, radians per second
  float radius = 0, deltaRadius = 0;
};

// The simulation of one particle definition: emission rate, spawning, integration and drawing.
// Deterministic for a given sequence of random draws.
class ParticleEmitter {
 public:
  enum class Positioning {
    Free,      // particles stay where they were born when the emitter moves
    Relative,  // particles follow the emitter
  };

  explicit ParticleEmitter(ParticleConfig config);

  // Advances by dt seconds: spawns what the rate allows, then integrates every live particle.
  // `origin` is the emitter's current position in the space draw() places free particles in.
  void update(float dt, Random& random, Vec2 origin);

  // Removes every particle and emits again from the beginning (start and reset are the same).
  void start();
  void reset() { start(); }
  // No new particles; the living ones finish their lives.
  void stop() { active_ = false; }
  bool isActive() const { return active_; }
  // Inactive and empty: nothing more will be drawn.
  bool isFinished() const { return !active_ && particles_.empty(); }

  // Draws every particle as a square textured with the whole `texture` (premultiplied).
  // `emitterToSurface` maps the emitter's own space to the canvas. A free particle is placed at
  // its birth origin mapped by `originToSurface`, plus its offset turned and scaled like the
  // emitter.
  void draw(Canvas& canvas, const Image& texture, const AffineTransform& emitterToSurface,
            const AffineTransform& originToSurface = AffineTransform::identity()) const;

  // Blend pair for premultiplied textures: (SRC_ALPHA, x) is drawn as (ONE, x).
  BlendFunc blendFunc() const { return blendFuncFor(config_); }
  static BlendFunc blendFuncFor(const ParticleConfig& config);

  void setPositioning(Positioning p) { positioning_ = p; }
  Positioning positioning() const { return positioning_; }
  const ParticleConfig& config() const { return config_; }
  const std::vector<Particle>& particles() const { return particles_; }
  double elapsed() const { return elapsed_; }

 private:
  void emit(int count, Random& random, Vec2 origin);
  Particle spawn(Random& random, Vec2 origin) const;
  void integrate(Particle& p, float dt) const;

  ParticleConfig config_;
  std::vector<Particle> particles_;
  Positioning positioning_ = Positioning::Free;
  double accumulator_ = 0;  // seconds of emission not yet turned into particles
  double elapsed_ = 0;
  bool active_ = true;
};

}  // namespace engine
