// Random event sequences into the touch dispatcher and the director: fingers down, moving, up and
// cancelled in any order, back keys, pauses, frames, and receivers that change the scene, add and
// remove receivers, or remove themselves while a touch is being delivered.
//
// One engine context serves every input (making one per input cost more than the input itself):
// after each input the scene is ended and fingers, pauses and multi-touch are put back, and the
// context must then look new. Every VELLAMOOR_FUZZ_RECHECK-th input (default 64; 1 = every
// one) is also played in a fresh context and must do exactly the same there, which shows that
// nothing of an earlier input reaches a later one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "NullCanvas.h"
#include "core/Ref.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "scene/ActionManager.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/TransitionMoveInR.h"

namespace {

// Reads the input a byte at a time; zeros once it runs out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  float coordinate() { return static_cast<float>(next()) * 4.5f - 50.0f; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the receivers saw and how the engine stood after each event, for comparing two plays.
std::vector<std::uint32_t> trace;

void note(std::uint32_t kind, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0) {
  trace.push_back(kind << 24 | (a & 0xff) << 16 | (b & 0xff) << 8 | (c & 0xff));
}

std::uint32_t idOf(const engine::Touch* touch) {
  return touch ? static_cast<std::uint32_t>(touch->getID()) : 0xff;
}

engine::RefPtr<engine::Scene> makeScene(int depth);

// A layer whose reactions are picked by the input.
class FuzzLayer : public engine::Layer {
 public:
  static engine::RefPtr<FuzzLayer> create(std::uint8_t behaviour, int depth) {
    engine::RefPtr<FuzzLayer> layer(new FuzzLayer(behaviour, depth));
    return layer;
  }
  bool touchBegan(engine::Touch* touch) override {
    // Read before reacting: the reaction may remove (and free) this layer.
    const bool claims = (behaviour_ & 1) != 0;
    seen(1, idOf(touch));
    react();
    return claims;
  }
  void touchMoved(engine::Touch* touch) override {
    seen(2, idOf(touch));
    if (behaviour_ & 2) react();
  }
  void touchEnded(engine::Touch* touch) override {
    seen(3, idOf(touch));
    react();
  }
  void touchesBegan(const engine::TouchSet& touches) override {
    seen(4, static_cast<std::uint32_t>(touches.size()));
    react();
  }
  void touchesEnded(const engine::TouchSet& touches) override {
    seen(5, static_cast<std::uint32_t>(touches.size()));
    react();
  }
  void keyBackClicked() override {
    seen(6);
    react();
  }

 private:
  FuzzLayer(std::uint8_t behaviour, int depth) : behaviour_(behaviour), depth_(depth) {
    setTouchMode((behaviour & 4) ? TouchMode::OneByOne : TouchMode::AllAtOnce);
    setSwallowsTouches((behaviour & 8) != 0);
    setTouchPriority((behaviour >> 4) - 8);
    setTouchEnabled(true);
    setKeypadEnabled(true);
  }
  void seen(std::uint32_t kind, std::uint32_t touch = 0) {
    note(kind, behaviour_, static_cast<std::uint32_t>(depth_), touch);
  }
  void react() {
    auto& director = engine::EngineContext::current()->director();
    switch ((behaviour_ >> 5) & 7) {
      case 1:
        if (depth_ < 3) director.replaceScene(makeScene(depth_ + 1));
        break;
      case 2:
        if (depth_ < 3) {
          director.replaceScene(engine::TransitionMoveInR::create(1.0f, makeScene(depth_ + 1)));
        }
        break;
      case 3:
        removeFromParent();
        break;
      case 4:
        setTouchEnabled(!isTouchEnabled());
        break;
      case 5:
        if (getParent() && depth_ < 3) {
          getParent()->addChild(
              FuzzLayer::create(static_cast<std::uint8_t>(behaviour_ * 31), depth_ + 1));
        }
        break;
      case 6:
        setTouchPriority(getTouchPriority() - 1);
        break;
      default:
        break;
    }
  }
  std::uint8_t behaviour_;
  int depth_;
};

engine::RefPtr<engine::Scene> makeScene(int depth) {
  auto scene = engine::Scene::create();
  for (std::uint8_t b : {std::uint8_t(0x2d), std::uint8_t(0x96), std::uint8_t(0x5b)}) {
    scene->addChild(FuzzLayer::create(static_cast<std::uint8_t>(b + depth * 17), depth));
  }
  auto item = engine::MenuItem::create([depth](engine::MenuItem*) {
    note(7, static_cast<std::uint32_t>(depth));
    if (depth < 3) engine::EngineContext::current()->director().replaceScene(makeScene(depth + 1));
  });
  item->setContentSize({300, 300});
  item->setPosition({512, 384});
  scene->addChild(engine::Menu::create(item));
  return scene;
}

// How the engine stands: scene, transition, receivers, callbacks, actions.
void noteState(engine::EngineContext& context) {
  engine::Director& director = context.director();
  note(8, director.getRunningScene() != nullptr, director.isInTransition(),
       director.isSceneChangePending());
  note(9, static_cast<std::uint32_t>(context.touchDispatcher().delegateCount()),
       static_cast<std::uint32_t>(context.keypadDispatcher().delegateCount()),
       static_cast<std::uint32_t>(context.scheduler().callbackCount()));
  note(10, static_cast<std::uint32_t>(context.actionManager().targetCount()),
       context.touchDispatcher().isDispatchEvents(), director.isPaused());
}

void setUp(engine::EngineContext& context) {
  engine::Director& director = context.director();
  director.setFrameSize({1024, 768});
  director.setDesignResolutionSize(1024, 768, engine::Director::ResolutionPolicy::ExactFit);
}

// Plays the input from a new first scene; the trace gets what happened. Returns whether it
// switched multi-touch.
bool play(engine::EngineContext& context, const std::uint8_t* data, std::size_t size) {
  engine::Director& director = context.director();
  const unsigned requestsBefore = director.getSceneRequests();
  director.runWithScene(makeScene(0));
  NullCanvas canvas;
  Bytes in(data, size);
  bool multiTouchUsed = false;
  while (!in.empty()) {
    const std::uint8_t op = in.next();
    const std::vector<int> ids = {op >> 6, (op >> 6) ^ 1};
    const std::size_t count = (op & 0x20) ? 2 : 1;
    std::vector<int> fingers(ids.begin(), ids.begin() + count);
    std::vector<engine::Vec2> points;
    for (std::size_t i = 0; i < count; ++i) points.push_back({in.coordinate(), in.coordinate()});
    switch (op & 0x0f) {
      case 0:
        director.handleTouchesBegin(fingers, points);
        break;
      case 1:
        director.handleTouchesMove(fingers, points);
        break;
      case 2:
        director.handleTouchesEnd(fingers, points);
        break;
      case 3:
        director.handleTouchesCancel(fingers, points);
        break;
      case 4:
        director.handleBackKey();
        break;
      case 5:
        director.pause();
        break;
      case 6:
        director.resume();
        break;
      case 7:
        director.drawScene(canvas);
        note(11, static_cast<std::uint32_t>(canvas.draws));
        break;
      case 8:
        context.touchDispatcher().setMultipleTouchEnabled((op & 0x10) != 0);
        multiTouchUsed = true;
        break;
      default:
        director.mainLoop(static_cast<float>(op & 0x0f) / 30.0f);
        break;
    }
    noteState(context);
  }
  note(12, director.getSceneRequests() - requestsBefore);
  return multiTouchUsed;
}

// Ends the input's scenes and puts fingers, pause and multi-touch back as a new context has them.
void reset(engine::EngineContext& context, bool multiTouchUsed) {
  engine::Director& director = context.director();
  director.end();
  director.resume();
  director.startAnimation();
  context.touchDispatcher().setMultipleTouchEnabled(false);
  // With no scene nothing receives these; every finger still down ends (fingers are 0-3). A
  // finger lifted while multi-touch was on may leave single-touch mode waiting for it: a touch
  // of each finger lets it go.
  for (int id = 0; id < 4; ++id) {
    if (multiTouchUsed) director.handleTouchesBegin({id}, {{0, 0}});
    director.handleTouchesCancel({id}, {{0, 0}});
  }
  const bool fresh =
      !director.getRunningScene() && !director.isSceneChangePending() && !director.isPaused() &&
      context.touchDispatcher().delegateCount() == 0 &&
      context.keypadDispatcher().delegateCount() == 0 && context.scheduler().callbackCount() == 0 &&
      context.actionManager().targetCount() == 0 && context.touchDispatcher().isDispatchEvents() &&
      !context.touchDispatcher().isMultipleTouchEnabled();
  if (!fresh) __builtin_trap();
}

unsigned recheckEvery() {
  const char* every = std::getenv("VELLAMOOR_FUZZ_RECHECK");
  const long n = every ? std::strtol(every, nullptr, 10) : 64;
  return n > 0 ? static_cast<unsigned>(n) : 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const unsigned every = recheckEvery();
  static unsigned inputs = 0;
  static std::unique_ptr<engine::EngineContext> shared;
  if (!shared) {
    shared = std::make_unique<engine::EngineContext>(engine::EngineContext::Options{});
    setUp(*shared);
  }
  trace.clear();
  reset(*shared, play(*shared, data, size));
  if (++inputs % every != 0) return 0;
  // The same input in a context of its own must do the same.
  const std::vector<std::uint32_t> inShared = std::move(trace);
  trace.clear();
  {
    engine::EngineContext fresh({});
    setUp(fresh);
    play(fresh, data, size);
  }
  if (trace != inShared) __builtin_trap();
  return 0;
}
