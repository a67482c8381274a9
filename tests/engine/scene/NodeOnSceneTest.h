#pragma once

#include "EngineTest.h"
#include "scene/Scene.h"

namespace engine::testing {

// A running scene with one node of type N on it, for tests of what runs on a node.
template <class N = Node>
class NodeOnSceneTest : public EngineTest {
 protected:
  NodeOnSceneTest() {
    scene = Scene::create();
    runScene(scene);
    node = N::create();
    scene->addChild(node);
  }

  RefPtr<Scene> scene;
  RefPtr<N> node;
};

}  // namespace engine::testing
