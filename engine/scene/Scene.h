#pragma once

#include "scene/Node.h"

namespace engine {

// Root of what the director runs. Covers the window (content size = window size); its origin sits
// at its position and it scales about its centre.
class Scene : public Node {
 public:
  static RefPtr<Scene> create();

  std::string className() const override { return "Scene"; }

 protected:
  Scene();
};

}  // namespace engine
