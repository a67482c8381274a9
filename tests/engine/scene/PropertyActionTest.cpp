/*
 * Runs actions that change one property on a node of a running scene, and checks the value
 * half-way and at the end. A table gives each action's factory, the reader for the property and
 * the expected values; one loop plays the cases in turn on the fixture's scene. Separate tests
 * cover showing a node, the starting angle of a rotation, and the easing curves by themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "actions/ActionEase.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/JumpBy.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleBy.h"
#include "actions/ScaleTo.h"
#include "actions/Show.h"
#include "actions/TintTo.h"
#include "scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

class PropertyActionTest : public EngineTest {
 protected:
  PropertyActionTest() {
    scene = Scene::create();
    runScene(scene);
  }
  RefPtr<Scene> scene;
};

// The factory builds the action when its case runs, and the reader turns any property into a float
// so that one loop can compare them all.
struct PropertyCase {
  const char* name;
  std::function<RefPtr<Action>()> make;  // one second long unless instant
  std::function<float(const Node&)> read;
  float half;  // value after 0.5 s (unused for instant actions: NAN)
  float end;
};

float x(const Node& n) { return n.getPositionX(); }
float y(const Node& n) { return n.getPositionY(); }
float sx(const Node& n) { return n.getScaleX(); }
float sy(const Node& n) { return n.getScaleY(); }
float rot(const Node& n) { return n.getRotation(); }
float alpha(const Node& n) { return n.getOpacity(); }
float red(const Node& n) { return n.getColor().r; }
// Turns visibility into 1 or 0 for the same float comparison.
float shown(const Node& n) { return n.isVisible() ? 1.0f : 0.0f; }

// Start state of every case: position (100, 100), scale 1, rotation 0, opacity 255, white.
const PropertyCase kCases[] = {
    {"move to",
     [] {
       return MoveTo::create(1, {300, 100});
     },
     x, 200, 300},
    {"move by",
     [] {
       return MoveBy::create(1, {0, -50});
     },
     y, 75, 50},
    {"scale to uniform", [] { return ScaleTo::create(1, 3); }, sx, 2, 3},
    {"scale to per axis", [] { return ScaleTo::create(1, 1, 0.5f); }, sy, 0.75f, 0.5f},
    {"scale by", [] { return ScaleBy::create(1, 2); }, sx, 1.5f, 2},
    {"rotate by", [] { return RotateBy::create(1, -20); }, rot, -10, -20},
    {"rotate to", [] { return RotateTo::create(1, 90); }, rot, 45, 90},
    {"rotate to 720 turns once", [] { return RotateTo::create(1, 720); }, rot, 180, 360},
    {"rotate to 270 turns back", [] { return RotateTo::create(1, 270); }, rot, -45, -90},
    {"jump by lands",
     [] {
       // The single jump peaks half-way at 100 + 40 = 140 and lands back on 100, since the move
       // itself has no vertical part.
       return JumpBy::create(1, {100, 0}, 40, 1);
     },
     y, 140, 100},
    {"fade out", [] { return FadeOut::create(1); }, alpha, 127, 0},
    {"fade in", [] { return FadeIn::create(1); }, alpha, 127, 255},
    {"fade to", [] { return FadeTo::create(1, 55); }, alpha, 155, 55},
    {"tint to",
     [] {
       return TintTo::create(1, {55, 0, 0});
     },
     red, 155, 55},
    {"bounce out ends on target",
     [] {
       // At half time the bounce curve stands at 0.765625 of the 100 to travel, hence 176.5625.
       return EaseBounceOut::create(MoveTo::create(1, {200, 100}));
     },
     x, 176.5625f, 200},
    {"back in ends on target",
     [] {
       // The curve is still below zero at half time, so the node stands behind its start at 100.
       return EaseBackIn::create(MoveTo::create(1, {200, 100}));
     },
     x, 91.2302f, 200},
    {"back out ends on target",
     [] {
       // Mirrors the case above: already past the target at half time, then settling back on it.
       return EaseBackOut::create(MoveTo::create(1, {200, 100}));
     },
     x, 208.7698f, 200},
    {"back in-out ends on target",
     [] {
       // The two halves are symmetric, so the midpoint is exactly half-way.
       return EaseBackInOut::create(MoveTo::create(1, {200, 100}));
     },
     x, 150, 200},
    {"hide", [] { return Hide::create(); }, shown, NAN, 0},
    {"place",
     [] {
       return Place::create({7, 8});
     },
     x, NAN, 7},
};

TEST_F(PropertyActionTest, ReachesItsValuesOnTheClock) {
  for (const PropertyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new node for each case restores the start state the table assumes.
    RefPtr<Node> node = Node::create();
    node->setPosition(100, 100);
    scene->addChild(node);
    node->runAction(c.make());
    // NAN marks an instant action, which gets one frame instead of sixty. It needs isnan, as NAN
    // never equals itself.
    if (!std::isnan(c.half)) {
      frames(30);
      // The tolerance leaves room for whole-number properties: half of opacity 255 is 127.5, while
      // the table says 127.
      EXPECT_NEAR(c.read(*node), c.half, 0.6f);
      frames(30);
    } else {
      frames(1);
    }
    EXPECT_FLOAT_EQ(c.read(*node), c.end);
    // A finished action must also leave the node.
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    node->removeFromParent();
  }
}

TEST_F(PropertyActionTest, ShowMakesVisible) {
  RefPtr<Node> node = Node::create();
  node->setVisible(false);
  scene->addChild(node);
  node->runAction(Show::create());
  frames(1);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(PropertyActionTest, RotateToStartsFromTheReducedAngle) {
  RefPtr<Node> node = Node::create();
  // 370 is reduced to 10 before turning, so the node ends on 0 and not on the equivalent 360.
  node->setRotation(370);
  scene->addChild(node);
  node->runAction(RotateTo::create(0.5f, 0));
  frames(30);
  EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

TEST_F(PropertyActionTest, EasingCurvesMeetTheirEnds) {
  const easing::Curve curves[] = {easing::kLinear, easing::kBounceOut, easing::kBackIn,
                                  easing::kBackOut, easing::kBackInOut};
  for (const easing::Curve& curve : curves) {
    EXPECT_NEAR(curve.ease(0.0f), 0.0f, 1e-5);
    // An eased action lands on its target only if its curve ends at 1, even when the curve leaves
    // the range 0 to 1 on the way.
    EXPECT_NEAR(curve.ease(1.0f), 1.0f, 1e-5);
    EXPECT_NEAR(curve.reversed(1.0f), 1.0f, 1e-5);
  }
  EXPECT_LT(easing::backIn(0.2f), 0.0f);   // pulls back first
  EXPECT_GT(easing::backOut(0.8f), 1.0f);  // overshoots
}

}  // namespace
}  // namespace engine
