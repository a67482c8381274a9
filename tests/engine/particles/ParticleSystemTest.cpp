/*
 * Checks the particle node as a whole, from the definition and picture files in a temporary asset
 * directory to the images sent to a canvas. The fixture writes the files and points the engine at
 * them; create loads them, show puts the node into a running scene, and advance moves the virtual
 * clock that drives emission. Tests of loading need only create and the log, while tests of
 * emission must call show first, since a node outside the running scene emits nothing.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "EngineTest.h"
#include "PlistFixtures.h"
#include "RecordingCanvas.h"
#include "Replaced.h"
#include "SolidPng.h"
#include "TempDir.h"
#include "particles/ParticleSystem.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"
#include "scene/Scene.h"

using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;
using engine::testing::RecordingCanvas;
using engine::testing::replaced;
using engine::testing::solidPng;
using engine::testing::TempDir;

namespace {

std::string gzipBase64(const std::string& in) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer.
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string gz(deflateBound(&zs, in.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = uInt(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(gz.data());
  zs.avail_out = uInt(gz.size());
  deflate(&zs, Z_FINISH);
  gz.resize(zs.total_out);
  deflateEnd(&zs);
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < gz.size(); i += 3) {
    // Reads as zero past the end, so a short last group is built like the others. The cast to an
    // unsigned byte keeps values from 0x80 up from sign-extending into the higher bits.
    const auto byte = [&](std::size_t k) { return k < gz.size() ? std::uint8_t(gz[k]) : 0u; };
    const std::uint32_t n = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < gz.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < gz.size() ? digits[n & 63] : '=';
  }
  return out;
}

class ParticleSystemTest : public engine::testing::EngineTest {
 protected:
  ParticleSystemTest() {
    assets.write("fx/sparkle.plist", plist(kSparkleEntries));
    assets.write("fx/spark.png", solidPng(4, 4));
    context().files().setAssetDirectory(assets.path());
  }

  // A running scene holding `system` at `position`.
  ParticleSystem* show(const RefPtr<ParticleSystem>& system, Vec2 position) {
    auto scene = engine::Scene::create();
    // Replaces the position that create took from the file, (512, 384) for the sparkle.
    system->setPosition(position);
    scene->addChild(system);
    runScene(scene);
    // Callers may pass a temporary RefPtr, so from here on the scene is what keeps the node alive.
    return system.get();
  }

  TempDir assets;
};

}  // namespace

TEST_F(ParticleSystemTest, LoadsTheDefinitionAndThePictureNextToIt) {
  auto system = ParticleSystem::create("fx/sparkle.plist");
  ASSERT_TRUE(system);
  ASSERT_TRUE(system->getTexture());
  // The definition says only spark.png; the folder of the plist is put in front of it.
  EXPECT_EQ(system->getTexture()->name(), "fx/spark.png");
  EXPECT_EQ(system->getPosition(), Vec2(512, 384));
  EXPECT_TRUE(system->isActive());
  EXPECT_EQ(system->className(), "ParticleSystem");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticleSystemTest, FallsBackToTheEmbeddedPicture) {
  // No fx/inline.png exists, so the picture has to come from the embedded data. Its 3 × 5 size
  // tells it apart from the 4 × 4 spark.png.
  assets.write("fx/embedded.plist",
               plist(replaced(replaced(kSparkleEntries, "spark.png", "inline.png"),
                              "<key>textureImageData</key><string></string>",
                              "<key>textureImageData</key><string>" + gzipBase64(solidPng(3, 5)) +
                                  "</string>")));
  auto system = ParticleSystem::create("fx/embedded.plist");
  ASSERT_TRUE(system);
  ASSERT_TRUE(system->getTexture());
  EXPECT_EQ(system->getTexture()->pixelsWide(), 3);
  // The decoded picture is cached under the path that the absent file would have had.
  EXPECT_EQ(context().textureCache().textureForKey("fx/inline.png"), system->getTexture());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticleSystemTest, MissingOrBrokenFilesGiveNullAndOneLogLine) {
  assets.write("broken.plist", plist(kSparkleEntries).substr(0, 300));
  for (const char* name : {"nowhere.plist", "broken.plist"}) {
    clearLog();
    EXPECT_FALSE(ParticleSystem::create(name)) << name;
    ASSERT_EQ(logLines().size(), 1u) << name;
    EXPECT_TRUE(logContains(name)) << name;
  }
}

TEST_F(ParticleSystemTest, BlendPairsTheRendererCannotComposeDrawNormally) {
  assets.write(
      "fx/multiply.plist",
      plist(replaced(replaced(kSparkleEntries, "<integer>770</integer>", "<integer>774</integer>"),
                     "<key>blendFuncDestination</key><integer>1</integer>",
                     "<key>blendFuncDestination</key><integer>771</integer>")));
  auto system = ParticleSystem::create("fx/multiply.plist");
  ASSERT_TRUE(system);
  EXPECT_EQ(logLines().size(), 1u);
  // An emitter on its own keeps 774 as the source; the system replaces the pair with the normal
  // one and logs that once.
  EXPECT_EQ(system->emitter().blendFunc(), engine::BlendFunc::alphaPremultiplied());
}

TEST_F(ParticleSystemTest, AnUndecodablePictureIsLoggedOnce) {
  assets.write("fx/corrupt.png", "not a picture");
  assets.write("fx/corrupt.plist", plist(replaced(kSparkleEntries, "spark.png", "corrupt.png")));
  auto system = ParticleSystem::create("fx/corrupt.plist");
  // A bad picture does not make create fail: the node exists, without a texture.
  ASSERT_TRUE(system);
  EXPECT_FALSE(system->getTexture());
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("corrupt.png"));
}

TEST_F(ParticleSystemTest, WithoutAPictureItRunsAndDrawsNothing) {
  assets.write("bare.plist", plist(replaced(kSparkleEntries, "spark.png", "gone.png")));
  auto system = ParticleSystem::create("bare.plist");
  ASSERT_TRUE(system);
  EXPECT_EQ(logLines().size(), 1u);
  show(system, {100, 100});
  advance(0.25);
  EXPECT_GT(system->getParticleCount(), 0u);
  RecordingCanvas canvas;
  director().drawScene(canvas);
  EXPECT_TRUE(canvas.images().empty());
}

TEST_F(ParticleSystemTest, EmitsOnTheVirtualClockOnlyInTheRunningScene) {
  auto system = ParticleSystem::create("fx/sparkle.plist");
  advance(1);
  EXPECT_EQ(system->getParticleCount(), 0u);  // not in the scene yet
  show(system, {300, 200});
  // Entering the scene may already emit, so only the difference is compared. No particle can die
  // within the 0.25 s, as lives last at least 1.5 s.
  const std::size_t before = system->getParticleCount();
  advance(0.25);
  EXPECT_EQ(system->getParticleCount() - before, 8u);  // 32 per second
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndTheNodeStays) {
  ParticleSystem* system = show(ParticleSystem::create("fx/sparkle.plist"), {300, 200});
  advance(1);
  system->stopSystem();
  EXPECT_FALSE(system->isActive());
  const std::size_t alive = system->getParticleCount();
  // At the stop, ages run from 0 to about 1 s. One second later the oldest have outlived the
  // shorter lives, while the youngest are still below the 1.5 s minimum.
  advance(1);  // lives are 1.5 to 2.5 s
  EXPECT_LT(system->getParticleCount(), alive);
  EXPECT_GT(system->getParticleCount(), 0u);
  // This makes 2.5 s since the stop, the longest life a particle can have.
  advance(1.5);
  EXPECT_TRUE(system->isFinished());
  EXPECT_EQ(system->getParent(), runningScene());
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  advance(0.25);
  EXPECT_EQ(system->getParticleCount(), 8u);
}

TEST_F(ParticleSystemTest, ParticlesKeepTheirWorldPlaceWhenTheNodeMoves) {
  // Missing numbers read as 0, so both alphas are given to keep the particle from being
  // transparent. The rate is 4 / 4, one per second.
  assets.write("still.plist", plist(R"(<key>maxParticles</key><integer>4</integer>
      <key>particleLifespan</key><real>4</real><key>duration</key><real>-1</real>
      <key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>-1</real>
      <key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>1</real>
      <key>textureFileName</key><string>fx/spark.png</string>)"));
  ParticleSystem* system = show(ParticleSystem::create("still.plist"), {100, 100});
  advance(1);  // one particle, born at (100, 100)
  ASSERT_EQ(system->getParticleCount(), 1u);
  system->setPosition(700, 300);
  system->setScale(2);
  RecordingCanvas canvas;
  director().drawScene(canvas);
  ASSERT_EQ(canvas.images().size(), 1u);
  const RecordingCanvas::Call call = canvas.images()[0];
  // The point (2, 2) is the middle of the 4 × 4 picture, which must stay at the birth place
  // despite the move and the scale.
  const Vec2 centre = call.transform.apply({2, 2});
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.y, 100, 1e-3);
  // The node's scale still sizes the square: 8 units doubled.
  EXPECT_NEAR(call.transform.apply({4, 2}).x - centre.x, 8, 1e-3);
}
