/*
 * Checks the particle simulation with configurations that, apart from the capacity test, have no
 * variance, so that positions, sizes and counts can be worked out by hand. The birth rate is
 * maxParticles / particleLifespan; run advances the emitter in equal steps, and the tests then
 * read particles() or record what draw sends to a canvas. Several expected values depend on the
 * order inside one update: births come first, new particles move and age in the same step, and the
 * duration is tested after the births.
 */
#include <gtest/gtest.h>

#include "RecordingCanvas.h"
#include "particles/ParticleEmitter.h"

using engine::AffineTransform;
using engine::ParticleConfig;
using engine::ParticleEmitter;
using engine::Vec2;
using engine::testing::RecordingCanvas;

namespace {

// A gravity emitter without any variance: every particle the same.
ParticleConfig steady(int maxParticles, float life) {
  ParticleConfig c;
  c.maxParticles = maxParticles;
  c.particleLifespan = life;
  c.duration = ParticleConfig::kForever;
  c.startColor = {1, 1, 1, 1};
  c.finishColor = {1, 1, 1, 1};
  c.startParticleSize = 10;
  c.finishParticleSize = 10;
  return c;
}

class ParticleEmitterTest : public ::testing::Test {
 protected:
  // Runs `steps` updates of dt seconds with the emitter at `origin`.
  void run(ParticleEmitter& e, int steps, float dt, Vec2 origin = {}) {
    for (int i = 0; i < steps; ++i) e.update(dt, random, origin);
  }
  int count(const ParticleEmitter& e) { return int(e.particles().size()); }

  engine::Random random{7};
};

}  // namespace

TEST_F(ParticleEmitterTest, EmitsMaxOverLifePerSecond) {
  ParticleEmitter e(steady(64, 2));  // 32 per second
  run(e, 1, 0.25f);
  EXPECT_EQ(count(e), 8);
}

TEST_F(ParticleEmitterTest, GravityStepIsSemiImplicitEuler) {
  ParticleConfig c = steady(100, 10);  // one particle every 0.1 s
  c.angle = 90;
  c.speed = 100;
  c.gravity = {0, -200};
  ParticleEmitter e(c);
  run(e, 1, 0.1f);
  ASSERT_EQ(count(e), 1);
  const engine::Particle& p = e.particles()[0];
  EXPECT_NEAR(p.velocity.x, 0, 1e-4);
  // The particle is born and moved in one step: its velocity first becomes 100 - 200 × 0.1 = 80,
  // and that new velocity moves it 80 × 0.1 = 8. Moving before accelerating would give 10.
  EXPECT_NEAR(p.velocity.y, 80, 1e-4);
  EXPECT_NEAR(p.pos.x, 0, 1e-4);
  EXPECT_NEAR(p.pos.y, 8, 1e-4);
}

TEST_F(ParticleEmitterTest, RadialAndTangentialAccelerationsFollowTheOffset) {
  ParticleConfig c = steady(100, 10);
  c.sourcePositionVariance = {0, 0};
  c.radialAcceleration = 10;
  c.tangentialAcceleration = 20;
  c.angle = 0;
  c.speed = 0;
  ParticleEmitter e(c);
  run(e, 1, 0.1f);  // born at the origin: no push yet
  // At zero offset there is no direction to push in; exact equality also catches a NaN from
  // normalising a zero vector.
  EXPECT_EQ(e.particles()[0].pos, Vec2(0, 0));
}

TEST_F(ParticleEmitterTest, RadiusModeSpiralsOnTheOppositeSide) {
  ParticleConfig c = steady(2000, 2);
  c.emitterType = ParticleConfig::Mode::Radius;
  c.maxRadius = 100;
  c.minRadius = 0;
  c.rotatePerSecond = 90;
  {
    ParticleEmitter e(c);
    run(e, 1, 0.001f);  // about the birth position
    ASSERT_GE(count(e), 1);
    // An angle of 0 puts the particle at -radius on the x axis. After 0.001 s the radius is 99.95
    // and the angle 0.09°, so y is about -0.16; the tolerances allow for both.
    EXPECT_NEAR(e.particles()[0].pos.x, -100, 0.1);
    EXPECT_NEAR(e.particles()[0].pos.y, 0, 0.2);
  }
  c.maxParticles = 2;  // one particle per second
  ParticleEmitter e(c);
  run(e, 1, 1.0f);
  ASSERT_EQ(count(e), 1);
  const engine::Particle& p = e.particles()[0];
  // Half of the 2 s life takes the radius from 100 to 50 and the angle to 90°; the negated polar
  // position is (0, -50).
  EXPECT_NEAR(p.radius, 50, 1e-4);
  EXPECT_NEAR(p.pos.x, 0, 1e-4);
  EXPECT_NEAR(p.pos.y, -50, 1e-4);
}

TEST_F(ParticleEmitterTest, FinishSizeMinusOneKeepsTheStartSize) {
  ParticleConfig c = steady(2, 2);
  c.startParticleSize = 24;
  c.finishParticleSize = ParticleConfig::kSameAsStart;
  ParticleEmitter e(c);
  run(e, 1, 1.0f);
  // Interpolating towards -1 as if it were a real size would give 11.5 at half life.
  EXPECT_FLOAT_EQ(e.particles()[0].size, 24);
}

TEST_F(ParticleEmitterTest, ColourSizeAndSpinAreLinearOverLife) {
  ParticleConfig c = steady(2, 2);
  c.startColor = {1, 0, 0.2f, 1};
  c.finishColor = {0, 1, 0.6f, 0};
  c.startParticleSize = 20;
  c.finishParticleSize = 4;
  c.rotationStart = 10;
  c.rotationEnd = 50;
  ParticleEmitter e(c);
  run(e, 1, 1.0f);  // half of the first particle's life
  const engine::Particle& p = e.particles()[0];
  EXPECT_NEAR(p.color.r, 0.5, 1e-6);
  EXPECT_NEAR(p.color.g, 0.5, 1e-6);
  EXPECT_NEAR(p.color.b, 0.4, 1e-6);
  EXPECT_NEAR(p.color.a, 0.5, 1e-6);
  EXPECT_NEAR(p.size, 12, 1e-5);
  EXPECT_NEAR(p.spin, 30, 1e-5);
}

TEST_F(ParticleEmitterTest, RotationIsDirAimsTheSpinAlongTheMotion) {
  ParticleConfig c = steady(100, 10);
  c.rotationIsDir = true;
  c.angle = 90;
  c.speed = 50;
  ParticleEmitter e(c);
  run(e, 1, 0.1f);
  // Spin counts clockwise and the launch angle counterclockwise, so motion straight up, at 90°,
  // needs a spin of -90.
  EXPECT_NEAR(e.particles()[0].spin, -90, 1e-4);
}

TEST_F(ParticleEmitterTest, PopulationStaysAtOrBelowCapacity) {
  ParticleConfig c = steady(50, 1);
  c.particleLifespanVariance = 0.5f;
  ParticleEmitter e(c);
  int most = 0;
  for (int i = 0; i < 600; ++i) {
    e.update(1.0f / 60, random, {});
    most = std::max(most, count(e));
    ASSERT_LE(count(e), 50);
  }
  // Without this lower bound an emitter that makes hardly any particles would pass too.
  EXPECT_GE(most, 40);
}

TEST_F(ParticleEmitterTest, AccumulatesOnlyWhileBelowCapacity) {
  // Births fall at t = 5 and t = 10, and a particle ages in its birth step, so these two die at 14
  // and 19. In step 14 the emitter is still full when births are decided, so the next 5 s of room
  // are steps 15 to 19.
  ParticleEmitter e(steady(2, 10));  // one every 5 s, each lives 10 s
  run(e, 10, 1.0f);
  EXPECT_EQ(count(e), 2);  // full from t = 10 until the first dies at t = 14
  run(e, 4, 1.0f);
  EXPECT_EQ(count(e), 1);
  run(e, 4, 1.0f);  // t = 18: only 4 s of room so far, nothing new yet
  EXPECT_EQ(count(e), 1);
  run(e, 1, 1.0f);  // t = 19: the second one dies as a new one is born
  ASSERT_EQ(count(e), 1);
  EXPECT_FLOAT_EQ(e.particles()[0].life, 9);
}

TEST_F(ParticleEmitterTest, DurationEndsEmissionAndLivingParticlesFinish) {
  ParticleConfig c = steady(8, 1);  // one every 0.125 s
  c.duration = 0.5f;
  ParticleEmitter e(c);
  run(e, 4, 0.125f);
  EXPECT_TRUE(e.isActive());
  // Step four reaches 0.5 s, which is not yet past the duration. Step five still gives birth and
  // then ends emission, hence five particles, the last of which dies in step twelve.
  run(e, 1, 0.125f);
  EXPECT_FALSE(e.isActive());
  const int left = count(e);
  EXPECT_EQ(left, 5);
  run(e, 6, 0.125f);  // each lives eight updates
  EXPECT_EQ(count(e), 1);
  EXPECT_FALSE(e.isFinished());
  run(e, 1, 0.125f);
  EXPECT_EQ(count(e), 0);
  EXPECT_TRUE(e.isFinished());
}

TEST_F(ParticleEmitterTest, StopLetsLivingParticlesFinish) {
  ParticleEmitter e(steady(20, 2));
  run(e, 30, 0.1f);
  const int alive = count(e);
  e.stop();
  EXPECT_FALSE(e.isActive());
  run(e, 1, 0.1f);
  // After 3 s births and deaths balance at one per step, so with births stopped one step removes
  // exactly one.
  EXPECT_EQ(count(e), alive - 1);  // one died, none born
  run(e, 20, 0.1f);
  EXPECT_TRUE(e.isFinished());
}

TEST_F(ParticleEmitterTest, ResetRemovesEverythingAndEmitsAgain) {
  ParticleConfig c = steady(64, 2);
  c.duration = 0.1f;
  ParticleEmitter e(c);
  run(e, 3, 0.1f);
  EXPECT_FALSE(e.isActive());
  e.reset();
  EXPECT_TRUE(e.isActive());
  EXPECT_EQ(count(e), 0);
  EXPECT_EQ(e.elapsed(), 0);
  run(e, 1, 0.25f);
  // This step is longer than the 0.1 s duration but still emits for its full length: 32 × 0.25 =
  // 8.
  EXPECT_EQ(count(e), 8);
}

TEST_F(ParticleEmitterTest, NoLifespanEmitsNothing) {
  // The rate divides by the lifespan, so a life of zero needs a case of its own.
  ParticleEmitter e(steady(64, 0));
  run(e, 10, 0.1f);
  EXPECT_EQ(count(e), 0);
}

TEST_F(ParticleEmitterTest, FreeParticlesKeepTheirBirthPlace) {
  ParticleConfig c = steady(10, 10);  // one per second, motionless
  engine::Image texture{2, 2, std::vector<std::uint32_t>(4, 0xffffffff)};
  for (auto mode : {ParticleEmitter::Positioning::Free, ParticleEmitter::Positioning::Relative}) {
    ParticleEmitter e(c);
    e.setPositioning(mode);
    run(e, 1, 1.0f, {10, 20});
    RecordingCanvas canvas;
    e.draw(canvas, texture, AffineTransform::translation(300, 40));
    ASSERT_EQ(canvas.images().size(), 1u);
    const Vec2 centre = canvas.images()[0].transform.apply({1, 1});
    // Free particles keep the origin passed to update at their birth and ignore the translation
    // passed to draw; Relative ones do the reverse.
    const Vec2 expected = mode == ParticleEmitter::Positioning::Free ? Vec2(10, 20) : Vec2(300, 40);
    EXPECT_NEAR(centre.x, expected.x, 1e-4);
    EXPECT_NEAR(centre.y, expected.y, 1e-4);
  }
}

TEST_F(ParticleEmitterTest, DrawsTurnedSquaresWithTheirColour) {
  ParticleConfig c = steady(10, 10);
  c.startParticleSize = c.finishParticleSize = 10;
  c.rotationStart = c.rotationEnd = 90;
  c.startColor = c.finishColor = {1, 0.5f, 0, 0.5f};
  ParticleEmitter e(c);
  run(e, 1, 1.0f);
  engine::Image texture{4, 2, std::vector<std::uint32_t>(8, 0xffffffff)};
  RecordingCanvas canvas;
  e.draw(canvas, texture, AffineTransform::scaling(2, 2));
  ASSERT_EQ(canvas.images().size(), 1u);
  const RecordingCanvas::Call d = canvas.images()[0];
  EXPECT_EQ(d.source, engine::Rect(0, 0, 4, 2));
  const Vec2 centre = d.transform.apply({2, 1});
  // The whole 4 × 2 texture becomes a 10-unit square, doubled by the emitter's scale and
  // turned 90° clockwise: its +x edge midpoint ends up below the centre.
  const Vec2 right = d.transform.apply({4, 1}) - centre;
  const Vec2 top = d.transform.apply({2, 2}) - centre;
  EXPECT_NEAR(right.x, 0, 1e-4);
  // The 4 texels of width cover 20 units, so the two texels from centre to edge are 10 units long.
  EXPECT_NEAR(right.y, -10, 1e-4);
  EXPECT_NEAR(top.x, 10, 1e-4);
  EXPECT_NEAR(top.y, 0, 1e-4);
  // 0.5 × 255 = 127.5 rounds up to 128. Red stays 255 at half alpha, so the colour is handed over
  // without being premultiplied.
  EXPECT_EQ(d.color, (engine::Color4B{255, 128, 0, 128}));
}

TEST_F(ParticleEmitterTest, BlendPairsAreMappedForPremultipliedTextures) {
  struct Case {
    std::uint32_t src, dst, drawnSrc, drawnDst;
  };
  // In these cases a source of 770 is drawn as 1, and the other factors pass through unchanged.
  const Case cases[] = {{770, 771, 1, 771}, {770, 1, 1, 1}, {1, 771, 1, 771}, {774, 771, 774, 771}};
  for (const Case& tc : cases) {
    ParticleConfig c = steady(1, 1);
    c.blendFuncSource = tc.src;
    c.blendFuncDestination = tc.dst;
    EXPECT_EQ(ParticleEmitter(c).blendFunc(), (engine::BlendFunc{tc.drawnSrc, tc.drawnDst}))
        << tc.src << "/" << tc.dst;
  }
}
