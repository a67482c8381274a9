/*
 * Drives the nail painting screen with simulated touches and direct item activations, then judges
 * it by rendered pixels, global flags, the sounds played and the PNG files on disk. build() comes
 * before any use of the screen pointer, because it sets whichNail, runs the scene and fills that
 * pointer; values the screen should meet while building are set ahead of it. Tests about saving
 * first store 4 by 4 pictures for fingers 1 to 5, so a width of 1024 afterwards shows which
 * fingers were written anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "GameState.h"
#include "GameTest.h"
#include "MaskNode.h"
#include "NailArtView_Fingar.h"
#include "NailPhotos.h"
#include "ZorGestureSprite.h"
#include "input/TouchDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/PngDecoder.h"
#include "render/RenderTexture.h"
#include "render/SceneRenderer.h"

namespace {

using engine::Image;
using engine::Vec2;

// These numbers index the screen's panels, so they must match its own tool order. The completion
// test lists the same numbers in its orders.
constexpr int kPolish = 0, kStamp = 1, kTop = 2, kSticker = 3;
constexpr Vec2 kNailCentre{325, 467};
constexpr Vec2 kApplyAll{448, 690};
constexpr Vec2 kApplySingle{556, 690};
constexpr Vec2 kDustbin{205, 690};
constexpr const char* kCompletion = "look my nails are looking so pretty .mp3";

// A null sprite or one without a texture gives an empty name, so a failed build shows up as a
// mismatch instead of a crash.
std::string pictureOf(const engine::Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

class NailArtView_FingarTest : public gametest::GameTest {
 protected:
  NailArtView_Fingar* build(int finger = 2) {
    // Set before the scene is created, so that the screen can already read the finger while it
    // builds.
    whichNail = finger;
    auto scene = NailArtView_Fingar::scene();
    runScene(scene);
    // The layer is the scene's first child. The pointer is borrowed from the running scene and
    // must not be used once another scene has replaced it.
    screen = dynamic_cast<NailArtView_Fingar*>(scene->getChildren().at(0).get());
    context().touchDispatcher().setMultipleTouchEnabled(true);
    return screen;
  }

  void pick(int tool, int n) { screen->getPanelItem(tool, n)->activate(); }

  // What the screen shows at a design point.
  std::uint32_t shown(Vec2 p) {
    // Renders afresh on each call, so the pixel reflects the state at that moment. Design y grows
    // upwards while frame rows count from the top: y 467 is read from row 300.
    renderer.render(director());
    return renderer.frame().at(int(p.x), 767 - int(p.y));
  }

  // Paints a straight stroke, a frame per step.
  void stroke(Vec2 from, Vec2 to) { drag(from, to, 0.3); }

  // Earlier plays count too, so callers take a reading first and compare the difference.
  int played(const std::string& file) {
    const auto files = effectFilesPlayed();
    return int(std::count(files.begin(), files.end(), file));
  }

  // A missing file leaves the image at its default, which makes the caller's comparison fail
  // without a crash.
  Image onDisk(int finger) {
    Image image;
    std::string reason;
    if (auto bytes = engine::FileUtils::readFile(NailPhotos::path(finger))) {
      engine::PngDecoder::decode(*bytes, image, reason);
    }
    return image;
  }

  NailArtView_Fingar* screen = nullptr;
  engine::SceneRenderer renderer;
};

TEST_F(NailArtView_FingarTest, BuildsWithThePolishPanelSlidingIn) {
  // The flags are dirtied first, so the zero sum below proves that building the screen resets
  // them.
  isNailPaint = isTatooApply = isTopApply = isStickerApply = 1;
  nailShap_var = 3;
  build();
  EXPECT_EQ(isNailPaint + isTatooApply + isTopApply + isStickerApply, 0);
  EXPECT_EQ(pictureOf(screen->getBaseNail()), "bigNail3.png");
  EXPECT_EQ(pictureOf(screen->getMaskNail()), "bigNail3.png");
  // The mask is drawn into the mask node only, never on the screen.
  EXPECT_EQ(screen->getMaskNail()->getParent(), nullptr);
  EXPECT_EQ(screen->getBrush()->getParent(), nullptr);
  // A stroke made before any polish is picked paints in this colour; the apply-all test finds the
  // same value in the saved file.
  EXPECT_EQ(screen->getBrush()->getColor(), (engine::Color3B{229, 117, 25}));
  for (int tool = 0; tool < NailArtView_Fingar::kTools; ++tool) {
    EXPECT_EQ(screen->getItemPanel(tool)->isVisible(), tool == kPolish) << tool;
  }
  // The items start 1300 units low and must have arrived at 0 once 1.6 seconds have passed.
  EXPECT_FLOAT_EQ(screen->getPanelItem(kPolish, 4)->getPositionY(), -1300.0f);
  advance(1.6);
  EXPECT_FLOAT_EQ(screen->getPanelItem(kPolish, 4)->getPositionY(), 0.0f);
  EXPECT_EQ(screen->getDustbin()->getOpacity(), 0);
  if (hostAvailable()) {
    EXPECT_EQ(eventsOf("analytics sendScreen"),
              std::vector<std::string>{"analytics sendScreen Vellamoor_NailArtViewonfinger"});
    EXPECT_EQ(eventsOf("host multitouchon").size(), 1u);
  }
}

TEST_F(NailArtView_FingarTest, TheUnpaintedNailShowsAsTheNail) {
  build();
  const Image& nail = screen->getBaseNail()->getTexture()->image();
  // The nail's own pixel under the point (the sprite is unscaled at 1024 × 768).
  const Vec2 p{300, 400};
  // The nail picture is 180 by 250 and centred on (325, 467), so its left edge is x 235 and its
  // bottom y 342. The point (300, 400) is therefore column 65 and 58 up, which is row 249 - 58 =
  // 191 from the top.
  const std::uint32_t expected = nail.at(int(p.x - (325 - 90)), int(250 - 1 - (p.y - (467 - 125))));
  EXPECT_EQ(shown(p), expected);
  EXPECT_EQ(Image::alphaOf(shown(kNailCentre)), 255);
}

TEST_F(NailArtView_FingarTest, PolishThreePaintsItsColourInsideTheNailOnly) {
  build();
  pick(kPolish, 3);
  // Reference pixels are taken before the stroke. It runs straight across x 120 and x 228, the
  // latter just 7 units left of the nail picture's edge at 235, so only clipping to the nail can
  // leave those two unchanged.
  const std::uint32_t finger = shown({250, 300});
  const std::uint32_t background = shown({120, 467});
  const std::uint32_t nailEdgeOutside = shown({228, 467});
  stroke({120, 467}, {520, 467});
  EXPECT_EQ(isNailPaint, 1);
  constexpr std::uint32_t kBlue = Image::argb(255, 24, 149, 229);
  for (float x : {260.0f, 300.0f, 325.0f, 380.0f}) EXPECT_EQ(shown({x, 467}), kBlue) << x;
  EXPECT_EQ(shown({120, 467}), background);
  EXPECT_EQ(shown({228, 467}), nailEdgeOutside);
  EXPECT_EQ(shown({250, 300}), finger);
}

TEST_F(NailArtView_FingarTest, AStrokeAwayFromTheNailPaintsNothing) {
  build();
  const std::uint32_t before = shown(kNailCentre);
  // Both strokes stay clear of the nail picture, which covers x 235 to 415 and y 342 to 592. The
  // flag must record paint that landed, not just a drag.
  stroke({80, 100}, {200, 160});
  stroke({500, 600}, {600, 640});
  EXPECT_EQ(isNailPaint, 0);
  EXPECT_EQ(shown(kNailCentre), before);
  // A move of one unit or less paints nothing either.
  press(0, kNailCentre);
  // The finger is on the nail itself, so the length of the move, exactly 1, is what keeps it from
  // painting.
  move(0, kNailCentre + Vec2{1.0f, 0.0f});
  release(0, kNailCentre);
  EXPECT_EQ(isNailPaint, 0);
}

TEST_F(NailArtView_FingarTest, DraggingAStickerDoesNotPaint) {
  build();
  pick(kSticker, 1);
  ASSERT_EQ(screen->stickers().size(), 1u);
  ZorGestureSprite* sticker = screen->stickers().front();
  const std::uint32_t before = shown({300, 520});
  // The drag starts on the new sticker and ends over the nail, where paint would show if the touch
  // also reached the brush.
  stroke({324, 451}, {300, 520});
  EXPECT_EQ(isNailPaint, 0);
  EXPECT_EQ(sticker->getPosition(), (Vec2{300, 520}));
  EXPECT_EQ(sticker->getZOrder(), ZorGestureSprite::kDraggedZ);
  EXPECT_FALSE(CanMoveSticker);
  // The sticker covers the sampled point, so it is hidden to compare the nail beneath with the
  // earlier pixel.
  sticker->setVisible(false);
  EXPECT_EQ(shown({300, 520}), before);
}

TEST_F(NailArtView_FingarTest, ASecondTapOnAStampHidesItAndTheFlagStays) {
  build();
  pick(kStamp, 3);
  EXPECT_TRUE(screen->getStamp()->isVisible());
  EXPECT_EQ(pictureOf(screen->getStamp()), "Nail-Stamp-3_Use.png");
  EXPECT_EQ(isTatooApply, 1);
  const int taps = played("TAP.mp3");
  pick(kStamp, 3);
  EXPECT_FALSE(screen->getStamp()->isVisible());
  // The flag records that a stamp was applied at some time, so hiding the stamp does not clear it.
  EXPECT_EQ(isTatooApply, 1);
  EXPECT_EQ(played("TAP.mp3"), taps + 1);
  // Changed after the screen was built: the picked top's file name starts with 4, so the shape is
  // read at the pick and not remembered from the build.
  nailShap_var = 4;
  pick(kTop, 7);
  EXPECT_EQ(pictureOf(screen->getNailTop()), "4Nail tap 7_Use.png");
  EXPECT_EQ(isTopApply, 1);
}

TEST_F(NailArtView_FingarTest, DustbinShowsCloseButtonsThatRemoveTheirOwnSticker) {
  build();
  pick(kSticker, 1);
  pick(kSticker, 2);
  // A copy of the list, so both pointers stay at hand while the screen's own list shrinks.
  auto both = screen->stickers();
  ASSERT_EQ(both.size(), 2u);
  // Moved away from the first sticker, so that a tap on one close button does not land on the
  // other.
  both[1]->setPosition(200, 300);
  EXPECT_EQ(screen->getDustbin()->getOpacity(), 255);
  auto closeOf = [](ZorGestureSprite* s) {
    return s->getChildByTag(NailArtView_Fingar::kCloseTag);
  };
  // Each tap on the dustbin flips the close buttons: shown, hidden, then shown again for the
  // removals below.
  tap(kDustbin);
  EXPECT_TRUE(closeOf(both[0])->isVisible());
  tap(kDustbin);
  EXPECT_FALSE(closeOf(both[1])->isVisible());
  tap(kDustbin);
  // The button's position is in its sticker's own space and has to be converted before it can
  // serve as a touch point.
  tap(both[1]->convertToWorldSpace(closeOf(both[1])->getPosition()));
  ASSERT_EQ(screen->stickers().size(), 1u);
  EXPECT_EQ(screen->stickers().front(), both[0]);
  EXPECT_EQ(screen->getStickerCount(), 1);
  tap(both[0]->convertToWorldSpace(closeOf(both[0])->getPosition()));
  EXPECT_TRUE(screen->stickers().empty());
  EXPECT_EQ(screen->getDustbin()->getOpacity(), 0);
  const int taps = played("TAP.mp3");
  // With no stickers left the dustbin is transparent and must ignore the tap, which the unchanged
  // sound count shows.
  tap(kDustbin);
  EXPECT_EQ(played("TAP.mp3"), taps);
}

TEST_F(NailArtView_FingarTest, CompletionPlaysOnceInAnyOrder) {
  const std::array<int, 4> orders[] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    build();
    const int before = played(kCompletion);
    for (int tool : order) {
      if (tool == kPolish) {
        // The polish step needs paint on the nail, here in the starting colour, whereas the other
        // tools count as soon as an item is picked.
        stroke({250, 467}, {400, 467});
      } else {
        pick(tool, 2);
      }
      frames(1);
    }
    EXPECT_EQ(played(kCompletion), before + 1);
    // Picking further items after all four tools were used must not play the sound again.
    pick(kStamp, 5);
    pick(kSticker, 5);
    advance(0.5);
    EXPECT_EQ(played(kCompletion), before + 1);
  }
}

TEST_F(NailArtView_FingarTest, ApplyAllOverwritesEveryFingersPicture) {
  const Image old{4, 4, std::vector<std::uint32_t>(16, Image::argb(255, 1, 2, 3))};
  const std::array all{1, 2, 3, 4, 5};
  ASSERT_TRUE(NailPhotos::save(old, all));
  build(4);
  stroke({250, 467}, {400, 467});
  tap(kApplyAll);
  // Read with no frame in between, so the files must be complete by the time the tap returns; the
  // scene change follows a frame later.
  const Image first = onDisk(1);
  EXPECT_EQ(first.width, 1024);
  EXPECT_EQ(first.height, 768);
  for (int finger : all) EXPECT_EQ(onDisk(finger).pixels, first.pixels) << finger;
  // The picture holds what the screen showed, the polish on the nail.
  EXPECT_EQ(first.at(325, 767 - 467), Image::argb(255, 229, 117, 25));
  frames(1);
  EXPECT_EQ(runningLayerName(), "NailArtView");
}

TEST_F(NailArtView_FingarTest, ApplySingleWritesOnlyThisFinger) {
  const Image old{4, 4, std::vector<std::uint32_t>(16, Image::argb(255, 1, 2, 3))};
  const std::array all{1, 2, 3, 4, 5};
  ASSERT_TRUE(NailPhotos::save(old, all));
  build(3);
  tap(kApplySingle);
  tap(kApplyAll);  // before the scene changes: nothing more
  for (int finger : all) EXPECT_EQ(onDisk(finger).width, finger == 3 ? 1024 : 4) << finger;
  frames(1);
  EXPECT_EQ(runningLayerName(), "NailArtView");
}

TEST_F(NailArtView_FingarTest, BackKeepsEarlierPicturesAndLetsGoOfAGrabbedSticker) {
  const Image old{4, 4, std::vector<std::uint32_t>(16, Image::argb(255, 1, 2, 3))};
  const std::array all{1, 2, 3, 4, 5};
  ASSERT_TRUE(NailPhotos::save(old, all));
  build();
  pick(kSticker, 1);
  // The extra reference keeps the sticker alive after its scene is gone, so the dispatcher can
  // still be asked about it.
  engine::RefPtr<ZorGestureSprite> sticker(screen->stickers().front());
  press(0, sticker->getPosition());
  ASSERT_TRUE(CanMoveSticker);
  back();
  frames(1);
  EXPECT_EQ(runningLayerName(), "levelscreen");
  EXPECT_FALSE(CanMoveSticker);
  EXPECT_FALSE(context().touchDispatcher().isRegistered(sticker.get()));
  // The finger lifts after the screen has gone, and the late release must find no sticker to act
  // on.
  release(0, {0, 0});
  for (int finger : all) EXPECT_EQ(onDisk(finger).pixels, old.pixels) << finger;
}

}  // namespace
