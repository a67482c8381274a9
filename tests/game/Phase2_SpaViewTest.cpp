/*
 * Drives the spa screen with simulated touches and simulated time, then checks what a player would
 * see or hear: opacities, positions, pictures, page, held tool, finished steps and sounds. A test
 * calls build() first, which stores the running layer in the fixture, and the gesture helpers turn
 * layer points into screen points through it. Picking up, moving and lifting share one remembered
 * finger point. Progress on this screen is counted in touch moves, so many tests send an exact
 * number of moves and look just before and at a threshold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameState.h"
#include "GameTest.h"
#include "PageScrollLayer.h"
#include "Phase2_SpaView.h"
#include "ScreenKit.h"
#include "SettingPanel.h"
#include "input/TouchDispatcher.h"
#include "levelscreen.h"
#include "render/RenderTexture.h"
#include "render/SceneRenderer.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using Spa = Phase2_SpaView;

// A null sprite or one without a texture gives an empty string, so a comparison with an expected
// picture fails with a readable message instead of crashing.
std::string pictureOf(const Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

// Touch points in the layer's space that bring each tool over its target (the tools sit above
// or beside the finger).
constexpr Vec2 kSoapOnFace[2] = {{500, 400}, {540, 420}};
// Tool targets come in pairs so that rub() can alternate between them and the tool really travels,
// while both points keep it over the same target.
constexpr Vec2 kShowerOnFoam[2] = {{560, 450}, {580, 470}};
constexpr Vec2 kShowerOnGel[2] = {{560, 450}, {580, 470}};
constexpr Vec2 kGelOnFace[2] = {{500, 400}, {540, 420}};
constexpr Vec2 kSteamOnFace[2] = {{500, 400}, {540, 420}};
constexpr Vec2 kMarksOnDots[2] = {{505, 420}, {525, 430}};
constexpr Vec2 kLeftEye{445, 420};
constexpr Vec2 kRightEye{598, 420};
constexpr Vec2 kAway{900, 650};  // no tool target, no button

// Fixture shared by the tests below. The helpers dereference spa without a check, so build() or an
// equivalent assignment has to come first, and the gestures follow the order hold, moveTo or rub,
// lift.
class Phase2_SpaViewTest : public gametest::GameTest {
 protected:
  Phase2_SpaViewTest() = default;
  // Lets a derived fixture run the same helpers with other engine options, as the 1280 × 720 one
  // at the end does.
  explicit Phase2_SpaViewTest(engine::testing::EngineTestOptions options)
      : GameTest(std::move(options)) {}

  // Builds the spa and lets the tool strip slide in.
  Spa* build() {
    // The spa layer is read as the scene's first child. The stored pointer is a plain one and
    // follows the latest scene, so calling build() again within a test replaces it.
    auto scene = Spa::scene();
    runScene(scene);
    spa = dynamic_cast<Spa*>(scene->getChildren().at(0).get());
    // Tests that check times have to count these 1.6 s as already spent.
    advance(1.6);
    return spa;
  }

  // A layer point as the finger touches it on the screen.
  Vec2 screen(Vec2 layerPoint) const { return spa->convertToWorldSpace(layerPoint); }
  // The item's parent does the conversion, not the layer, because items sit in the paged strip and
  // the parent's place includes the current scroll. The point is read at call time, so the strip
  // should be at rest and on the item's page.
  Vec2 itemPoint(Spa::Item item) const {
    Sprite* sprite = spa->getItem(item);
    return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
  }

  // Presses with finger 0 and leaves it down. The point is remembered because lift() releases
  // wherever the finger was last.
  void hold(Spa::Item item) {
    finger = itemPoint(item);
    press(0, finger);
  }
  // Moves alternately between the two layer points, `moves` times.
  void rub(const Vec2 (&points)[2], int moves) {
    // Each call starts again at points[0]. After an odd number of moves the next call therefore
    // repeats the point the finger is already on, and the thresholds below expect that move to
    // count too: 9 moves and then 1 make 10.
    for (int i = 0; i < moves; ++i) moveTo(points[i % 2]);
  }
  void moveTo(Vec2 layerPoint) {
    finger = screen(layerPoint);
    move(0, finger);
  }
  void lift() { release(0, finger); }
  // One complete pick-up, rub and release. Progress can be spread over several calls, as when 20
  // soap rubs followed by 10 more reach the level of rub 30.
  void useTool(Spa::Item item, const Vec2 (&points)[2], int moves) {
    hold(item);
    rub(points, moves);
    lift();
  }

  // Taps where the arrows show (a parked arrow is not there).
  void nextPage() {
    // The place is fixed, so at the last page, where the arrow is parked elsewhere, the tap turns
    // nothing. The wait that follows lets the page scroll settle before an item's place is read.
    tap(screen({980, 300}));
    advance(0.4);
  }
  void previousPage() {
    tap(screen({54, 300}));
    advance(0.4);
  }
  // Accepts pages 1 to 5. For a number outside that range the arrow parks at the end page,
  // Which_Page stops changing and the loop would never finish.
  void goToPage(int page) {
    while (Which_Page < page) nextPage();
    while (Which_Page > page) previousPage();
  }

  // Drops the shower shows on the face: showers drops with the shower of the page.
  void showerDrops(Spa::Item shower) {
    // Six moves swing the shower between a high and a low point. How many drops this brings out is
    // not fixed here, so callers ask for more than 0 and not for an exact count.
    hold(shower);
    const Vec2 over[2] = {{520, 560}, {540, 420}};
    rub(over, 6);
    lift();
  }

  // The towel (held 60 above the finger) goes over every drop that shows.
  void wipeDrops(Spa::Item towel) {
    // Each drop's place is read just before the move because drops trickle while they show. A drop
    // at (503, 332) puts the finger at (503, 272), which brings the towel onto it.
    hold(towel);
    for (int i = 0; i < Spa::kDropCount; ++i) {
      const Vec2 at = spa->getWaterDrop(i)->getPosition();
      if (spa->getWaterDrop(i)->isVisible()) moveTo({at.x, at.y - 60});
    }
    lift();
  }

  // Counts starts in the record of played effects, so a sound that has ended still counts. To ask
  // whether something is sounding now, use playing().
  int playCount(const std::string& file) {
    int count = 0;
    for (const std::string& played : effectFilesPlayed()) count += played == file;
    return count;
  }
  // Looks through the effects sounding at this moment, which is how the tests tell a stopped loop
  // from one that was merely started.
  bool playing(const std::string& file) {
    for (unsigned id : audio().effectsPlaying())
      if (audio().effectFile(id) == file) return true;
    return false;
  }
  // Image rows run from the top down while layer y runs up, hence the flip. With a height of 768,
  // the point (100, 700) is read from row 67, index 67 · 1024 + 100 = 68708. Nothing checks the
  // bounds, so the point must lie on the canvas. The top byte of the result is alpha.
  std::uint32_t canvasPixel(Vec2 layerPoint) {
    const engine::Image& image = spa->getGelCanvas()->getImage();
    const int x = int(layerPoint.x);
    const int y = image.height - 1 - int(layerPoint.y);
    return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
  }
  // Counts the particle nodes that are children of the layer right now, so it has to be asked
  // while the burst is still attached.
  int burstsOf(const std::string& file) {
    int count = 0;
    for (const auto& child : spa->getChildren())
      count += ScreenKit::particleFile(child.get()) == file;
    return count;
  }

  // Every step with its own tools, page by page.
  void playAllSteps() {
    // The amounts are the smallest that finish a step where a threshold test exists: 40 soap rubs,
    // then 4 · 86 = 344 shower moves for the foam. The foam must be thick before the shower
    // starts, so these two cannot be swapped.
    useTool(Spa::Soap, kSoapOnFace, 40);
    useTool(Spa::Shower1, kShowerOnFoam, 4 * 86);
    goToPage(2);
    useTool(Spa::GelApplier, kGelOnFace, 30);
    // The gel has to be washed off before page 2 is left, because turning the page wipes it
    // without completing its step.
    useTool(Spa::Shower2, kShowerOnGel, 60);
    wipeDrops(Spa::Towel2);
    goToPage(3);
    useTool(Spa::Steam, kSteamOnFace, 150);
    hold(Spa::PimpleRemover);
    // A pimple already taken is parked far away and is skipped. The offset (30, −150) from the
    // pimple to the finger puts the remover's working end on it.
    for (int i = 0; i < Spa::kPimpleCount; ++i) {
      const Vec2 at = spa->getPimple(i)->getPosition();
      if (!ScreenKit::isParked(spa->getPimple(i))) moveTo({at.x + 30, at.y - 150});
    }
    lift();
    goToPage(4);
    hold(Spa::Cuke1);
    moveTo(kLeftEye);
    lift();
    hold(Spa::Cuke2);
    moveTo(kRightEye);
    lift();
    hold(Spa::Shower4);
    // The shower acts 60 left of and 150 above the finger: (504, 333) reaches the left cucumber at
    // (444, 483), and (657, 333) reaches the right one at (597, 483).
    moveTo({504, 333});
    moveTo({657, 333});
    lift();
    // Washed-off cucumbers need this time to return to the plate before the page is turned.
    advance(0.6);
    goToPage(5);
    useTool(Spa::MarksApplier, kMarksOnDots, 60);
  }

  // Null until build() or a test sets it; the scene holds the layer, not this pointer.
  Spa* spa = nullptr;
  // Last screen point of finger 0, kept after lift(). Its default value stands for no touch so
  // far, which the back key test relies on.
  Vec2 finger;
};

// ---------------------------------------------------------------------------------------------
// Building

struct NodeCase {
  const char* name;
  // A function instead of a node pointer, so a row describes how to fetch the node and the fetch
  // happens inside the loop.
  std::function<Node*(Spa*)> node;
  const char* image;
  Vec2 position;
  // A zero x switches the scale check off for that row, which the pulsing markers need because
  // their scale depends on the moment.
  Vec2 scale;
  int z;
};

TEST_F(Phase2_SpaViewTest, BuildsTheNodesOfTheTable) {
  build();
  const Vec2 parked = ScreenKit::kParked;
  const float avg = BaseScale();
  // Row names count pimples and markers from 1 and the getters count from 0, so "pimple 4" is
  // getPimple(3). Pictures in the hand are indexed by tool id instead: picking up Shower1 gives
  // tool id 4 and shows getInHand(4).
  const NodeCase cases[] = {
      {"background",
       [](Spa* s) { return s->getBackground(); },
       "phase2_spaview_i-Pad-Size.png",
       {512, 384},
       {1.3f, 1},
       1},
      {"face",
       [](Spa* s) { return s->getFace(); },
       "phase2_spaview_Face.png",
       {515, 480},
       {1, 1},
       1},
      {"right eyelid",
       [](Spa* s) { return s->getEyeLid(1); },
       "phase2_spaview_eye_ani_R_1.png",
       {598, 485},
       {1, 1},
       35},
      {"left eyeball",
       [](Spa* s) { return s->getEyeBall(0); },
       "phase2_spaview_Eye_Ball.png",
       {148, 123},
       {1, 1},
       100},
      {"pimple 4",
       [](Spa* s) { return s->getPimple(3); },
       "phase2_spaview_3 Pimple.png",
       {416, 400},
       {1, 1},
       30},
      {"dirty mask",
       [](Spa* s) { return s->getDirtyMask(); },
       "phase2_spaview_Dirty-Maskl.png",
       {521, 465},
       {1, 1},
       35},
      {"cream mask",
       [](Spa* s) { return s->getCreamMask(); },
       "phase2_spaview_Creame-Mask.png",
       {521, 475},
       {1, 1},
       0},
      {"bottle",
       [](Spa* s) { return s->getItem(Spa::Bottle); },
       "phase2_spaview_1-Bottle_Penal.png",
       {310, 230},
       {1, 1},
       0},
      {"cucumber 2",
       [](Spa* s) { return s->getItem(Spa::Cuke2); },
       "phase2_spaview_Cuke-2_Plate.png",
       {350, 150},
       {1, 1},
       1},
      {"marks applier",
       [](Spa* s) { return s->getItem(Spa::MarksApplier); },
       "phase2_spaview_Creame-Applier_Penal.png",
       {590, 150},
       {1, 1},
       0},
      {"shower 2 in hand",
       [](Spa* s) { return s->getInHand(6); },
       "phase2_spaview_Shower_Use.png",
       parked,
       {1, 1},
       0},
      {"pimple marker 7",
       [](Spa* s) { return s->getPimpleMarker(6); },
       "Indication2.png",
       {612, 427},
       {0, 0},
       39},
      {"hit box",
       [](Spa* s) { return s->getWaterHitBox(); },
       "Main_Brush_9.png",
       parked,
       {1.5f * avg, 1.5f * avg},
       -1},
      {"next",
       [](Spa* s) { return s->getNextButton(); },
       "Next_Button.png",
       {980, 300},
       {1, 1},
       100},
      {"previous",
       [](Spa* s) { return s->getPrevButton(); },
       "Prev_Button.png",
       parked,
       {1, 1},
       100},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* sprite = dynamic_cast<Sprite*>(c.node(spa));
    // Ends the test at a null or non-sprite node, since the checks after it dereference the
    // pointer.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(pictureOf(sprite), c.image);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getPosition(), c.position);
    if (c.scale.x > 0) {  // the markers pulse
      EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale.x);
      EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale.y);
    }
    EXPECT_EQ(sprite->getZOrder(), c.z);
  }
  EXPECT_EQ(spa->getItem(Spa::Towel1)->getOpacity(), 150);
  EXPECT_EQ(spa->getSoapMask()->getOpacity(), 0);
  EXPECT_EQ(spa->getWaterDrop(0)->getTag(), 10);
  EXPECT_EQ(spa->getWaterDrop(4)->getZOrder(), 33);
  EXPECT_EQ(spa->getWaterDrop(4)->getPositionX(), 503);
  // The wait in build() has let the drop move, so y may lie anywhere from about 312 to 352 while x
  // stays exact.
  EXPECT_NEAR(spa->getWaterDrop(4)->getPositionY(), 332, 20.01) << "it trickles";
  EXPECT_FALSE(spa->getWaterDrop(0)->isVisible());
  EXPECT_EQ(spa->getInHand(4)->getAnchorPoint(), (Vec2{0.6f, 0.8f}));
  // Scrolling goes by 1023 per page although the content is laid out as five pages of 1024. The
  // last page therefore rests at −4 · 1023 = −4092, not −4096.
  EXPECT_EQ(spa->getPageScroll()->getPageWidth(), 1023);
  EXPECT_EQ(spa->getPageScroll()->getContentSize().width, 5 * 1024);
  EXPECT_EQ(spa->getSettingPanel()->getPositionX(), 44);
  EXPECT_FLOAT_EQ(spa->getSettingPanel()->getScaleX(), 1.3f);
  EXPECT_EQ(spa->getSettingPanel()->getZOrder(), 5000);
  EXPECT_EQ(spa->getGelCanvas()->getZOrder(), 32);
  EXPECT_EQ(spa->getGelCanvas()->getImage().width, 1024);
  // A zero pixel is fully transparent: the gel canvas starts empty.
  EXPECT_EQ(spa->getGelCanvas()->getImage().pixels[0], 0u);
}

TEST_F(Phase2_SpaViewTest, BuildingResetsTheOutfitReportsAndOpensWithItsLine) {
  // The globals get values that differ from the expected ones before building. Otherwise the
  // checks could pass just because nothing had touched them.
  Which_Page = 3;
  lips_var = 2;
  isresetsettingpanal = true;
  build();
  EXPECT_EQ(Which_Page, 1);
  EXPECT_EQ(lips_var, 0);
  EXPECT_FALSE(isresetsettingpanal);
  EXPECT_EQ(effectFilesPlayed().front(), "i am expecting my friends today.mp3");
  EXPECT_EQ(eventsOf("analytics "),
            std::vector<std::string>{"analytics sendScreen Vellamoor_Spaview"});
  const auto host = hostCalls();
  EXPECT_NE(std::find(host.begin(), host.end(), "host ClearCache"), host.end());
  // With the 1.6 s from build() the clock stands at 4.0 s, past the cut.
  advance(2.4);
  EXPECT_TRUE(audio().effectsPlaying().empty()) << "the opening line is cut at 2.35 s";
}

// Seven trickle delays are drawn first, then the blink's r: here 0.5, so every 5.15 s.
TEST_F(Phase2_SpaViewTest, BlinksEveryThreeAndAHalfPlusThreePointThreeRSeconds) {
  // The values must be queued before build(), as the draws happen while the screen is being made.
  // 2147483648 is half of the 32-bit range, which gives r = 0.5 and a period of 3.5 + 3.3 · 0.5 =
  // 5.15 s.
  context().random().feed({0, 0, 0, 0, 0, 0, 0, 2147483648u});
  build();  // 1.6 s
  // Stops at 5.0 s, 0.15 s before the blink. The next steps look at 5.34 s, which is 0.19 s into
  // it, and at 5.64 s, when the eye is open again.
  advance(5.0 - 1.6);
  EXPECT_EQ(pictureOf(spa->getEyeLid(1)), "phase2_spaview_eye_ani_R_1.png");
  advance(0.34);  // the blink began at 5.15 s: its third frame shows 0.14 s later
  EXPECT_EQ(pictureOf(spa->getEyeLid(1)), "phase2_spaview_eye_ani_R_3.png");
  advance(0.3);
  EXPECT_EQ(pictureOf(spa->getEyeLid(1)), "phase2_spaview_eye_ani_R_1.png");
}

// ---------------------------------------------------------------------------------------------
// Pages

TEST_F(Phase2_SpaViewTest, ArrowsKeepToPagesOneToFiveAndParkAtTheEnds) {
  build();
  EXPECT_TRUE(ScreenKit::isParked(spa->getPrevButton()));
  nextPage();
  EXPECT_EQ(Which_Page, 2);
  EXPECT_EQ(spa->getPrevButton()->getPosition(), (Vec2{54, 300}));
  // More taps than pages: from page 2 three of them turn the page, and the other three must find
  // no arrow and change nothing.
  for (int i = 0; i < 6; ++i) nextPage();
  EXPECT_EQ(Which_Page, 5);
  EXPECT_EQ(spa->getNextButton()->getPosition(), (Vec2{2000, 20000}));
  EXPECT_EQ(spa->getPageScroll()->getPositionX(), -4 * 1023);
  for (int i = 0; i < 6; ++i) previousPage();
  EXPECT_EQ(Which_Page, 1);
  EXPECT_TRUE(ScreenKit::isParked(spa->getPrevButton()));
  EXPECT_EQ(spa->getNextButton()->getPosition(), (Vec2{980, 300}));
  EXPECT_EQ(spa->getPageScroll()->getPositionX(), 0);
}

TEST_F(Phase2_SpaViewTest, TurningAwayFromPageTwoWipesTheGel) {
  build();
  goToPage(2);
  useTool(Spa::GelApplier, kGelOnFace, 20);
  EXPECT_TRUE(spa->isGelApplied());
  EXPECT_TRUE(spa->getGelCanvas()->isVisible());
  // The cream lies at 31, directly under the canvas at 32. The canvas carries a snapshot of the
  // scene, and the cream shows through where the brush has cleared it.
  EXPECT_EQ(spa->getCreamMask()->getZOrder(), 31);
  nextPage();
  // This point is far from the strokes, where the snapshot would still be opaque, so a zero shows
  // that the whole picture was dropped and not just the brushed part.
  EXPECT_EQ(canvasPixel({100, 700}), 0u);
  EXPECT_FALSE(spa->getGelCanvas()->isVisible()) << "an empty canvas is not drawn";
  EXPECT_EQ(spa->getCreamMask()->getZOrder(), 0);
  EXPECT_EQ(spa->getCreamMask()->getOpacity(), 255);
  EXPECT_FALSE(spa->isGelStarted());
  EXPECT_FALSE(spa->isGelApplied());
  // Applying gel is not enough for the step; it completes when the gel has been washed off.
  EXPECT_FALSE(spa->isStepDone(Spa::GelStep));
}

TEST_F(Phase2_SpaViewTest, TurningAwayFromPageFourReturnsTheCucumbers) {
  build();
  goToPage(4);
  hold(Spa::Cuke1);
  moveTo(kLeftEye);
  lift();
  EXPECT_EQ(spa->getCukesOnEyes(), 1);
  EXPECT_FALSE(spa->getItem(Spa::Cuke1)->isVisible());
  // The cucumber on the eye is the in-hand picture left in place. Returning it means parking that
  // picture and showing the plate item again, and both are checked.
  nextPage();
  EXPECT_EQ(spa->getCukesOnEyes(), 0);
  EXPECT_TRUE(ScreenKit::isParked(spa->getInHand(9)));
  EXPECT_TRUE(spa->getItem(Spa::Cuke1)->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Picking up

TEST_F(Phase2_SpaViewTest, ADimTowelCannotBePickedUpUntilTheShowerWetsTheFace) {
  build();
  tap(itemPoint(Spa::Towel1));
  // Tool id 0 means that nothing is held. At opacity 150 the towel refuses the touch, and the
  // shower raises it to 255.
  EXPECT_EQ(spa->getToolId(), 0);
  EXPECT_TRUE(spa->getItem(Spa::Towel1)->isVisible());
  showerDrops(Spa::Shower1);
  EXPECT_EQ(spa->getItem(Spa::Towel1)->getOpacity(), 255);
  hold(Spa::Towel1);
  EXPECT_EQ(spa->getToolId(), 3);
  EXPECT_FALSE(spa->getItem(Spa::Towel1)->isVisible());
  EXPECT_TRUE(spa->getInHand(3)->isVisible());
  lift();
}

TEST_F(Phase2_SpaViewTest, PickingUpHidesThePanelAndEveryTouchEndShowsIt) {
  build();
  // Both visibility and x are compared with this value later, so a button shown again but left at
  // a hidden position would be noticed.
  const float shownX = spa->getSettingPanel()->getSettingsButton()->getPositionX();
  for (Spa::Item item : {Spa::Bottle, Spa::Soap}) {
    SCOPED_TRACE(item);
    hold(item);
    EXPECT_FALSE(spa->getSettingPanel()->getSettingsButton()->isVisible());
    EXPECT_FALSE(spa->getPageScroll()->isTouchAllowed());
    lift();
    EXPECT_TRUE(spa->getSettingPanel()->getSettingsButton()->isVisible());
    EXPECT_EQ(spa->getSettingPanel()->getSettingsButton()->getPositionX(), shownX);
    EXPECT_EQ(spa->getToolId(), 0);
    // The bottle makes the soap jump. Waiting for the jump to end puts the soap back in place
    // before the next round picks it up.
    advance(1.1);
  }
}

TEST_F(Phase2_SpaViewTest, TheBottleMakesTheSoapJumpOnlyWhenItIsStill) {
  build();
  tap(itemPoint(Spa::Bottle));
  EXPECT_EQ(spa->getItem(Spa::Soap)->numberOfRunningActions(), 1);
  // Taken after the first tap, so the comparison isolates the second tap, which arrives while the
  // soap is still jumping.
  const int clicks = playCount("tap nutton.mp3");
  tap(itemPoint(Spa::Bottle));
  EXPECT_EQ(playCount("tap nutton.mp3"), clicks) << "a jumping soap ignores the bottle";
  advance(1.1);
  EXPECT_EQ(spa->getItem(Spa::Soap)->getPosition(), (Vec2{400, 160}));
}

TEST_F(Phase2_SpaViewTest, AnIntroductionLineIsHeardOnlyTheFirstTime) {
  build();
  for (int i = 0; i < 2; ++i) {
    hold(Spa::Shower1);
    lift();
  }
  // The spoken line plays once over two pick-ups, while the click is heard for both.
  EXPECT_EQ(playCount("let me use shower .mp3"), 1);
  EXPECT_EQ(playCount("tap nutton.mp3"), 2);
}

TEST_F(Phase2_SpaViewTest, ASecondFingerIsIgnored) {
  build();
  context().touchDispatcher().setMultipleTouchEnabled(true);  // both fingers arrive
  hold(Spa::Shower1);
  // The press lands on the soap, which would change the tool id from 4 to 2 if the second finger
  // were accepted.
  press(1, itemPoint(Spa::Soap));
  EXPECT_EQ(spa->getToolId(), 4);
  move(1, screen({520, 560}));
  EXPECT_EQ(spa->getInHand(4)->getPosition(), (Vec2{800, 100})) << "only the first finger moves it";
  release(1, screen({520, 560}));
  EXPECT_EQ(spa->getToolId(), 4) << "the second finger's lift drops nothing";
  lift();
  EXPECT_EQ(spa->getToolId(), 0);
}

// ---------------------------------------------------------------------------------------------
// Steps

struct ThresholdCase {
  // Total moves since the tool was picked up, not moves for this row. Rows must ascend, because
  // the loops send the difference to the previous row.
  int count;
  // Opacity expected straight after that move.
  int opacity;
};

TEST_F(Phase2_SpaViewTest, SoapRubsThickenTheFoamAndCompleteTheSoapStep) {
  build();
  // The pairs 9 and 10, and 39 and 40, sit on either side of a threshold and catch a count that is
  // off by one. The loop sends 9, 1, 10, 10, 9 and 1 moves.
  const ThresholdCase cases[] = {{9, 0}, {10, 60}, {20, 100}, {30, 180}, {39, 180}, {40, 255}};
  hold(Spa::Soap);
  int rubs = 0;
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.count);
    rub(kSoapOnFace, c.count - rubs);
    rubs = c.count;
    EXPECT_EQ(spa->getSoapMask()->getOpacity(), c.opacity);
    EXPECT_EQ(spa->isStepDone(Spa::SoapStep), c.count == 40);
  }
  EXPECT_EQ(spa->getDirtyMask()->getOpacity(), 0);
  EXPECT_EQ(pictureOf(spa->getEyeLid(0)), "phase2_spaview_eye_ani_L_3.png") << "eyes closed";
  EXPECT_TRUE(playing("SOAP.mp3"));
  lift();
  EXPECT_EQ(pictureOf(spa->getEyeLid(0)), "phase2_spaview_eye_ani_L_1.png");
  EXPECT_EQ(spa->getItem(Spa::Soap)->getPosition(), (Vec2{400, 160}));
  EXPECT_EQ(pictureOf(spa->getItem(Spa::Soap)), "phase2_spaview_2 Soap_Penal.png");
  advance(0.2);
  EXPECT_FALSE(playing("SOAP.mp3")) << "stopped 0.1 s after the release";
  EXPECT_EQ(burstsOf("ToolCompleteParticle.plist"), 1);
}

TEST_F(Phase2_SpaViewTest, ShoweringTheFoamWashesItAwayAndCompletesStepThree) {
  build();
  useTool(Spa::Soap, kSoapOnFace, 40);
  hold(Spa::Shower1);
  EXPECT_TRUE(spa->isSoapApplied());
  // The foam loses 3 of opacity on every fourth move, so 255 is gone after 85 groups of four. The
  // step completes on the group after that, when the foam is already at 0.
  rub(kShowerOnFoam, 4 * 85);
  EXPECT_EQ(spa->getSoapMask()->getOpacity(), 0);
  EXPECT_FALSE(spa->isStepDone(Spa::FoamStep));
  rub(kShowerOnFoam, 4);
  EXPECT_TRUE(spa->isStepDone(Spa::FoamStep));
  EXPECT_FALSE(spa->isSoapApplied());
  EXPECT_EQ(spa->getItem(Spa::Towel1)->getOpacity(), 255);
  EXPECT_TRUE(playing("Shower.ogg"));
  lift();
  EXPECT_FALSE(playing("Shower.ogg")) << "the looping shower stops on release";
}

TEST_F(Phase2_SpaViewTest, FoamAtOpacityHundredStopsAtOneAndDoesNotWashClean) {
  build();
  useTool(Spa::Soap, kSoapOnFace, 20);
  ASSERT_EQ(spa->getSoapMask()->getOpacity(), 100);
  // From 100, 33 losses of 3 leave 1, and the remaining groups of the 60 change nothing. From 180,
  // 60 groups reach exactly 0 and the 61st completes the step, which is why the second wash below
  // succeeds.
  useTool(Spa::Shower1, kShowerOnFoam, 4 * 60);
  EXPECT_EQ(spa->getSoapMask()->getOpacity(), 1);
  EXPECT_FALSE(spa->isStepDone(Spa::FoamStep));
  useTool(Spa::Soap, kSoapOnFace, 10);  // rub 30: thick again
  EXPECT_EQ(spa->getSoapMask()->getOpacity(), 180);
  useTool(Spa::Shower1, kShowerOnFoam, 4 * 61);
  EXPECT_TRUE(spa->isStepDone(Spa::FoamStep));
}

TEST_F(Phase2_SpaViewTest, GelWashThinsTheCreamAndCompletesStepFour) {
  build();
  goToPage(2);
  useTool(Spa::GelApplier, kGelOnFace, 30);
  // The cream thins in jumps at moves 10, 20, 40 and 60 and holds its value between them, so 59
  // still shows 70.
  const ThresholdCase cases[] = {{9, 255}, {10, 180}, {20, 120}, {40, 70}, {59, 70}, {60, 0}};
  hold(Spa::Shower2);
  int moves = 0;
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.count);
    rub(kShowerOnGel, c.count - moves);
    moves = c.count;
    EXPECT_EQ(spa->getCreamMask()->getOpacity(), c.opacity);
    EXPECT_EQ(spa->isStepDone(Spa::GelStep), c.count == 60);
  }
  lift();
  EXPECT_EQ(canvasPixel({515, 480}), 0u) << "the canvas is cleared";
  EXPECT_FALSE(spa->isGelApplied());
  EXPECT_EQ(spa->getItem(Spa::Towel2)->getOpacity(), 255);
}

TEST_F(Phase2_SpaViewTest, GelCanvasIsClearWhereTheBrushPassedAndTheSnapshotElsewhere) {
  build();
  goToPage(2);
  hold(Spa::GelApplier);
  const Vec2 from{450, 380};
  const Vec2 to{600, 380};
  // The two offsets add up to (−33, 126): the touch (450, 380) brushes at (417, 506) and (600,
  // 380) at (567, 506). The loop's x values from 420 to 560 stay inside that stroke.
  moveTo(from);
  moveTo(to);
  // The brush runs from touch + (2, 91) + (−35, 35), 36 units wide.
  for (float x = 420; x <= 560; x += 20) {
    SCOPED_TRACE(x);
    // Shifting by 24 leaves the alpha byte: 0 where the brush passed, 255 where the snapshot is
    // untouched.
    EXPECT_EQ(canvasPixel({x, 506}) >> 24, 0u);
  }
  EXPECT_EQ(canvasPixel({515, 300}) >> 24, 255u) << "the snapshot stays off the stroke";
  EXPECT_EQ(canvasPixel({100, 700}) >> 24, 255u);
  EXPECT_NE(canvasPixel({100, 700}) & 0xffffffu, 0u)
      << "the snapshot, not the black it was cleared to";
  EXPECT_EQ(canvasPixel({200, 470}) >> 24, 255u)
      << "the stroke starts under the finger, not at the last stroke's end";
  lift();
}

// Only the canvas's part over the cream mask is drawn: there the picture is the whole canvas's,
// elsewhere the scene beneath it, which the snapshot only repeated.
TEST_F(Phase2_SpaViewTest, OnlyThePartOfTheCanvasOverTheFaceIsDrawn) {
  build();
  goToPage(2);
  useTool(Spa::GelApplier, kGelOnFace, 12);
  engine::SceneRenderer renderer;
  // Returns a copy of the pixels, so a later render cannot change a picture already kept. No time
  // is advanced between the three renders, which keeps moving nodes from causing differences.
  auto frame = [&] {
    renderer.render(director());
    return renderer.frame().pixels;
  };
  const std::vector<std::uint32_t> part = frame();
  engine::RenderTexture* canvas = spa->getGelCanvas();
  canvas->setVisible(false);
  const std::vector<std::uint32_t> beneath = frame();
  canvas->setVisible(true);
  // Widens the drawn part to the full canvas for the third picture. This is not undone, so the
  // other two pictures have to be taken first.
  canvas->getSprite()->setTextureRect({0, 0, 1024, 768});
  canvas->getSprite()->setPosition(0, 0);
  const std::vector<std::uint32_t> whole = frame();
  const engine::Rect mask = spa->getCreamMask()->boundingBox();
  int inside = 0, outside = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const std::size_t i = std::size_t(y) * 1024 + std::size_t(x);
      // Tests the centre of the pixel. Row 0 is the top of the picture, so it lies at y = 767.5 in
      // layer space.
      if (mask.containsPoint({x + 0.5f, 767.5f - float(y)}))
        inside += part[i] != whole[i];
      else
        outside += part[i] != beneath[i];
    }
  }
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(outside, 0);
  // Without visible gel the two counts above could be 0 for no good reason; this check makes them
  // meaningful.
  EXPECT_NE(part, beneath) << "the gel shows";
}

TEST_F(Phase2_SpaViewTest, TowelWipingTheShoweredDropsCompletesStepTwo) {
  build();
  goToPage(2);
  showerDrops(Spa::Shower2);
  const int wet = spa->getWetDrops(Spa::DropsPage2);
  // A dry face would make the wiping checks pass without any work, so the test stops here if no
  // drop appeared.
  ASSERT_GT(wet, 0);
  EXPECT_EQ(spa->getItem(Spa::Towel2)->getOpacity(), 255);
  showerDrops(Spa::Shower2);
  EXPECT_EQ(spa->getWetDrops(Spa::DropsPage2), wet) << "a shown drop counts once";
  wipeDrops(Spa::Towel2);
  EXPECT_EQ(spa->getWetDrops(Spa::DropsPage2), 0);
  EXPECT_TRUE(spa->isStepDone(Spa::TowelStep));
  // With nothing left to wipe the towel dims again, the state in which it cannot be picked up.
  EXPECT_EQ(spa->getItem(Spa::Towel2)->getOpacity(), 150);
}

// Soap, gel and cucumbers hide every drop: hidden drops are dry, so the counters follow and a
// later shower and towel can still bring them to 0.
TEST_F(Phase2_SpaViewTest, DropsHiddenBySoapGelOrCucumbersAreDry) {
  struct Case {
    const char* name;
    int page;
    Spa::Item shower;
    Spa::DropGroup group;
    // Runs after build() in the loop, so the captured fixture already points at the new layer. The
    // soap needs 10 rubs because the foam first shows at the tenth.
    std::function<void()> hide;
  };
  const Case cases[] = {
      {"soap", 1, Spa::Shower1, Spa::DropsPages14, [this] { useTool(Spa::Soap, kSoapOnFace, 10); }},
      {"gel", 2, Spa::Shower2, Spa::DropsPage2,
       [this] { useTool(Spa::GelApplier, kGelOnFace, 2); }},
      {"cucumber", 4, Spa::Shower4, Spa::DropsPages14,
       [this] {
         hold(Spa::Cuke1);
         moveTo(kLeftEye);
         lift();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh screen per row starts on page 1 with dry counters, which matters because the soap
    // and cucumber rows use the same drop group.
    build();
    goToPage(c.page);
    showerDrops(c.shower);
    ASSERT_GT(spa->getWetDrops(c.group), 0);
    c.hide();
    EXPECT_EQ(spa->getWetDrops(c.group), 0);
    for (int i = 0; i < Spa::kDropCount; ++i) EXPECT_FALSE(spa->isDropWet(i));
  }
}

TEST_F(Phase2_SpaViewTest, SteamCompletesAtTheHundredAndFiftiethMove) {
  build();
  goToPage(3);
  hold(Spa::Steam);
  rub(kSteamOnFace, 149);
  EXPECT_FALSE(spa->isStepDone(Spa::SteamStep));
  EXPECT_TRUE(playing("STEAM.mp3"));
  rub(kSteamOnFace, 1);
  EXPECT_TRUE(spa->isStepDone(Spa::SteamStep));
  // Completing the step puts the tool back while the finger is still down. The later lift() then
  // has no tool to drop, yet it must still bring the settings button back.
  EXPECT_EQ(spa->getToolId(), 0);
  EXPECT_TRUE(spa->getItem(Spa::Steam)->isVisible());
  advance(0.15);
  EXPECT_FALSE(playing("STEAM.mp3"));
  lift();
  EXPECT_TRUE(spa->getSettingPanel()->getSettingsButton()->isVisible());
}

TEST_F(Phase2_SpaViewTest, TheRemoverTakesAllSevenPimples) {
  build();
  goToPage(3);
  hold(Spa::PimpleRemover);
  EXPECT_TRUE(spa->getPimpleMarker(0)->isVisible());
  for (int i = 0; i < Spa::kPimpleCount; ++i) {
    const Vec2 at = spa->getPimple(i)->getPosition();
    // Removal parks a pimple, so this check also skips one already taken by an earlier move of the
    // loop.
    if (!ScreenKit::isParked(spa->getPimple(i))) moveTo({at.x + 30, at.y - 150});
  }
  EXPECT_EQ(spa->getPimplesRemoved(), 7);
  EXPECT_TRUE(spa->isStepDone(Spa::PimpleStep));
  EXPECT_EQ(playCount("PIMPLE REMOVE.mp3"), 7);
  lift();
  EXPECT_FALSE(spa->getPimpleMarker(0)->isVisible());
}

TEST_F(Phase2_SpaViewTest, CucumbersOnBothEyesWashedOffCompleteStepFive) {
  build();
  goToPage(4);
  hold(Spa::Cuke1);
  moveTo(kLeftEye);
  EXPECT_EQ(spa->getToolId(), 0) << "a placed cucumber is no longer held";
  lift();
  hold(Spa::Cuke2);
  moveTo(kRightEye);
  lift();
  EXPECT_EQ(spa->getCukesOnEyes(), 2);
  // The cucumber snaps to a fixed place on the eye: the finger was at (445, 420), yet it rests at
  // (444, 483).
  EXPECT_EQ(spa->getInHand(9)->getPosition(), (Vec2{444, 483}));
  EXPECT_EQ(spa->getInHand(10)->getPosition(), (Vec2{597, 483}));
  hold(Spa::Shower4);
  moveTo({504, 333});
  // One washed cucumber is not enough; the step waits for the second.
  EXPECT_FALSE(spa->isStepDone(Spa::CukeStep));
  moveTo({657, 333});
  EXPECT_TRUE(spa->isStepDone(Spa::CukeStep));
  lift();
  advance(0.6);
  EXPECT_TRUE(spa->getItem(Spa::Cuke1)->isVisible());
  EXPECT_TRUE(ScreenKit::isParked(spa->getInHand(10)));
  EXPECT_EQ(spa->getItem(Spa::Towel4)->getOpacity(), 255);
}

TEST_F(Phase2_SpaViewTest, ACucumberReleasedAwayFromTheEyesGoesBackToThePlate) {
  build();
  goToPage(4);
  hold(Spa::Cuke1);
  // Released over no target, the cucumber has to go home instead of staying where it was dropped.
  moveTo(kAway);
  lift();
  EXPECT_TRUE(spa->getItem(Spa::Cuke1)->isVisible());
  EXPECT_EQ(spa->getItem(Spa::Cuke1)->getPosition(), (Vec2{300, 150}));
  EXPECT_TRUE(ScreenKit::isParked(spa->getInHand(9)));
}

TEST_F(Phase2_SpaViewTest, MarksFadeWithTheCreamAndCompleteTheLastStep) {
  build();
  goToPage(5);
  // The marks fade in jumps at rubs 20, 30, 50 and 60, and the last jump to 0 completes the step.
  const ThresholdCase cases[] = {{19, 255}, {20, 170}, {30, 100}, {50, 50}, {60, 0}};
  hold(Spa::MarksApplier);
  int rubs = 0;
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.count);
    rub(kMarksOnDots, c.count - rubs);
    rubs = c.count;
    EXPECT_EQ(spa->getMarks()->getOpacity(), c.opacity);
  }
  lift();
  EXPECT_TRUE(spa->isStepDone(Spa::MarksStep));
  advance(1.0);
  EXPECT_EQ(playCount("i am looking beautiful now .mp3"), 1);
}

// Random values: k − 1, then even (heard) or odd (silent).
TEST_F(Phase2_SpaViewTest, PraiseIsHeardWhenTheSecondDrawIsEven) {
  build();
  struct Case {
    std::uint32_t pick, parity;
    // Null stands for silence.
    const char* line;
  };
  const Case cases[] = {{3, 2, "wow .mp3"}, {4, 7, nullptr}, {0, 0, "aha it' clean now .mp3"}};
  for (const Case& c : cases) {
    // Empties the record so that the comparison with a one-line list sees this call's sound alone.
    audio().clearEvents();
    context().random().feed({c.pick, c.parity});
    spa->appration_randomvocal();
    // The choice is stored even when nothing is heard: a pick of 4 gives 4 % 5 + 1 = 5, although
    // the odd second draw keeps it silent.
    EXPECT_EQ(spa->getPraiseChoice(), int(c.pick % 5) + 1);
    if (c.line)
      EXPECT_EQ(effectFilesPlayed(), std::vector<std::string>{c.line});
    else
      EXPECT_TRUE(effectFilesPlayed().empty());
  }
}

TEST_F(Phase2_SpaViewTest, TheLastStepCelebratesOnceAndOpensThePanelWithItsMenuPulsing) {
  build();
  playAllSteps();
  for (int step = 0; step < Spa::kStepCount; ++step)
    EXPECT_TRUE(spa->isStepDone(Spa::Step(step))) << step;
  EXPECT_TRUE(spa->isSpaFinished());
  EXPECT_EQ(burstsOf("PhaseCompleteParticle.plist"), 1);
  advance(0.2);
  EXPECT_TRUE(spa->getSettingPanel()->isOpen());
  EXPECT_GT(spa->getSettingPanel()->getHomeButton()->numberOfRunningActions(), 0);
  // More rubbing and another tap after the finish, to show that the celebration is not started a
  // second time.
  useTool(Spa::MarksApplier, kMarksOnDots, 5);
  tap(screen(kAway));
  EXPECT_EQ(burstsOf("PhaseCompleteParticle.plist"), 1) << "once";
  advance(1.0);
  EXPECT_TRUE(spa->getSettingPanel()->isOpen());
  engine::MenuItemImage* home = spa->getSettingPanel()->getHomeButton();
  // The button sits inside the panel, so its own parent converts its place to a screen point.
  const Vec2 at = home->getParent()->convertToWorldSpace(home->getPosition());
  tap(at);
  advance(0.4);
  EXPECT_NE(runningLayer<levelscreen>(), nullptr) << "the menu button leads to the activities";
}

// ---------------------------------------------------------------------------------------------
// Leaving

// The back key leaves at once whatever the spa is doing, and nothing it started keeps sounding.
TEST_F(Phase2_SpaViewTest, BackLeavesAtOnceInEveryState) {
  struct Case {
    const char* name;
    // A fatal assertion inside one of these functions returns from that function and not from the
    // test, so the loop still goes on to the back key.
    std::function<void()> state;
  };
  const Case cases[] = {
      {"while the strip slides in", [] {}},
      {"shower in the hand",
       [this] {
         nextPage();
         hold(Spa::Shower2);
         moveTo({520, 560});
         ASSERT_TRUE(playing("Shower.ogg"));
       }},
      {"soap rubbing",
       [this] {
         hold(Spa::Soap);
         rub(kSoapOnFace, 12);
       }},
      {"steam in the hand",
       [this] {
         goToPage(3);
         hold(Spa::Steam);
         moveTo({500, 400});
       }},
      {"a cucumber on an eye",
       [this] {
         goToPage(4);
         hold(Spa::Cuke1);
         moveTo(kLeftEye);
       }},
      {"finished, the panel opening",
       [this] {
         playAllSteps();
         advance(0.15);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // build() is not used because it waits for the strip, and the first row must leave while the
    // strip is still sliding.
    runScene(Spa::scene());
    spa = runningLayer<Spa>();
    if (std::string(c.name) != "while the strip slides in") advance(1.6);
    c.state();
    back();
    frames(2);
    EXPECT_NE(runningLayer<levelscreen>(), nullptr);
    EXPECT_EQ(Which_Page, 1);
    EXPECT_TRUE(audio().effectsPlaying().empty());
    if (finger != Vec2{}) lift();  // a finger still down reaches the new screen harmlessly
    // Back to the default, so the next row does not release a touch belonging to this one.
    finger = {};
  }
}

TEST_F(Phase2_SpaViewTest, LeavingThroughTheHomeButtonStopsTheLoopingSteam) {
  build();
  goToPage(3);
  hold(Spa::Steam);
  moveTo({500, 400});
  ASSERT_TRUE(playing("STEAM.mp3"));
  // The scene is replaced directly, without tapping a button, so stopping the loop has to be part
  // of the screen's own leaving.
  runScene(levelscreen::scene());
  EXPECT_FALSE(playing("STEAM.mp3"));
}

// ---------------------------------------------------------------------------------------------
// The squeezed layer at 1280 × 720

class Phase2_SpaViewSqueezedTest : public Phase2_SpaViewTest {
 protected:
  Phase2_SpaViewSqueezedTest()
      : Phase2_SpaViewTest(engine::testing::EngineTestOptions{{}, 1, {1280, 720}}) {}
};

// Touches arrive in screen space while the spa works in layer space, and here the two differ by
// the factor 0.8 in x. The test checks that picking up, tool position, eyeballs and hit boxes all
// use layer coordinates.
TEST_F(Phase2_SpaViewSqueezedTest, ToolsEyesAndBoxesWorkInTheSqueezedSpace) {
  ASSERT_TRUE(boot("en", {1280, 720}));
  ASSERT_FLOAT_EQ(ScaleingRatio, 0.8f);
  build();
  EXPECT_FLOAT_EQ(spa->getScaleX(), 0.8f);
  // The shower item is drawn at 512 + (800 − 512) · 0.8 on the screen.
  EXPECT_NEAR(itemPoint(Spa::Shower1).x, 742.4f, 0.01f);
  hold(Spa::Shower1);
  EXPECT_EQ(spa->getToolId(), 4);
  EXPECT_EQ(spa->getInHand(4)->getPosition(), (Vec2{800, 100}));
  moveTo({600, 600});
  EXPECT_EQ(spa->getTouchPoint(), (Vec2{600, 600}));
  const Vec2 home = spa->getEyeBallHome(0);
  // The eyeball shifts by 0.018 of the touch's distance from (512, 434): for (600, 600) that is 88
  // · 0.018 = 1.584 in x and 166 · 0.018 = 2.988 in y.
  EXPECT_NEAR(spa->getEyeBall(0)->getPositionX(), home.x + (600 - 512) * 0.018f, 1e-3f);
  EXPECT_NEAR(spa->getEyeBall(0)->getPositionY(), home.y + (600 - 434) * 0.018f, 1e-3f);
  lift();
  // A tap just outside the squeezed picture of the soap misses it.
  const engine::Rect soap = spa->getItem(Spa::Soap)->boundingBox();
  // Two layer units left of the box are 1.6 units on the screen, close enough to hit the soap if
  // the box were tested unsqueezed.
  tap(screen({soap.origin.x - 2, soap.origin.y + 5}));
  EXPECT_EQ(spa->getToolId(), 0);
  hold(Spa::Soap);
  EXPECT_EQ(spa->getToolId(), 2);
  rub(kSoapOnFace, 10);
  EXPECT_EQ(spa->getSoapRubs(), 10);
  lift();
}

}  // namespace
