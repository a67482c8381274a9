#pragma once

#include "ScreenBase.h"
#include "core/Ref.h"
#include "scene/Scene.h"

// A screen layer T: create() builds it through T::init() (null when that fails) and scene()
// wraps a new one in a new scene (null when the layer cannot be built; Navigation then stays on
// the current scene). T keeps its constructor and init() private and declares
// `friend class Screen<T>;`.
template <class T>
class Screen : public ScreenBase {
 public:
  static engine::RefPtr<T> create() {
    engine::RefPtr<T> layer(new T);
    return layer->init() ? layer : nullptr;
  }

  static engine::RefPtr<engine::Scene> scene() {
    engine::RefPtr<T> layer = create();
    if (!layer) return nullptr;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
  }

 protected:
  Screen() = default;
};
