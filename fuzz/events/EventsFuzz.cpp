// Random event sequences into the touch dispatcher and the director: fingers down, moving, up and
// cancelled in any order, back keys, pauses, frames, and receivers that change the scene, add and
// remove receivers, or remove themselves while a touch is being delivered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "NullCanvas.h"
#include "core/Ref.h"
#include "input/TouchDispatcher.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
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

engine::RefPtr<engine::Scene> makeScene(int depth);

// A layer whose reactions are picked by the input.
class FuzzLayer : public engine::Layer {
 public:
  static engine::RefPtr<FuzzLayer> create(std::uint8_t behaviour, int depth) {
    engine::RefPtr<FuzzLayer> layer(new FuzzLayer(behaviour, depth));
    return layer;
  }
  bool touchBegan(engine::Touch*) override {
    // Read before reacting: the reaction may remove (and free) this layer.
    const bool claims = (behaviour_ & 1) != 0;
    react();
    return claims;
  }
  void touchMoved(engine::Touch*) override {
    if (behaviour_ & 2) react();
  }
  void touchEnded(engine::Touch*) override { react(); }
  void touchesBegan(const engine::TouchSet&) override { react(); }
  void touchesEnded(const engine::TouchSet&) override { react(); }
  void keyBackClicked() override { react(); }

 private:
  FuzzLayer(std::uint8_t behaviour, int depth) : behaviour_(behaviour), depth_(depth) {
    setTouchMode((behaviour & 4) ? TouchMode::OneByOne : TouchMode::AllAtOnce);
    setSwallowsTouches((behaviour & 8) != 0);
    setTouchPriority((behaviour >> 4) - 8);
    setTouchEnabled(true);
    setKeypadEnabled(true);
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
    if (depth < 3) engine::EngineContext::current()->director().replaceScene(makeScene(depth + 1));
  });
  item->setContentSize({300, 300});
  item->setPosition({512, 384});
  scene->addChild(engine::Menu::create(item));
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::EngineContext context({});
  engine::Director& director = context.director();
  director.setFrameSize({1024, 768});
  director.setDesignResolutionSize(1024, 768, engine::Director::ResolutionPolicy::ExactFit);
  director.runWithScene(makeScene(0));
  NullCanvas canvas;
  Bytes in(data, size);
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
        break;
      case 8:
        context.touchDispatcher().setMultipleTouchEnabled((op & 0x10) != 0);
        break;
      default:
        director.mainLoop(static_cast<float>(op & 0x0f) / 30.0f);
        break;
    }
  }
  return 0;
}
