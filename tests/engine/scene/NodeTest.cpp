/*
 * Checks how nodes place themselves, order their children, draw, and keep or lose scheduled work
 * as they move in and out of a running scene. The geometry tests use loose nodes. The drawing
 * tests visit a tree into a RecordingCanvas and read picture widths back as ids. The lifetime
 * tests step the clock with frames() and compare counters, at sixty frames to the second: a
 * one-second move of 60 stands at 30 after 30 frames. Several helper nodes change or revisit the
 * tree from inside their own draw or update, which the tree has to survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "ExpectEngineAssert.h"
#include "RecordingCanvas.h"
#include "actions/MoveBy.h"
#include "platform/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::RecordingCanvas;

class NodeTest : public EngineTest {};

// Compares the lower corner and the size, with a tolerance because turned and scaled boxes pick up
// float rounding.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3);
  EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// One node set-up and the box expected in its parent's space. The anchor is a fraction of the
// content size and the rotation is in degrees.
struct BoxCase {
  const char* name;
  Size content;
  Vec2 anchor;
  Vec2 position;
  float scaleX, scaleY;
  float rotation;
  // When set, the position places the content's lower left corner instead of the anchor, but
  // scaling still works about the anchor.
  bool ignoreAnchor;
  Rect box;
};

// Without rotation the corner is position - anchor × size × scale: the centred case gives 200 -
// 0.5 × 100 = 150 and 100 - 0.5 × 50 = 75. Ignoring the anchor adds anchor × size back, so the
// squeezed layer starts at 512 - 512 × 0.8 = 102.4 and the shrunk one at 768 - 768 × 0.92 = 61.44.
// A quarter turn clockwise points the 100 wide side down, so y runs from -100 to 0 and the box is
// 50 wide.
const BoxCase kBoxCases[] = {
    {"anchor at origin", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, false, {10, 20, 100, 50}},
    {"centred anchor", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, false, {150, 75, 100, 50}},
    {"anchor bottom centre", {40, 80}, {0.5f, 0}, {500, 181}, 1, 1, 0, false, {480, 181, 40, 80}},
    {"per-axis scale about the anchor",
     {100, 50},
     {0.5f, 0.5f},
     {0, 0},
     2,
     0.5f,
     0,
     false,
     {-100, -12.5f, 200, 25}},
    {"quarter turn clockwise", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, false, {0, -100, 50, 100}},
    {"half turn about the centre",
     {100, 50},
     {0.5f, 0.5f},
     {0, 0},
     1,
     1,
     180,
     false,
     {-50, -25, 100, 50}},
    {"ignores anchor for position",
     {1024, 768},
     {0.5f, 0.5f},
     {0, 0},
     1,
     1,
     0,
     true,
     {0, 0, 1024, 768}},
    {"layer squeezed about its centre",
     {1024, 768},
     {0.5f, 0.5f},
     {0, 0},
     0.8f,
     1,
     0,
     true,
     {102.4f, 0, 819.2f, 768}},
    {"layer shrunk towards the top",
     {1024, 768},
     {0.5f, 1.0f},
     {0, 0},
     1,
     0.92f,
     0,
     true,
     {0, 61.44f, 1024, 706.56f}},
};

TEST_F(NodeTest, BoundingBoxIsTheContentRectInParentSpace) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    RefPtr<Node> node = Node::create();
    node->setContentSize(c.content);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectRect(node->boundingBox(), c.box);
  }
}

TEST_F(NodeTest, RotationIsClockwise) {
  RefPtr<Node> node = Node::create();
  // A counter-clockwise turn would send the point to (-10, 0), so the sign of x settles the
  // direction.
  node->setRotation(90);
  const Vec2 p = node->convertToWorldSpace({0, 10});  // straight up in the node
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(NodeTest, ConvertsBetweenWorldAndNestedNodeSpace) {
  RefPtr<Node> parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  RefPtr<Node> child = Node::create();
  child->setContentSize({10, 10});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(50, 0);
  parent->addChild(child);

  // (5, 5) is the child's anchor, so it lands on the child's position (50, 0) in the parent. The
  // parent then doubles and shifts it: 100 + 2 × 50 = 200 and 100 + 2 × 0 = 100.
  const Vec2 world = child->convertToWorldSpace({5, 5});  // the child's centre
  EXPECT_NEAR(world.x, 200, 1e-3);
  EXPECT_NEAR(world.y, 100, 1e-3);
  // The way back has to undo both transforms, so it returns the starting point.
  const Vec2 back = child->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 5, 1e-3);
  EXPECT_NEAR(back.y, 5, 1e-3);
}

TEST_F(NodeTest, CachedTransformFollowsChanges) {
  RefPtr<Node> node = Node::create();
  node->setPosition(10, 0);
  // Reading the transform between the setters is the point of the test: a stored matrix that a
  // setter failed to renew would still show the old value here.
  EXPECT_EQ(node->nodeToParentTransform().tx, 10);
  node->setPosition(30, 0);
  EXPECT_EQ(node->nodeToParentTransform().tx, 30);
  node->setContentSize({10, 10});
  node->setAnchorPoint({1, 0});
  // The anchor now sits at the right edge of a 10 wide content, so the origin moves left by 10: 30
  // - 10 = 20.
  EXPECT_EQ(node->nodeToParentTransform().tx, 20);
}

TEST_F(NodeTest, ChildrenKeepZThenArrivalOrder) {
  RefPtr<Node> parent = Node::create();
  RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
  parent->addChild(a, 1);
  parent->addChild(b, -1);
  parent->addChild(c, 1);
  parent->addChild(d, 0);
  // Ascending z gives b (-1), d (0), then a and c, which share z 1 and stay in the order they were
  // added.
  const auto& children = parent->getChildren();
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0].get(), b.get());
  EXPECT_EQ(children[1].get(), d.get());
  EXPECT_EQ(children[2].get(), a.get());
  EXPECT_EQ(children[3].get(), c.get());

  parent->reorderChild(a.get(), 1);  // reordering moves it after its equals
  EXPECT_EQ(parent->getChildren()[3].get(), a.get());
}

// Programming errors on the tree assert in test builds; the release guard leaves the tree as it
// was.
TEST_F(NodeTest, MisuseOfTheTreeAssertsAndChangesNothing) {
  RefPtr<Node> parent = Node::create(), other = Node::create();
  RefPtr<Node> child = Node::create(), stranger = Node::create();
  parent->addChild(child);
  // The entries capture the nodes by reference and run one after another on the same tree, which
  // works because each one must leave it unchanged.
  const std::vector<std::pair<const char*, std::function<void()>>> misuses = {
      {"null child", [&] { parent->addChild(nullptr); }},
      {"child of another parent", [&] { other->addChild(child); }},
      {"own child", [&] { parent->addChild(parent); }},
      {"reorder of a stranger", [&] { parent->reorderChild(stranger.get(), 3); }},
  };
  for (const auto& [name, misuse] : misuses) {
    SCOPED_TRACE(name);
    {
      // The inner block limits the expectation to the one misuse, so it has ended before the state
      // checks below.
      testing::ExpectEngineAssert expected;
      misuse();
    }
    // A changed child count stops the test here, since the next misuse would start from a
    // different tree.
    ASSERT_EQ(parent->getChildren().size(), 1u);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_TRUE(other->getChildren().empty());
    EXPECT_EQ(stranger->getParent(), nullptr);
  }
}

// Each picture is one pixel wide per id so that the draw order can be read back.
class DrawOrderTest : public NodeTest {
 protected:
  // Makes a picture of id × 1 pixels, so its width carries the id to the canvas. The id also forms
  // the texture's key, so different ids get different textures.
  RefPtr<Sprite> sprite(int id) {
    Image image;
    image.width = id;
    image.height = 1;
    image.pixels.assign(std::size_t(id), 0xff000000u);
    Texture2D* texture = context().textureCache().addImage("id" + std::to_string(id), image);
    return Sprite::createWithTexture(texture);
  }
  // Visits the tree with the identity as parent transform and returns the recorded widths in draw
  // order. Plain nodes draw no picture and so leave no entry.
  std::vector<int> drawn(Node& root) {
    RecordingCanvas canvas;
    root.visit(canvas, AffineTransform::identity());
    std::vector<int> ids;
    for (const auto& call : canvas.calls()) ids.push_back(call.image->width);
    return ids;
  }
};

TEST_F(DrawOrderTest, NegativeZDrawsBeforeTheParent) {
  RefPtr<Sprite> parent = sprite(1);
  parent->addChild(sprite(2), 1);
  parent->addChild(sprite(3), -1);
  parent->addChild(sprite(4), 0);
  parent->addChild(sprite(5), -1);
  parent->addChild(sprite(6), 1);
  // The z -1 children 3 and 5 come first in arrival order, then the parent 1, then 4 at z 0, then
  // 2 and 6 at z 1.
  EXPECT_EQ(drawn(*parent), (std::vector<int>{3, 5, 1, 4, 2, 6}));
}

TEST_F(DrawOrderTest, InvisibleNodeHidesItsSubtree) {
  RefPtr<Node> root = Node::create();
  RefPtr<Sprite> hidden = sprite(1);
  // This child is visible itself, so its absence from the result shows that the visit stops at the
  // hidden parent.
  hidden->addChild(sprite(2));
  hidden->setVisible(false);
  root->addChild(hidden);
  root->addChild(sprite(3));
  EXPECT_EQ(drawn(*root), (std::vector<int>{3}));
}

TEST_F(DrawOrderTest, DrawHandsTheWorldTransform) {
  RefPtr<Node> root = Node::create();
  root->setPosition(100, 0);
  RefPtr<Sprite> s = sprite(10);  // 10 × 1, centred anchor
  s->setPosition(50, 50);
  root->addChild(s);
  RecordingCanvas canvas;
  root->visit(canvas, AffineTransform::identity());
  ASSERT_EQ(canvas.calls().size(), 1u);
  // The recorded transform maps the picture's own corner, not its anchor: 100 + 50 - 10 / 2 = 145
  // and 50 - 1 / 2 = 49.5.
  const Vec2 origin = canvas.calls()[0].transform.apply({0, 0});
  EXPECT_NEAR(origin.x, 145, 1e-4);
  EXPECT_NEAR(origin.y, 49.5f, 1e-4);
}

// Runs `action` once, the first time it is drawn.
class DrawHook : public Node {
 public:
  static RefPtr<DrawHook> create(std::function<void(Canvas&)> action) {
    RefPtr<DrawHook> hook(new DrawHook);
    hook->action = std::move(action);
    return hook;
  }
  void draw(Canvas& canvas, const AffineTransform&) override {
    // The member is emptied before the call, so a visit started from inside the action reaches
    // this hook again without running it a second time.
    if (action) std::exchange(action, nullptr)(canvas);
  }
  std::function<void(Canvas&)> action;
};

TEST_F(DrawOrderTest, ATreeChangedWhileDrawingShowsFromTheNextFrame) {
  RefPtr<Node> root = Node::create();
  root->addChild(sprite(1));
  RefPtr<Sprite> later = sprite(3);
  // The hook stands between 1 and 3, so both changes happen with 3 still to be drawn. The running
  // visit keeps to the children it began with and gives 1, 3; the second gives 1, 4. The local
  // pointer keeps the removed sprite alive meanwhile.
  root->addChild(DrawHook::create([&](Canvas&) {
    later->removeFromParent();
    root->addChild(sprite(4));
  }));
  root->addChild(later);
  EXPECT_EQ(drawn(*root), (std::vector<int>{1, 3}));
  EXPECT_EQ(drawn(*root), (std::vector<int>{1, 4}));
}

TEST_F(DrawOrderTest, ANodeVisitedAgainInsideItsVisitDrawsItsChildrenBoth) {
  RefPtr<Node> root = Node::create();
  root->addChild(sprite(1));
  RecordingCanvas inner;
  root->addChild(DrawHook::create([&](Canvas& outer) {
    // The nested visit draws the whole child list into its own canvas while the outer visit of the
    // same node is only half done.
    root->visit(inner, AffineTransform::identity());
    // Once the nested visit returns, the node must name the outer canvas again, because the outer
    // visit goes on to draw picture 2.
    EXPECT_EQ(root->visitingCanvas(), &outer);
  }));
  root->addChild(sprite(2));
  EXPECT_EQ(drawn(*root), (std::vector<int>{1, 2}));
  EXPECT_EQ(inner.images().size(), 2u);
  // The outermost visit leaves no canvas behind when it ends.
  EXPECT_EQ(root->visitingCanvas(), nullptr);
}

// A node that counts its own callback and update runs.
class CountingNode : public Node {
 public:
  static RefPtr<CountingNode> create() { return RefPtr<CountingNode>(new CountingNode()); }
  void tick() { ++ticks; }
  void update(float) override { ++updates; }
  int ticks = 0;
  int updates = 0;
};

TEST_F(NodeTest, LeavingTheSceneHoldsActionsAndCallbacks) {
  RefPtr<Scene> scene = Scene::create();
  runScene(scene);
  RefPtr<CountingNode> node = CountingNode::create();
  scene->addChild(node);
  // An interval of 0 runs the callback on every frame, so ticks equal the frames spent in the
  // scene.
  node->schedule(&CountingNode::tick, 0.0f);
  node->scheduleUpdate();
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  frames(30);
  EXPECT_EQ(node->ticks, 30);
  EXPECT_EQ(node->updates, 30);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);

  // Passing false keeps the action and both callbacks but holds them. The local pointer keeps the
  // node alive while it has no parent.
  node->removeFromParentAndCleanup(false);
  frames(30);
  EXPECT_EQ(node->ticks, 30);
  EXPECT_EQ(node->updates, 30);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);

  scene->addChild(node);  // entering again resumes where it stopped
  frames(30);
  EXPECT_EQ(node->ticks, 60);
  EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(NodeTest, NodeBuiltBeforeEnteringWaitsForTheScene) {
  RefPtr<Scene> scene = Scene::create();
  RefPtr<CountingNode> node = CountingNode::create();
  node->schedule(&CountingNode::tick, 0.0f);
  scene->addChild(node);
  frames(5);
  EXPECT_EQ(node->ticks, 0);
  // Only now does the scene run, so the earlier five frames don't count and the total is 5, not
  // 10.
  runScene(scene);
  frames(5);
  EXPECT_EQ(node->ticks, 5);
}

TEST_F(NodeTest, CleanupEndsActionsAndCallbacksForGood) {
  RefPtr<Scene> scene = Scene::create();
  runScene(scene);
  RefPtr<CountingNode> node = CountingNode::create();
  scene->addChild(node);
  node->schedule(&CountingNode::tick, 0.0f);
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  frames(1);
  // Passing true drops the action and the callback, unlike the held state above, so adding the
  // node again brings nothing back.
  scene->removeChild(node.get(), true);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
  EXPECT_FALSE(node->isScheduled(&CountingNode::tick));
  scene->addChild(node);
  frames(10);
  // The single tick comes from the frame before the removal.
  EXPECT_EQ(node->ticks, 1);
}

TEST_F(NodeTest, DestroyedNodeEndsItsCallbacks) {
  RefPtr<Scene> scene = Scene::create();
  runScene(scene);
  {
    RefPtr<CountingNode> node = CountingNode::create();
    scene->addChild(node);
    node->schedule(&CountingNode::tick, 0.0f);
    node->scheduleUpdate();
    // Without cleanup both callbacks stay registered, so it must be the node's destruction at the
    // end of the block that removes them.
    scene->removeChild(node.get(), false);
  }
  EXPECT_EQ(context().scheduler().callbackCount(), 0u);
  frames(2);  // nothing left to call into
}

// Removes its sibling and adds a new node while the tree is being drawn and updated.
class Meddler : public Node {
 public:
  static RefPtr<Meddler> create() { return RefPtr<Meddler>(new Meddler()); }
  void update(float) override { meddle(); }
  void draw(Canvas&, const AffineTransform&) override { meddle(); }
  // Needs a parent when it runs. The plain victim pointer is cleared at once, because removing the
  // victim may destroy it and this is called again on later updates and draws.
  void meddle() {
    if (victim) victim->removeFromParent();
    victim = nullptr;
    getParent()->addChild(Node::create());
  }
  Node* victim = nullptr;
};

TEST_F(NodeTest, TreeMayChangeWhileItIsVisitedAndUpdated) {
  RefPtr<Scene> scene = Scene::create();
  runScene(scene);
  RefPtr<Meddler> meddler = Meddler::create();
  scene->addChild(meddler);
  RefPtr<CountingNode> victim = CountingNode::create();
  scene->addChild(victim);
  victim->scheduleUpdate();
  meddler->victim = victim.get();
  meddler->scheduleUpdate();
  // Gives up the test's own reference, so removing the victim from the tree can destroy it in the
  // middle of the frame.
  victim.reset();
  frames(2);
  RecordingCanvas canvas;
  director().drawScene(canvas);
  // The meddler itself, one node from each of the two updates and one from the draw make 4; the
  // victim is gone.
  EXPECT_EQ(scene->getChildren().size(), 4u);
}

}  // namespace
}  // namespace engine
