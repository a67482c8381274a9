/*
 * Checks how the XML property list of a particle effect becomes a ParticleConfig, and where the
 * reader draws the line between forgiving and refusing. Text goes through read, which supplies the
 * file name that log lines must mention; plist() wraps bare entries, so a case holds only the keys
 * it is about. Odd but readable values are accepted, an unknown blend factor is replaced with a
 * warning, and malformed or out-of-range input gives no config and exactly one log line.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PlistFixtures.h"
#include "particles/ParticlePlistReader.h"

using engine::ParticleConfig;
using engine::ParticlePlistReader;
using engine::testing::LogCapture;

namespace {

std::optional<ParticleConfig> read(const std::string& text) {
  // The tests search the log for this name, so it must match theirs.
  return ParticlePlistReader::read(text, "test.plist");
}

}  // namespace

TEST(ParticlePlistReader, ReadsEveryKeyOfTheSparkleExample) {
  const auto c = read(plist(kSparkleEntries));
  // Stops the test on failure, because the lines below dereference the optional.
  ASSERT_TRUE(c);
  EXPECT_EQ(c->configName, "sparkle");
  EXPECT_EQ(c->emitterType, ParticleConfig::Mode::Gravity);
  EXPECT_EQ(c->maxParticles, 64);
  EXPECT_EQ(c->duration, ParticleConfig::kForever);
  EXPECT_FLOAT_EQ(c->particleLifespan, 2);
  EXPECT_FLOAT_EQ(c->particleLifespanVariance, 0.5f);
  EXPECT_FLOAT_EQ(c->angle, 90);
  EXPECT_FLOAT_EQ(c->angleVariance, 20);
  EXPECT_EQ(c->sourcePosition, engine::Vec2(512, 384));
  EXPECT_EQ(c->sourcePositionVariance, engine::Vec2(10, 0));
  EXPECT_FLOAT_EQ(c->speed, 100);
  EXPECT_FLOAT_EQ(c->speedVariance, 20);
  EXPECT_EQ(c->gravity, engine::Vec2(0, -200));
  EXPECT_FLOAT_EQ(c->tangentialAcceleration, 10);
  EXPECT_FLOAT_EQ(c->tangentialAccelVariance, 5);
  EXPECT_FALSE(c->rotationIsDir);
  EXPECT_FLOAT_EQ(c->startParticleSize, 24);
  EXPECT_FLOAT_EQ(c->startParticleSizeVariance, 6);
  EXPECT_FLOAT_EQ(c->finishParticleSize, 4);
  EXPECT_FLOAT_EQ(c->finishParticleSizeVariance, 2);
  EXPECT_FLOAT_EQ(c->rotationStartVariance, 180);
  EXPECT_FLOAT_EQ(c->rotationEnd, 90);
  EXPECT_FLOAT_EQ(c->rotationEndVariance, 45);
  EXPECT_EQ(c->startColor, (engine::Color4F{1, 0.85f, 0.3f, 1}));
  EXPECT_EQ(c->startColorVariance, (engine::Color4F{0, 0.1f, 0.1f, 0}));
  EXPECT_EQ(c->finishColor, (engine::Color4F{1, 0.4f, 0.8f, 0}));
  EXPECT_EQ(c->finishColorVariance, (engine::Color4F{0, 0, 0, 0}));
  EXPECT_EQ(c->blendFuncSource, 770u);
  EXPECT_EQ(c->blendFuncDestination, 1u);
  EXPECT_EQ(c->textureFileName, "spark.png");
  EXPECT_EQ(c->textureImageData, "");
}

TEST(ParticlePlistReader, ReadsRadiusModeKeys) {
  // The six numbers all differ, so two keys read into each other's fields would show up.
  const auto c = read(plist(R"(<key>emitterType</key><integer>1</integer>
      <key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>5</real>
      <key>minRadius</key><real>1</real><key>minRadiusVariance</key><real>2</real>
      <key>rotatePerSecond</key><real>90</real><key>rotatePerSecondVariance</key><real>3</real>)"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->emitterType, ParticleConfig::Mode::Radius);
  EXPECT_FLOAT_EQ(c->maxRadius, 100);
  EXPECT_FLOAT_EQ(c->maxRadiusVariance, 5);
  EXPECT_FLOAT_EQ(c->minRadius, 1);
  EXPECT_FLOAT_EQ(c->minRadiusVariance, 2);
  EXPECT_FLOAT_EQ(c->rotatePerSecond, 90);
  EXPECT_FLOAT_EQ(c->rotatePerSecondVariance, 3);
}

TEST(ParticlePlistReader, ToleratesWhatRealFilesDo) {
  struct Case {
    const char* what;
    std::string entries;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*check)(const ParticleConfig&);
  };
  // Either number element may hold either kind: a real of 1 serves as an integer and an integer of
  // -3 as a float. An empty number is 0, spaces around it are dropped, and a repeated key takes
  // its last value, here 7 and not 5. An unknown key is skipped with its whole value, even a
  // nested dictionary.
  const Case cases[] = {
      {"real for an integer", "<key>emitterType</key><real>1</real>",
       [](const ParticleConfig& c) { return c.emitterType == ParticleConfig::Mode::Radius; }},
      {"integer for a real", "<key>speed</key><integer>-3</integer>",
       [](const ParticleConfig& c) { return c.speed == -3; }},
      {"empty integer", "<key>maxParticles</key><integer></integer>",
       [](const ParticleConfig& c) { return c.maxParticles == 0; }},
      {"self-closed integer", "<key>maxParticles</key><integer/>",
       [](const ParticleConfig& c) { return c.maxParticles == 0; }},
      {"boolean as number", "<key>rotationIsDir</key><integer>1</integer>",
       [](const ParticleConfig& c) { return c.rotationIsDir; }},
      {"boolean as true", "<key>rotationIsDir</key><true/>",
       [](const ParticleConfig& c) { return c.rotationIsDir; }},
      {"exponent", "<key>speed</key><real> 1e-3 </real>",
       [](const ParticleConfig& c) { return c.speed == 0.001f; }},
      {"last duplicate wins",
       "<key>maxParticles</key><integer>5</integer><key>maxParticles</key><integer>7</integer>",
       [](const ParticleConfig& c) { return c.maxParticles == 7; }},
      {"unknown keys ignored", "<key>futureKey</key><dict><key>a</key><array/></dict>",
       [](const ParticleConfig& c) { return c.maxParticles == 0; }},
      {"escapes in strings", "<key>textureFileName</key><string>a &amp; b&#33;.png</string>",
       [](const ParticleConfig& c) { return c.textureFileName == "a & b!.png"; }},
      {"missing numbers read as 0", "",
       [](const ParticleConfig& c) { return c.speed == 0 && c.startColor.a == 0; }},
      {"unknown blend factor", "<key>blendFuncSource</key><integer>12345</integer>",
       [](const ParticleConfig& c) {
         // The unknown source factor becomes 770, and the absent destination reads as 771, not as
         // the 0 that other missing numbers give.
         return c.blendFuncSource == 770 && c.blendFuncDestination == 771;
       }},
  };
  for (const Case& tc : cases) {
    const auto c = read(plist(tc.entries));
    ASSERT_TRUE(c) << tc.what;
    EXPECT_TRUE(tc.check(*c)) << tc.what;
  }
}

TEST(ParticlePlistReader, WarnsOnceAboutAnUnknownBlendFactor) {
  LogCapture log;
  // The unknown factor 9 costs a warning but not the file: a config still comes back.
  ASSERT_TRUE(read(plist("<key>blendFuncDestination</key><integer>9</integer>")));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("test.plist"), std::string::npos);
}

TEST(ParticlePlistReader, RejectsMalformedFilesWithOneLogLine) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Cutting this valid document in half leaves elements that are never closed.
  const std::string full = plist(kSparkleEntries);
  // The binary case passes its length, 11, because the literal would otherwise end at its embedded
  // zero byte. A number must be used up to its last character, so 1.5x fails, and must fit its
  // field: 1e300 exceeds float and 1e20 exceeds int, where an unchecked conversion would be
  // undefined. The capacity is refused both at -1 and at 100000000. Unlike a blend factor, an
  // unknown emitterType has no fallback.
  const Case cases[] = {
      {"empty", ""},
      {"binary property list", std::string("bplist00\0\x01\x02", 11)},
      {"truncated", full.substr(0, full.size() / 2)},
      {"not XML", "maxParticles = 64"},
      {"other root", "<dict><key>a</key><integer>1</integer></dict>"},
      {"no dictionary", "<plist><array/></plist>"},
      {"key without value", plist("<key>maxParticles</key>")},
      {"two keys in a row", plist("<key>maxParticles</key><key>speed</key><real>1</real>")},
      {"value without key", plist("<integer>4</integer>")},
      {"number that is text", plist("<key>speed</key><real>fast</real>")},
      {"number with trailing text", plist("<key>speed</key><real>1.5x</real>")},
      {"infinite number", plist("<key>speed</key><real>inf</real>")},
      {"number beyond float", plist("<key>speed</key><real>1e300</real>")},
      {"number of the wrong type", plist("<key>speed</key><array/>")},
      {"string of the wrong type", plist("<key>textureFileName</key><integer>3</integer>")},
      {"negative capacity", plist("<key>maxParticles</key><integer>-1</integer>")},
      {"huge capacity", plist("<key>maxParticles</key><integer>100000000</integer>")},
      {"integer beyond int", plist("<key>maxParticles</key><real>1e20</real>")},
      {"unknown emitter type", plist("<key>emitterType</key><integer>2</integer>")},
  };
  for (const Case& tc : cases) {
    LogCapture log;
    EXPECT_FALSE(read(tc.text)) << tc.what;
    // Exactly one line also means that a failure is not reported a second time on its way out of
    // the reader.
    ASSERT_EQ(log.lines().size(), 1u) << tc.what;
    EXPECT_NE(log.lines()[0].find("test.plist"), std::string::npos) << tc.what;
  }
}
