/*
 * Checks the nail screen: how it is built from the shared choices, its side buttons and spoken
 * prompts, and the way to a single nail's decoration. Saved decorations are whole-screen pictures
 * on disk, and building the screen cuts them to the current nail shape. The tests therefore write
 * files or set globals first, build, and then compare sprites pixel by pixel. Sounds are checked
 * through the recorded effects, whose order matters when the screen is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

#include "GameState.h"
#include "GameTest.h"
#include "NailArtView.h"
#include "NailPhotos.h"
#include "ParticleNode.h"
#include "SolidPng.h"
#include "platform/FileUtils.h"
#include "platform/TextureCache.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace {

using engine::Image;
using engine::Vec2;

// Tap points on the nails, indexed by finger number minus one.
constexpr Vec2 kNailPlaces[5] = {{433, 682}, {347, 703}, {272, 688}, {187, 588}, {555, 485}};
// The side buttons from top to bottom. Judging by the tests, index 1 opens the hand colours, 2 the
// shapes, and 3 shows the finger markers while held.
constexpr Vec2 kButtons[4] = {{877, 593}, {877, 483}, {877, 373}, {877, 263}};
constexpr std::uint32_t kBlue = Image::argb(255, 24, 149, 229);

std::string pictureOf(const engine::Sprite* sprite) {
  // Gives an empty name for a null sprite or a missing texture, so a wrong state fails a
  // comparison instead of crashing the test.
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

// A whole-screen picture of one colour, as the decoration screen saves them.
Image screenOf(std::uint32_t argb) {
  return Image{1024, 768, std::vector<std::uint32_t>(1024 * 768, argb)};
}

// Keeps a plain pointer to the layer that the running scene owns; build() replaces both, so
// nothing fetched from the earlier screen should be used after it.
class NailArtViewTest : public gametest::GameTest {
 protected:
  NailArtView* build() {
    auto scene = NailArtView::scene();
    runScene(scene);
    // The layer is the scene's first child. A child of another type would leave the pointer null.
    screen = dynamic_cast<NailArtView*>(scene->getChildren().at(0).get());
    return screen;
  }

  int played(const std::string& file) {
    const auto files = effectFilesPlayed();
    return int(std::count(files.begin(), files.end(), file));
  }

  // The decorated nail's picture must be the saved colour inside the big nail's shape and clear
  // outside it.
  void expectCutToShape(const engine::Sprite* cut, int shape, std::uint32_t colour) {
    // A failed ASSERT leaves this helper but not the calling test, which carries on with its next
    // line.
    ASSERT_NE(cut, nullptr);
    const Image& shown = cut->getTexture()->image();
    const Image& nail =
        context().textureCache().addImage("bigNail" + std::to_string(shape) + ".png")->image();
    ASSERT_EQ(shown.width, nail.width);
    ASSERT_EQ(shown.height, nail.height);
    int inside = 0;
    for (int y = 0; y < nail.height; ++y) {
      for (int x = 0; x < nail.width; ++x) {
        const std::uint8_t a = Image::alphaOf(nail.at(x, y));
        // Only fully opaque and fully clear pixels are compared. On the soft edge the result is a
        // blend, and an exact comparison would depend on rounding.
        if (a == 255) {
          ++inside;
          ASSERT_EQ(shown.at(x, y), colour) << x << "," << y;
        } else if (a == 0) {
          ASSERT_EQ(shown.at(x, y), 0u) << x << "," << y;
        }
      }
    }
    // A nail picture without opaque pixels would pass the loop unchecked, so a real area is
    // required.
    EXPECT_GT(inside, 1000);
  }

  NailArtView* screen = nullptr;
};

TEST_F(NailArtViewTest, BuildsFromTheSharedChoices) {
  // Set before build(), which reads the choices. Each number goes straight into a picture name,
  // such as big_hand_2.png.
  bg_var = 3;
  hand_var = 2;
  nailShap_var = 4;
  build();
  EXPECT_EQ(pictureOf(screen->getBackground()), "NailArtBg_3.png");
  EXPECT_EQ(pictureOf(screen->getHand()), "big_hand_2.png");
  for (int finger = 1; finger <= 5; ++finger) {
    EXPECT_EQ(pictureOf(screen->getNail(finger)),
              "nailShap4_fingar" + std::to_string(finger) + ".png");
    EXPECT_TRUE(screen->getNail(finger)->isVisible());
    EXPECT_EQ(screen->getDecoratedNail(finger), nullptr);
    EXPECT_FALSE(screen->getFingerMark(finger)->isVisible());
  }
  // Of the three item rows only the backgrounds are open at first; the others wait for their side
  // button.
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(screen->getBackgroundItem(n)->isVisible());
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(screen->getHandColorItem(n)->isVisible());
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(screen->getShapeItem(n)->isVisible());
  // Analytics and host calls can be observed only where a host is present, so these checks are
  // skipped elsewhere.
  if (hostAvailable()) {
    EXPECT_EQ(eventsOf("analytics sendScreen"),
              std::vector<std::string>{"analytics sendScreen Vellamoor_NailArtView"});
    EXPECT_EQ(eventsOf("host multitouchon").size(), 1u);
  }
}

TEST_F(NailArtViewTest, PromptsWaitForTheOpeningLineAndForEachOther) {
  build();
  // Tapped before the opening line has played: the row changes and the tap sounds, but the prompt
  // is dropped so that the two voices do not overlap.
  tap(kButtons[1]);
  EXPECT_EQ(played("let me apply a foundaion on my nails .mp3"), 0);
  EXPECT_EQ(played("TAP.mp3"), 1);
  EXPECT_TRUE(screen->getHandColorItem(1)->isVisible());
  EXPECT_FALSE(screen->getBackgroundItem(1)->isVisible());
  advance(4.5);
  EXPECT_EQ(played("hey i need to change the background i don't like this.mp3"), 1);
  // Two buttons in quick succession: the shape prompt plays and blocks the one for the hand
  // colours. After another 2.3 s the same button speaks.
  tap(kButtons[2]);
  tap(kButtons[1]);
  EXPECT_EQ(played("let me select a correct shape .mp3"), 1);
  EXPECT_EQ(played("let me apply a foundaion on my nails .mp3"), 0);
  advance(2.3);
  tap(kButtons[1]);
  EXPECT_EQ(played("let me apply a foundaion on my nails .mp3"), 1);
}

TEST_F(NailArtViewTest, MarkersShowWhileTheFourthButtonIsHeld) {
  build();
  press(0, kButtons[3]);
  for (int finger = 1; finger <= 5; ++finger)
    EXPECT_TRUE(screen->getFingerMark(finger)->isVisible());
  advance(0.6);
  // The markers pulse while they are shown, so after 0.6 s the first one must have shrunk below
  // 0.8.
  EXPECT_LT(screen->getFingerMark(1)->getScale(), 0.8f);
  release(0, kButtons[3]);
  for (int finger = 1; finger <= 5; ++finger)
    EXPECT_FALSE(screen->getFingerMark(finger)->isVisible());
}

TEST_F(NailArtViewTest, TheSameBackgroundTwiceTakesItOffAgain) {
  build();
  // Activates the item directly, so the result does not depend on touch positions or on which row
  // is open.
  screen->getBackgroundItem(4)->activate();
  EXPECT_EQ(pictureOf(screen->getBackground()), "NailArtBg_4.png");
  EXPECT_EQ(bg_var, 4);
  ParticleNode* first = screen->getItemParticle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->file(), "PhaseCompleteParticle.plist");
  screen->getBackgroundItem(4)->activate();
  // Taking the background off shows picture 1 but stores 0, which keeps "nothing chosen" apart
  // from choosing the first one.
  EXPECT_EQ(pictureOf(screen->getBackground()), "NailArtBg_1.png");
  EXPECT_EQ(bg_var, 0);
  EXPECT_NE(screen->getItemParticle(), first);
  // The effect sounds for taking off as well as for putting on, each time with a new particle
  // node.
  EXPECT_EQ(played("particle.mp3"), 2);
  screen->getHandColorItem(3)->activate();
  EXPECT_EQ(pictureOf(screen->getHand()), "big_hand_3.png");
  EXPECT_EQ(hand_var, 3);
}

TEST_F(NailArtViewTest, ATapOnANailOpensItsDecorationAtOnce) {
  build();
  advance(1.2);  // the opening line plays
  tap(kNailPlaces[3]);
  // Index 3 is the fourth nail; the decoration screen learns from whichNail which one was tapped.
  EXPECT_EQ(whichNail, 4);
  // The new screen is running after a single frame, so there is no waiting for the opening line to
  // end.
  frames(1);
  EXPECT_EQ(runningLayerName(), "NailArtView_Fingar");
  const auto timeline = soundTimeline();
  const auto stop = std::find_if(timeline.begin(), timeline.end(),
                                 [](const std::string& e) { return e.find("stopall") != e.npos; });
  ASSERT_NE(stop, timeline.end());
  // The search starts at the stop, so the tap must come after it. In the opposite order, stopping
  // all effects would cut off the tap sound too.
  EXPECT_NE(std::find_if(stop, timeline.end(),
                         [](const std::string& e) { return e.find("TAP.mp3") != e.npos; }),
            timeline.end());
}

TEST_F(NailArtViewTest, SavedPicturesShowCutToTheCurrentShape) {
  const std::array fingers{2, 5};
  // One picture is stored for two fingers; the other three must keep their plain nails.
  ASSERT_TRUE(NailPhotos::save(screenOf(kBlue), fingers));
  nailShap_var = 2;
  build();
  for (int finger = 1; finger <= 5; ++finger) {
    // Plain and decorated nail exclude each other: a finger with a saved picture hides its plain
    // sprite.
    const bool saved = finger == 2 || finger == 5;
    EXPECT_EQ(screen->getDecoratedNail(finger) != nullptr, saved) << finger;
    EXPECT_EQ(screen->getNail(finger)->isVisible(), !saved) << finger;
  }
  const engine::Sprite* cut = screen->getDecoratedNail(5);
  expectCutToShape(cut, 2, kBlue);
  EXPECT_EQ(cut->getPosition(), (Vec2{558, 491}));
  EXPECT_FLOAT_EQ(cut->getScale(), 0.22f);
  EXPECT_FLOAT_EQ(cut->getRotation(), 30.0f);
  // A new shape shows the plain nails; the pictures stay for the next visit.
  screen->getShapeItem(5)->activate();
  EXPECT_EQ(nailShap_var, 5);
  EXPECT_EQ(screen->getDecoratedNail(5), nullptr);
  EXPECT_TRUE(screen->getNail(5)->isVisible());
  EXPECT_EQ(pictureOf(screen->getNail(5)), "nailShap5_fingar5.png");
  // The file still holds the whole screen, uncut, so a rebuild can cut the same picture to shape 5
  // although it was first shown in shape 2.
  build();
  expectCutToShape(screen->getDecoratedNail(5), 5, kBlue);
}

TEST_F(NailArtViewTest, ACorruptSavedPictureShowsThePlainNailWithOneLogLine) {
  const std::string png = engine::testing::solidPng(1024, 768, kBlue);
  // One file starts as a real PNG and breaks off after a third, the other is no PNG at all. Both
  // must end the same way.
  const std::string cases[] = {png.substr(0, png.size() / 3), "no picture at all"};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    // Without this, the second round could be served from the cache instead of reading the new
    // bytes.
    context().textureCache().removeAllTextures();
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // build() reads it.
    std::ofstream(NailPhotos::path(3), std::ios::binary) << bytes;
    clearLog();
    build();
    EXPECT_EQ(screen->getDecoratedNail(3), nullptr);
    EXPECT_TRUE(screen->getNail(3)->isVisible());
    const auto lines = logLines();
    // Exactly one line: the failure must be reported, but not again for each further use of the
    // picture.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("ImagePhoto3.png") != l.npos; }),
        1);
  }
}

TEST_F(NailArtViewTest, AMaskOfSizeZeroCutsNothing) {
  build();
  auto picture = engine::Sprite::create("NailArtBg_1.png");
  auto missing = engine::Sprite::create("no such nail.png");
  // Cleared after the sprites are made, so the single line counted below comes from the masking
  // call.
  clearLog();
  EXPECT_EQ(screen->maskedSpriteWithSprite(picture.get(), missing.get(), 0, 0), nullptr);
  EXPECT_EQ(logLines().size(), 1u);
  auto mask = engine::Sprite::create("bigNail1.png");
  mask->setPosition(318, 467);
  auto cut = screen->maskedSpriteWithSprite(picture.get(), mask.get(), 0, 0);
  ASSERT_NE(cut, nullptr);
  // The cut sprite takes the mask's place on the screen, and the mask itself ends up where it was
  // before the call.
  EXPECT_EQ(cut->getPosition(), (Vec2{318, 467}));
  EXPECT_EQ(mask->getPosition(), (Vec2{318, 467}));
}

TEST_F(NailArtViewTest, ASavedPictureSurvivesARelaunch) {
  const std::array fingers{1};
  ASSERT_TRUE(NailPhotos::save(screenOf(kBlue), fingers));
  // A new engine context on the same writable directory: nothing is cached, the file is read.
  engine::EngineContext::Options options;
  options.assetDirectory = context().files().assetDirectory();
  options.writableDirectory = writableDirectory();
  // A second context over the same directories stands in for a restart: the files remain but its
  // texture cache starts empty.
  auto relaunched = std::make_unique<engine::EngineContext>(std::move(options));
  relaunched->director().setFrameSize({1024, 768});
  relaunched->director().setDesignResolutionSize(1024, 768,
                                                 engine::Director::ResolutionPolicy::ExactFit);
  // Confirms that the picture is not cached in the new context, so the decorated nail below can
  // only come from the file.
  ASSERT_EQ(relaunched->textureCache().textureForKey(NailPhotos::path(1)), nullptr);
  nailShap_var = 3;
  auto layer = NailArtView::create();
  ASSERT_NE(layer, nullptr);
  expectCutToShape(layer->getDecoratedNail(1), 3, kBlue);
  // The layer is released first, because it must not outlive the context it was built under.
  layer.reset();
  relaunched.reset();
}

}  // namespace
