/*
 * Makes a scene node that takes the director's window size once, at construction, if an engine
 * context is current.
 */
#include "scene/Scene.h"

#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<Scene> Scene::create() { return RefPtr<Scene>(new Scene()); }

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  if (EngineContext* context = EngineContext::current()) {
    setContentSize(context->director().getWinSize());
  }
}

}  // namespace engine
