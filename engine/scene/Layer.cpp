/*
 * Keeps a layer's registration with the touch and keypad dispatchers in step with its switches.
 * The setters store the value first; while the layer is running they also update the dispatcher at
 * once, otherwise onEnter picks the values up later. onExit and the destructor take the
 * registrations away again.
 */
#include "scene/Layer.h"

#include "core/Assert.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<Layer> Layer::create() { return RefPtr<Layer>(new Layer()); }

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  // With no current context the window size is unknown, and the content size is left as Node set
  // it.
  if (EngineContext* context = EngineContext::current()) {
    setContentSize(context->director().getWinSize());
  }
}

Layer::~Layer() {
  // Normally done on exit; a layer destroyed while registered must not be called again.
  if (EngineContext* context = EngineContext::current()) {
    context->touchDispatcher().removeDelegate(this);
    context->keypadDispatcher().removeDelegate(this);
  }
}

void Layer::registerWithTouchDispatcher() {
  EngineContext* context = EngineContext::current();
  ENGINE_ASSERT(context, "touch registration without an engine context");
  if (!context) return;
  // Swallowing is passed on only for one-by-one delivery; in the other mode the setting is stored
  // without effect.
  if (touchMode_ == TouchMode::AllAtOnce) {
    context->touchDispatcher().addStandardDelegate(this, touchPriority_);
  } else {
    context->touchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
  }
}

void Layer::unregisterFromTouchDispatcher() {
  if (EngineContext* context = EngineContext::current()) {
    context->touchDispatcher().removeDelegate(this);
  }
  // Runs even without a context, so an override can rely on it to drop its touch state.
  onTouchesStopped();
}

void Layer::refreshTouchRegistration() {
  if (!isRunning()) return;
  // Mode, priority and swallowing are handed over at registration, so changing one means removing
  // the layer and adding it again. onTouchesStopped therefore also runs on such a change, not just
  // on disabling.
  unregisterFromTouchDispatcher();
  if (touchEnabled_) registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  // Must be set before the refresh, which reads it to decide whether to register again.
  touchEnabled_ = enabled;
  refreshTouchRegistration();
}

void Layer::setTouchMode(TouchMode mode) {
  if (touchMode_ == mode) return;
  touchMode_ = mode;
  if (touchEnabled_) refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  touchPriority_ = priority;
  if (touchEnabled_) refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallowsTouches_ == swallows) return;
  swallowsTouches_ = swallows;
  if (touchEnabled_) refreshTouchRegistration();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  // Outside a running scene the flag is enough, since onEnter reads it.
  if (!isRunning()) return;
  EngineContext* context = EngineContext::current();
  if (!context) return;
  if (enabled) {
    context->keypadDispatcher().addDelegate(this);
  } else {
    context->keypadDispatcher().removeDelegate(this);
  }
}

void Layer::onEnter() {
  // Registered before the children, so at equal priority the layer hears a touch first.
  if (touchEnabled_) registerWithTouchDispatcher();
  if (keypadEnabled_) {
    if (EngineContext* context = EngineContext::current()) {
      context->keypadDispatcher().addDelegate(this);
    }
  }
  Node::onEnter();
}

void Layer::onExit() {
  // Unregistering comes before Node::onExit, so onTouchesStopped is called ahead of the base
  // class's exit work.
  if (touchEnabled_) unregisterFromTouchDispatcher();
  if (keypadEnabled_) {
    if (EngineContext* context = EngineContext::current()) {
      context->keypadDispatcher().removeDelegate(this);
    }
  }
  Node::onExit();
}

}  // namespace engine
