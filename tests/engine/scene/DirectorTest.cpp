/*
 * Checks how the director changes scenes, passes on input and converts between window and design
 * coordinates. Helper layers write their lifecycle and touches to a journal or count their
 * requests, so the order of events can be compared exactly. A scene change is only asked for at
 * first and happens at the next frame, and many tests look at the state between those two points.
 * The last tests use window sizes that differ from the 1024 × 768 design canvas.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineTest.h"
#include "actions/MoveBy.h"
#include "input/TouchDispatcher.h"
#include "platform/TextureCache.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/TransitionMoveInR.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::EngineTestOptions;

// A layer that notes its lifecycle and touches.
class Probe : public Layer {
 public:
  static RefPtr<Probe> create(std::string name, std::vector<std::string>* journal) {
    RefPtr<Probe> probe(new Probe());
    probe->name_ = std::move(name);
    probe->journal_ = journal;
    probe->setTouchMode(TouchMode::OneByOne);
    probe->setTouchEnabled(true);
    return probe;
  }
  void onEnter() override {
    // The base class goes first here and in the two methods below, so a line in the journal means
    // that step is complete.
    Layer::onEnter();
    journal_->push_back(name_ + " enter");
  }
  void onExit() override {
    Layer::onExit();
    journal_->push_back(name_ + " exit");
  }
  void cleanup() override {
    Layer::cleanup();
    journal_->push_back(name_ + " cleanup");
  }
  bool touchBegan(Touch*) override {
    journal_->push_back(name_ + " touch");
    return true;
  }
  // Carries the probe's name, so the scene observer can tell which scene has started.
  std::string className() const override { return "Probe_" + name_; }

 private:
  std::string name_;
  std::vector<std::string>* journal_ = nullptr;
};

using Lines = std::vector<std::string>;

class DirectorTest : public EngineTest {
 protected:
  RefPtr<Scene> sceneWith(const std::string& name) {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(Probe::create(name, &journal));
    return scene;
  }
  std::vector<std::string> journal;
};

TEST_F(DirectorTest, DesignCanvasIsTheWindowSize) {
  EXPECT_EQ(director().getWinSize(), Size(1024, 768));
  EXPECT_EQ(Scene::create()->getContentSize(), Size(1024, 768));
}

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextFrame) {
  std::vector<std::string> started;
  // The observer reads the first child, so each scene started in this test needs one.
  director().setSceneObserver(
      [&](Scene* scene) { started.push_back(scene->getChildren()[0]->className()); });
  runScene(sceneWith("one"));
  RefPtr<Scene> two = sceneWith("two");
  director().replaceScene(two);
  // The request alone changes nothing: the old scene has not left and the new one has not entered.
  EXPECT_EQ(journal, (Lines{"one enter"}));
  frames(1);
  // The old scene exits and is cleaned up before the new one enters.
  EXPECT_EQ(journal, (Lines{"one enter", "one exit", "one cleanup", "two enter"}));
  EXPECT_EQ(director().getRunningScene(), two.get());
  EXPECT_EQ(started, (Lines{"Probe_one", "Probe_two"}));
}

// A screen that leaves on the back key and on a tap, as the game's screens do.
class Leaver : public Layer {
 public:
  static RefPtr<Leaver> create(std::function<RefPtr<Scene>()> next) {
    RefPtr<Leaver> leaver(new Leaver());
    leaver->next_ = std::move(next);
    leaver->setTouchMode(TouchMode::OneByOne);
    leaver->setTouchEnabled(true);
    leaver->setKeypadEnabled(true);
    return leaver;
  }
  void keyBackClicked() override { leave(); }
  bool touchBegan(Touch*) override {
    leave();
    return true;
  }
  int requests = 0;

 private:
  void leave() {
    // Counted before the director is asked, so the number shows how many events reached this layer
    // and not how many changes were granted.
    ++requests;
    EngineContext::current()->director().replaceScene(next_());
  }
  std::function<RefPtr<Scene>()> next_;
};

TEST_F(DirectorTest, OnceAChangeIsAskedForKeysAndTapsWaitForIt) {
  int built = 0;
  auto next = [&] {
    ++built;
    return sceneWith("next");
  };
  RefPtr<Scene> one = Scene::create();
  RefPtr<Leaver> leaver = Leaver::create(next);
  one->addChild(leaver);
  runScene(one);
  // The first key asks for the change. The second key, the tap and the third key come before the
  // next frame and must not reach the leaver.
  back();
  back();
  tap({500, 500});
  back();
  EXPECT_EQ(leaver->requests, 1);
  EXPECT_EQ(built, 1);
  frames(1);
  // The old scene holds no probe, so only the new scene writes here.
  EXPECT_EQ(journal, (Lines{"next enter"}));
  tap({500, 500});
  EXPECT_EQ(journal.back(), "next touch");
}

// A scene change, at once or slid in, leaves the cache at most its budget of pictures nothing
// shows any more.
TEST_F(DirectorTest, PicturesTheOldSceneShowedAreTrimmedToTheBudgetAfterAChange) {
  engine::TextureCache& textures = context().textureCache();
  const std::size_t huge = 2200;  // 2200 x 2200 x 4 bytes: about 19 MB each
  for (bool slide : {false, true}) {
    // Each pass starts with an empty cache, so pictures kept from the first pass cannot affect the
    // second.
    textures.removeAllTextures();
    runScene(sceneWith("one"));
    for (int i = 0; i < 6; ++i) {
      // Six pictures make about 116 MB, and no node shows them, so they count as unused.
      textures.addImage("big" + std::to_string(i),
                        Image{int(huge), int(huge), std::vector<std::uint32_t>(huge * huge)});
    }
    EXPECT_GT(textures.unusedBytes(), engine::TextureCache::kUnusedBudgetBytes);
    RefPtr<Scene> two = sceneWith("two");
    // The conversion gives both branches the same type, which the conditional operator needs.
    director().replaceScene(slide ? RefPtr<Scene>(TransitionMoveInR::create(1.0f, two)) : two);
    // A slide has to run past its full second before the old scene is gone; a plain change needs
    // only a frame.
    advance(slide ? 1.1 : 0.1);
    EXPECT_EQ(director().getRunningScene(), two.get());
    EXPECT_LE(textures.unusedBytes(), engine::TextureCache::kUnusedBudgetBytes);
    EXPECT_NE(textures.textureForKey("big5"), nullptr);  // the most recent stay
    EXPECT_EQ(textures.textureForKey("big0"), nullptr);
  }
}

// A button-like screen half: takes the touches that begin on its half and leaves when one lifts.
class Half : public Layer {
 public:
  static RefPtr<Half> create(bool left, std::function<RefPtr<Scene>()> next) {
    RefPtr<Half> half(new Half());
    half->left_ = left;
    half->next_ = std::move(next);
    half->setTouchMode(TouchMode::OneByOne);
    half->setTouchEnabled(true);
    return half;
  }
  // Compares the touch's side with its own: x 200 is claimed by the left half only, x 800 by the
  // right half only.
  bool touchBegan(Touch* touch) override { return (touch->getLocation().x < 512) == left_; }
  void touchEnded(Touch*) override {
    ++requests;
    EngineContext::current()->director().replaceScene(next_());
  }
  void touchCancelled(Touch*) override { ++cancels; }
  int requests = 0;
  int cancels = 0;

 private:
  bool left_ = true;
  std::function<RefPtr<Scene>()> next_;
};

// Once a change is asked for, a finger that lifts must reach its layer as a cancel. In the first
// case one lift asks for the change and the other is cancelled, giving 1 and 1. In the second the
// back key has already asked, so both are cancelled, giving 0 and 2.
TEST_F(DirectorTest, FingersLiftedAfterAChangeIsAskedForEndAsCancels) {
  context().touchDispatcher().setMultipleTouchEnabled(true);
  auto next = [&] { return sceneWith("next"); };
  struct Case {
    const char* name;
    bool backFirst;  // the back key asks for the change before the fingers lift
  };
  for (const Case& c : {Case{"two fingers lifted in one event", false},
                        Case{"fingers lifted after the back key", true}}) {
    RefPtr<Scene> one = Scene::create();
    RefPtr<Half> left = Half::create(true, next);
    RefPtr<Half> right = Half::create(false, next);
    one->addChild(left);
    one->addChild(right);
    // The leaver also answers touches, so the case depends on the halves taking both presses: one
    // that reached it would ask for the change too early.
    if (c.backFirst) one->addChild(Leaver::create(next));
    runScene(one);
    press(0, {200, 300});
    press(1, {800, 300});
    if (c.backFirst) back();
    // Read after the back key, so the difference below counts only requests made by the lifts.
    const unsigned asked = director().getSceneRequests();
    // Both fingers go in one call, which two release calls would not do. These are window points
    // with y counted downwards, so design y 300 is 768 - 300 = 468.
    director().handleTouchesEnd({0, 1}, {{200, 468}, {800, 468}});
    EXPECT_EQ(left->requests + right->requests, c.backFirst ? 0 : 1) << c.name;
    EXPECT_EQ(left->cancels + right->cancels, c.backFirst ? 2 : 1) << c.name;
    EXPECT_EQ(director().getSceneRequests() - asked, c.backFirst ? 0u : 1u) << c.name;
    // Lets the requested change happen, so the next case does not start with one pending.
    frames(1);
  }
}

TEST_F(DirectorTest, MoveInFromTheRightTakesOneSecondAndIgnoresTouches) {
  std::vector<Scene*> started;
  director().setSceneObserver([&](Scene* scene) { started.push_back(scene); });
  RefPtr<Scene> one = sceneWith("one");
  runScene(one);
  RefPtr<Scene> two = sceneWith("two");
  director().replaceScene(TransitionMoveInR::create(1.0f, two));
  frames(1);
  EXPECT_TRUE(director().isInTransition());
  // One frame covers a sixtieth of the way, leaving the scene at about 1006.9.
  EXPECT_NEAR(two->getPositionX(), 1024.0f * 59 / 60, 0.01);
  // This tap falls within the slide, and the journal below must show no touch from it.
  tap({500, 500});
  frames(29);
  EXPECT_NEAR(two->getPositionX(), 512, 0.01);
  // Both scenes are entered during the slide; the old one exits only when it ends.
  EXPECT_EQ(journal, (Lines{"one enter", "two enter"}));
  // That makes 59 frames, the last moment at which the slide is still on. The 60th finishes it.
  frames(29);
  EXPECT_TRUE(director().isInTransition());
  frames(1);
  EXPECT_FALSE(director().isInTransition());
  EXPECT_EQ(two->getPositionX(), 0);
  EXPECT_EQ(director().getRunningScene(), two.get());
  EXPECT_EQ(started.back(), two.get());
  EXPECT_EQ(journal, (Lines{"one enter", "two enter", "one exit", "one cleanup"}));
  tap({500, 500});
  EXPECT_EQ(journal.back(), "two touch");
}

TEST_F(DirectorTest, IncomingSceneRunsWhileItSlidesIn) {
  runScene(sceneWith("one"));
  RefPtr<Scene> two = sceneWith("two");
  Node* layer = two->getChildren()[0].get();
  // Given to the layer before its scene is shown, so the move can progress only once the scene has
  // entered.
  layer->runAction(MoveBy::create(0.5f, {0, 30}));
  director().replaceScene(TransitionMoveInR::create(1.0f, two));
  // Half a second is 30 frames and one is spare, still well inside the 60 frames of the slide.
  frames(31);
  EXPECT_NEAR(layer->getPositionY(), 30, 1e-3);
}

TEST_F(DirectorTest, StoppedAnimationUpdatesNothing) {
  runScene(sceneWith("one"));
  Node* layer = director().getRunningScene()->getChildren()[0].get();
  layer->runAction(MoveBy::create(1.0f, {60, 0}));
  frames(10);
  director().stopAnimation();
  const double time = context().time();
  frames(100);
  // Exact equality is right here, because a stopped director must not touch the clock at all.
  EXPECT_EQ(context().time(), time);
  EXPECT_NEAR(layer->getPositionX(), 10, 1e-3);
  director().startAnimation();
  frames(10);
  EXPECT_NEAR(layer->getPositionX(), 20, 1e-3);
  // Ten frames before the stop and ten after it; the hundred between leave no trace.
  EXPECT_NEAR(context().time(), 20.0 / 60.0, 1e-6);
}

struct ViewCase {
  Size frame;
  Vec2 view;
  Vec2 gl;
};

// Each axis is scaled on its own and y is turned over. In a 1280 × 720 window, (640, 360) gives x
// 640 × 1024 / 1280 = 512 and y 768 - 360 × 768 / 720 = 384.
const ViewCase kViewCases[] = {
    {{1024, 768}, {0, 0}, {0, 768}},         {{1024, 768}, {100, 68}, {100, 700}},
    {{2048, 1536}, {2048, 1536}, {1024, 0}}, {{1280, 720}, {640, 360}, {512, 384}},
    {{1280, 800}, {128, 0}, {102.4f, 768}},
};

TEST_F(DirectorTest, ViewPointsStretchOntoTheDesignCanvas) {
  for (const ViewCase& c : kViewCases) {
    director().setFrameSize(c.frame);
    const Vec2 gl = director().convertToGL(c.view);
    EXPECT_NEAR(gl.x, c.gl.x, 1e-3);
    EXPECT_NEAR(gl.y, c.gl.y, 1e-3);
    const Vec2 view = director().convertToUI(c.gl);
    EXPECT_NEAR(view.x, c.view.x, 1e-3);
    EXPECT_NEAR(view.y, c.view.y, 1e-3);
  }
}

// Touches on a stretched window arrive in design points.
class WideWindowTest : public EngineTest {
 protected:
  WideWindowTest() : EngineTest(wide()) {}
  // Static, because it is called to build the base class's argument before this object's own part
  // exists.
  static EngineTestOptions wide() {
    EngineTestOptions options;
    options.frameSize = {1280, 720};
    return options;
  }
};

class Spot : public Layer {
 public:
  static RefPtr<Spot> create() { return RefPtr<Spot>(new Spot()); }
  bool touchBegan(Touch* touch) override {
    at = touch->getLocation();
    return true;
  }
  Vec2 at;
};

TEST_F(WideWindowTest, TouchArrivesInDesignPoints) {
  RefPtr<Scene> scene = Scene::create();
  RefPtr<Spot> spot = Spot::create();
  spot->setTouchMode(Layer::TouchMode::OneByOne);
  spot->setTouchEnabled(true);
  scene->addChild(spot);
  runScene(scene);
  // The middle of the window's top edge, which is (512, 768) in design points.
  director().handleTouchesBegin({3}, {{640, 0}});
  EXPECT_NEAR(spot->at.x, 512, 1e-3);
  EXPECT_NEAR(spot->at.y, 768, 1e-3);
  director().handleTouchesEnd({3}, {{640, 0}});
  // Unlike the call above, tap takes design points, so the layer must see the same numbers again.
  tap({100, 200});
  EXPECT_NEAR(spot->at.x, 100, 1e-3);
  EXPECT_NEAR(spot->at.y, 200, 1e-3);
}

}  // namespace
}  // namespace engine
