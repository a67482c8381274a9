/*
 * Simulates and draws the particles of one definition. An update turns elapsed time into births at
 * a rate derived from lifespan and capacity, then ages, moves and compacts the living particles;
 * new ones take part in that same step. Random values are drawn once, at birth, and kept as start
 * values plus rates per second, so later steps only add rates and need no random numbers. Drawing
 * reads that state without changing it and turns each visible particle into one textured quad.
 */
#include "particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel takes its own draw, in separate statements so that the order r, g, b, a is fixed
// and the same draws give the same colours. A draw of 0.5 on base 0.8 with variance 0.6 gives 1.1,
// stored as 1.
Color4F varied(const Color4F& base, const Color4F& variance, Random& random) {
  Color4F c;
  c.r = clamp01(base.r + variance.r * random.symmetric());
  c.g = clamp01(base.g + variance.g * random.symmetric());
  c.b = clamp01(base.b + variance.b * random.symmetric());
  c.a = clamp01(base.a + variance.a * random.symmetric());
  return c;
}

Color4F perSecond(const Color4F& from, const Color4F& to, float life) {
  return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life,
          (to.a - from.a) / life};
}

// Rounds to nearest after clamping, so 0.5 gives 128 and a channel that drifted just past 1 stays
// at 255 instead of wrapping.
std::uint8_t toByte(float v) { return std::uint8_t(std::lround(clamp01(v) * 255.0f)); }

Vec2 onCircle(float theta, float radius) {
  // The particle sits on the side opposite the angle.
  return {-std::cos(theta) * radius, -std::sin(theta) * radius};
}

bool isFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config) : config_(std::move(config)) {
  // Reads the member because the parameter has been moved from. A negative count must not reach
  // size_t, where it would become huge.
  particles_.reserve(std::size_t(std::max(config_.maxParticles, 0)));
}

void ParticleEmitter::start() {
  particles_.clear();
  elapsed_ = 0;
  accumulator_ = 0;
  active_ = true;
}

void ParticleEmitter::update(float dt, Random& random, Vec2 origin) {
  if (!(dt > 0)) return;
  const int capacity = config_.maxParticles;
  if (active_ && config_.particleLifespan > 0 && capacity > 0) {
    const int count = int(particles_.size());
    // Only below capacity, so a full system does not burst when room appears.
    if (count < capacity) accumulator_ += dt;
    // Spreads one full set of births over an average life: lifespan 2 with capacity 100 gives 0.02
    // seconds, so a step of 0.05 from empty owes 2 particles and carries 0.01 over.
    const double interval = double(config_.particleLifespan) / capacity;
    const double due = std::floor(accumulator_ / interval);
    // Limited while still a double, since a long step could owe more than an int holds.
    const int n = int(std::min<double>(capacity - count, due));
    emit(n, random, origin);
    accumulator_ -= n * interval;
    elapsed_ += dt;
    if (config_.duration != ParticleConfig::kForever && elapsed_ > config_.duration) {
      active_ = false;
    }
  }
  // Compacting in place keeps emission order, which is the drawing order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) continue;
    integrate(p, dt);
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
}

void ParticleEmitter::emit(int count, Random& random, Vec2 origin) {
  for (int i = 0; i < count; ++i) {
    Particle p = spawn(random, origin);
    if (p.life > 0) particles_.push_back(p);
  }
}

// The order and number of draws are part of the result: a particle born dead uses one draw, and a
// finish size of kSameAsStart skips one, so moving a line changes what a given random sequence
// produces.
Particle ParticleEmitter::spawn(Random& random, Vec2 origin) const {
  const ParticleConfig& c = config_;
  Particle p;
  p.life = c.particleLifespan + c.particleLifespanVariance * random.symmetric();
  // Dropped before any division by the life.
  if (!(p.life > 0)) return p;
  p.pos = {c.sourcePositionVariance.x * random.symmetric(),
           c.sourcePositionVariance.y * random.symmetric()};
  p.origin = origin;

  p.color = varied(c.startColor, c.startColorVariance, random);
  const Color4F finish = varied(c.finishColor, c.finishColorVariance, random);
  p.deltaColor = perSecond(p.color, finish, p.life);

  p.size = std::max(0.0f, c.startParticleSize + c.startParticleSizeVariance * random.symmetric());
  float finishSize = p.size;
  // With kSameAsStart the rate ends up as 0; otherwise 32 shrinking to 8 over 2 seconds gives -12
  // per second.
  if (c.finishParticleSize != ParticleConfig::kSameAsStart) {
    finishSize =
        std::max(0.0f, c.finishParticleSize + c.finishParticleSizeVariance * random.symmetric());
  }
  p.deltaSize = (finishSize - p.size) / p.life;

  const float spinStart = c.rotationStart + c.rotationStartVariance * random.symmetric();
  const float spinEnd = c.rotationEnd + c.rotationEndVariance * random.symmetric();
  p.spin = spinStart;
  // Stays in force when rotationIsDir replaces the starting spin below, so such a particle still
  // turns.
  p.deltaSpin = (spinEnd - spinStart) / p.life;

  const float theta = degreesToRadians(c.angle + c.angleVariance * random.symmetric());
  if (c.emitterType == ParticleConfig::Mode::Gravity) {
    const float speed = c.speed + c.speedVariance * random.symmetric();
    p.velocity = Vec2(std::cos(theta), std::sin(theta)) * speed;
    p.radialAccel = c.radialAcceleration + c.radialAccelVariance * random.symmetric();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * random.symmetric();
    // Spin is clockwise-positive, the motion angle counter-clockwise.
    if (c.rotationIsDir) p.spin = -radiansToDegrees(std::atan2(p.velocity.y, p.velocity.x));
  } else {
    p.radius = c.maxRadius + c.maxRadiusVariance * random.symmetric();
    const float endRadius = c.minRadius + c.minRadiusVariance * random.symmetric();
    p.deltaRadius = (endRadius - p.radius) / p.life;
    p.theta = theta;
    p.deltaTheta =
        degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * random.symmetric());
    // Replaces the offset drawn above, which only gravity mode keeps.
    p.pos = onCircle(p.theta, p.radius);
  }
  return p;
}

void ParticleEmitter::integrate(Particle& p, float dt) const {
  if (config_.emitterType == ParticleConfig::Mode::Gravity) {
    const float distance = p.pos.length();
    // A particle exactly at the centre has no outward direction; the zero vector leaves only
    // gravity and avoids dividing by 0.
    const Vec2 dir = distance > 0 ? p.pos / distance : Vec2();
    const Vec2 tangent(-dir.y, dir.x);
    const Vec2 acc = config_.gravity + dir * p.radialAccel + tangent * p.tangentialAccel;
    // Semi-implicit Euler: the new velocity moves the particle.
    p.velocity += acc * dt;
    p.pos += p.velocity * dt;
  } else {
    p.theta += p.deltaTheta * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = onCircle(p.theta, p.radius);
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.spin += p.deltaSpin * dt;
}

BlendFunc ParticleEmitter::blendFuncFor(const ParticleConfig& config) {
  BlendFunc blend{config.blendFuncSource, config.blendFuncDestination};
  if (blend.src == gl::SRC_ALPHA) blend.src = gl::ONE;
  return blend;
}

void ParticleEmitter::draw(Canvas& canvas, const Image& texture,
                           const AffineTransform& emitterToSurface,
                           const AffineTransform& originToSurface) const {
  if (texture.empty() || particles_.empty()) return;
  const Rect source(0, 0, float(texture.width), float(texture.height));
  const BlendFunc blend = blendFunc();
  // Without the translation, offsets and quads are turned and scaled, while the position comes
  // from the centre alone.
  const AffineTransform linear{
      emitterToSurface.a, emitterToSurface.b, emitterToSurface.c, emitterToSurface.d, 0, 0};
  // Maps the texture's pixel quad onto a unit square centred on (0, 0).
  const AffineTransform unitSquare =
      AffineTransform::scaling(1.0f / source.size.width, 1.0f / source.size.height) *
      AffineTransform::translation(-0.5f * source.size.width, -0.5f * source.size.height);
  for (const Particle& p : particles_) {
    if (!(p.size > 0)) continue;
    const Vec2 centre = positioning_ == Positioning::Free
                            ? originToSurface.apply(p.origin) + linear.apply(p.pos)
                            : emitterToSurface.apply(p.pos);
    if (!isFinite(centre) || !std::isfinite(p.size) || !std::isfinite(p.spin)) continue;
    // Applied right to left: with a 64 by 64 texture and size 32, corner (0, 0) goes to (-0.5,
    // -0.5), then (-16, -16), then is spun, given the emitter's turn and scale, and moved to the
    // centre.
    const AffineTransform quad = AffineTransform::translation(centre.x, centre.y) * linear *
                                 AffineTransform::rotationClockwise(p.spin) *
                                 AffineTransform::scaling(p.size, p.size) * unitSquare;
    const Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)};
    canvas.drawImage(texture, source, quad, color, blend);
  }
}

}  // namespace engine
