#pragma once

#include "KIDS_EATVIEW.h"
#include "QuietContext.h"
#include "scene/Director.h"
#include "scene/Scene.h"

// The party table on a quiet engine context, and the servings its frame benchmark plays.
struct PartyBench : QuietContext {
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kFramesPerHandful = 60;  // the serving, its reaction and the praise's 0.3 s

  PartyBench() : QuietContext("party") {}

  void frames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
  }

  KIDS_EATVIEW* table() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<KIDS_EATVIEW*>(scene->getChildren().front().get());
  }

  // A new table past its opening lock.
  void newTable() {
    director().replaceScene(KIDS_EATVIEW::scene());
    frames(8 * 60);
  }

  // A handful of popcorn to the next friend: picked up, carried to her mouth (the serving) and
  // let go. The praise is a quiet one, so touches come back soon.
  void serveHandful(int served) {
    static constexpr engine::Vec2 kMouths[3] = {{281, 523}, {544, 523}, {755, 527}};
    const engine::Vec2 mouth = kMouths[served % 3] + engine::Vec2(2.5f, 2.5f - 75.0f);
    context->random().feed({5});
    director().handleTouchesBegin({0}, {director().convertToUI({710, 333})});
    director().handleTouchesMove({0}, {director().convertToUI(mouth)});
    director().handleTouchesEnd({0}, {director().convertToUI(mouth)});
  }

  // Before frame `frame` (counted from the table's first frame past its lock): a new table once
  // every handful is eaten, a handful at the start of each serving. True when a new table was
  // built.
  bool beforeFrame(int frame, int& served) {
    if (frame % kFramesPerHandful != 0) return false;
    const bool fresh = served == KIDS_EATVIEW::kPopcornPieces;
    if (fresh) {
      newTable();
      served = 0;
    }
    serveHandful(served++);
    return fresh;
  }
};
