/*
 * Builds a small layer from table rows and checks that each node lands in its field with the right
 * parent, place, scale and state. The rows run in order, and a later row finds its parent through
 * the field an earlier row filled, so parents must come first. The screen is set to 2048 by 768,
 * which makes the horizontal factor 2 and the vertical 1, so a mixed-up axis shows. Further tests
 * feed rows with an unbuilt parent, missing files or no animation.
 */
#include <gtest/gtest.h>

#include <array>

#include "EngineTest.h"
#include "GameState.h"
#include "NodeTable.h"
#include "ScreenKit.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using ScreenKit::kKeepAnchor;
using ScreenKit::kKeepTag;
using ScreenKit::local;
using ScreenKit::NodeRow;
using ScreenKit::Scale;

// A layer with one field of each kind the table fills.
struct Board : engine::Layer {
  // The fields start out null, so a parent whose row has not run yet can be told from one that is
  // built.
  engine::Sprite* frame = nullptr;
  engine::Sprite* badge = nullptr;
  engine::LayerColor* holder = nullptr;
  engine::Sprite* inHolder = nullptr;
  ParticleNode* stars = nullptr;
  SkeletonNode* girl = nullptr;
  engine::Menu* menu = nullptr;
  engine::MenuItemImage* button = nullptr;
  // A row reaches one element by pairing this member with an index, as the two flower rows do.
  std::array<engine::Sprite*, 2> dots{};
  engine::Layer* page = nullptr;
};

// clang-format off
const NodeRow<Board> kRows[] = {
    {&Board::frame,    "levelscreen_bg1.png",  {512, 400}, Scale::Wide,   3},
    {&Board::badge,    "mainscreen_multi.png", local(10, 20), Scale::Unit, -1, &Board::frame, {0.2f, 0.8f}, 7, 150, false},
    {&Board::holder,   nullptr,                {300, 360}, Scale::Unit,   34, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, nullptr, false, {230, 230}},
    {&Board::inHolder, "mainscreen_multi.png", {148, 123}, Scale::Screen, 100, &Board::holder},
    {&Board::stars,    "silver_star.plist",    {529, 390}, Scale::Base,   2, {}, kKeepAnchor, kKeepTag, 255, true, 2.0f, nullptr, true},
    {&Board::girl,     "girls_1.json",         {224, -10}, Scale::Screen, 1, {}, kKeepAnchor, kKeepTag, 255, true, 0.8f, "ideal3"},
    {&Board::menu,     nullptr,                local(30, 0), Scale::Unit, 5},
    {&Board::button,   "setingBTN_menu.png",   local(30, 711), Scale::Base, 0, &Board::menu, kKeepAnchor, 1001},
    {{&Board::dots, 0}, "level_flower1.png",   {93, 126},  Scale::Zero,   0},
    {{&Board::dots, 1}, "level_flower2.png",   ScreenKit::kParkedPlace, Scale::Screen, 0},
    {&Board::page,     nullptr,                local(0, 0), Scale::Unit,   50},
};
// clang-format on

class NodeTableTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    My_ScreenSize = {2048, 768};  // POSX 2, POSY 1: the rules show apart
  }
  void TearDown() override {
    // The screen size and other game state are global, so they are reset here to keep this wide
    // screen out of later tests.
    resetGameState();
    EngineTest::TearDown();
  }
};

TEST_F(NodeTableTest, RowsBuildInOrderIntoTheirFields) {
  engine::RefPtr<Board> board(new Board);
  ScreenKit::buildNodes(*board, kRows);

  EXPECT_EQ(board->frame->getParent(), board.get());
  // A plain position is in design units and is scaled per axis: 512 × 2 = 1024 and 400 × 1 = 400.
  EXPECT_EQ(board->frame->getPosition(), engine::Vec2(1024, 400));
  EXPECT_FLOAT_EQ(board->frame->getScaleX(), 2.6f);
  EXPECT_FLOAT_EQ(board->frame->getScaleY(), 1.0f);
  EXPECT_EQ(board->frame->getZOrder(), 3);

  EXPECT_EQ(board->badge->getParent(), board->frame);
  EXPECT_EQ(board->badge->getPosition(), engine::Vec2(10, 20));  // local: unscaled
  EXPECT_EQ(board->badge->getScaleX(), 1.0f);
  EXPECT_EQ(board->badge->getAnchorPoint(), engine::Vec2(0.2f, 0.8f));
  EXPECT_EQ(board->badge->getTag(), 7);
  EXPECT_EQ(board->badge->getOpacity(), 150);
  EXPECT_FALSE(board->badge->isVisible());

  // The size in the row is scaled like a position, so 230 by 230 becomes 460 by 230.
  EXPECT_EQ(board->holder->getContentSize(), engine::Size(460, 230));
  EXPECT_EQ(board->inHolder->getParent(), board->holder);
  // Having a parent does not switch off the scaling: 148 × 2 = 296 inside the holder. Just a place
  // wrapped in local() is taken as it stands, like the badge's (10, 20).
  EXPECT_EQ(board->inHolder->getPosition(), engine::Vec2(296, 123));

  EXPECT_EQ(board->stars->file(), "silver_star.plist");
  // The particle file is loaded, yet the stars must not be running after the build.
  EXPECT_FALSE(board->stars->isActive());
  EXPECT_FLOAT_EQ(board->stars->getScaleX(), 3.0f);  // 2 × base 1.5
  EXPECT_EQ(board->girl->animation(), "ideal3");
  // The row's own factor multiplies the screen's: 0.8 × 2 = 1.6.
  EXPECT_FLOAT_EQ(board->girl->getScaleX(), 1.6f);

  EXPECT_EQ(board->button->getParent(), board->menu);
  EXPECT_EQ(board->button->getTag(), 1001);
  EXPECT_EQ(board->dots[0]->getScaleX(), 0.0f);
  EXPECT_TRUE(ScreenKit::isParked(board->dots[1]));
  // This row gives no size, and the layer comes out at the design size of 1024 by 768, not
  // stretched to the screen's 2048.
  EXPECT_EQ(board->page->getContentSize(), engine::Size(1024, 768));
  // Eleven rows less the three with a parent of their own leave eight direct children.
  EXPECT_EQ(board->getChildren().size(), 8u);  // badge, inHolder and button sit in parents
}

TEST_F(NodeTableTest, AChosenPictureReplacesTheRowsOwn) {
  engine::RefPtr<Board> board(new Board);
  // The row names no picture, for places where the file is chosen at run time and passed to
  // buildNode() separately.
  const NodeRow<Board> row = {&Board::frame, nullptr, {512, 384}};
  ScreenKit::buildNode(*board, row, "mainscreen_multi.png");
  EXPECT_GT(board->frame->getContentSize().width, 0.0f);
}

TEST_F(NodeTableTest, AParentNotBuiltYetIsReportedAndTheLayerTakesTheNode) {
  engine::RefPtr<Board> board(new Board);
  // No row for the frame is built in this test, so the parent field named here is still null.
  const NodeRow<Board> row = {&Board::badge, "mainscreen_multi.png", {0, 0}, Scale::Unit, 0,
                              &Board::frame};
  ScreenKit::buildNode(*board, row);
  // The layer steps in as parent, so the node is still attached and its field is filled; the log
  // line is what tells of the wrong order.
  EXPECT_EQ(board->badge->getParent(), board.get());
  EXPECT_TRUE(logContains("parent of a Sprite row is not built yet"));
}

TEST_F(NodeTableTest, MissingFilesGiveEmptyNodesNotCrashes) {
  engine::RefPtr<Board> board(new Board);
  // clang-format off
  const NodeRow<Board> rows[] = {
      {&Board::frame, "no such picture.png", {1, 1}},
      {&Board::stars, "no such.plist",       {1, 1}},
      {&Board::girl,  "no such.json",        {1, 1}, Scale::Screen, 0, {}, kKeepAnchor, kKeepTag, 255, true, 1.0f, "idle"},
  };
  // clang-format on
  ScreenKit::buildNodes(*board, rows);
  // A sprite whose picture is missing must not take touches, even at the place its row gives.
  EXPECT_FALSE(ScreenKit::hits(board->frame, {1, 1}));
  EXPECT_FALSE(board->stars->isActive());
  // An animation is named although the skeleton file is missing, so the build must not try to
  // start it on a skeleton that never loaded.
  EXPECT_TRUE(board->girl->getChildren().empty());
}

}  // namespace

TEST_F(NodeTableTest, ASkeletonRowWithoutAnimationStaysInItsSetupPose) {
  static const NodeRow<Board> kPosed[] = {
      {&Board::girl, "girls_1.json", {224, 100}, Scale::Screen, 1},
  };
  engine::RefPtr<Board> board(new Board);
  ScreenKit::buildNodes(*board, kPosed);
  ASSERT_NE(board->girl->skeleton(), nullptr);
  // No entry on track 0 means that nothing is playing, while the check above makes sure that the
  // skeleton itself did load.
  EXPECT_EQ(board->girl->skeleton()->state().current(0), nullptr);
  // Leaving out the animation is a valid choice for a row and not a fault, so it must not be
  // logged.
  EXPECT_TRUE(logLines().empty());
}
