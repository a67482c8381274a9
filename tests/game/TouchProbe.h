#pragma once

#include "core/Geometry.h"
#include "scene/Layer.h"

// A single-touch receiver that claims every touch without swallowing and counts what reached it;
// tests put it after the receiver under test to see whether touches go through.
class TouchProbe : public engine::Layer {
 public:
  static engine::RefPtr<TouchProbe> create(int priority) {
    engine::RefPtr<TouchProbe> probe(new TouchProbe());
    probe->setTouchMode(TouchMode::OneByOne);
    probe->setTouchPriority(priority);
    probe->setSwallowsTouches(false);
    probe->setTouchEnabled(true);
    return probe;
  }

  bool touchBegan(engine::Touch*) override {
    ++began;
    return true;
  }
  void touchEnded(engine::Touch*) override { ++ended; }

  int began = 0;
  int ended = 0;

 private:
  TouchProbe() = default;
};
