#include "Navigation.h"

#include "core/Log.h"
#include "levelscreen.h"
#include "mainscreen.h"
#include "platform/TextureCache.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/TransitionMoveInR.h"

// Each activity's screen header goes below its name.
// 1 water shooting
#include "Phase1_WaterShooting.h"
// 2 spa
#include "Phase2_SpaView.h"
// 3 makeup
#include "MakeUp_view.h"
// 4 dress-up
#include "dressup_view.h"
// 5 nail art
#include "NailArtView.h"
#include "NailArtView_Fingar.h"
// 6 cooking
#include "KIDS_PANVIEW.h"
// party table
#include "KIDS_EATVIEW.h"

namespace {

struct Destination {
  const char* name;
  Navigation::SceneFactory factory;  // nullptr: not built yet
};

// Registering a screen is its #include above and its factory in its row here.
// clang-format off
constexpr Destination kActivities[Navigation::kActivityCount] = {
    // 1 water shooting
    {"Phase1_WaterShooting", &Phase1_WaterShooting::scene},
    // 2 spa
    {"Phase2_SpaView", &Phase2_SpaView::scene},
    // 3 makeup
    {"MakeUp_view", &MakeUp_view::scene},
    // 4 dress-up
    {"dressup_view", &dressup_view::scene},
    // 5 nail art
    {"NailArtView", &NailArtView::scene},
    // 6 cooking
    {"KIDS_PANVIEW", &KIDS_PANVIEW::scene},
};
// party table
constexpr Destination kPartyTable = {"KIDS_EATVIEW", &KIDS_EATVIEW::scene};
// the nail decoration screen, opened from the first nail art screen
constexpr Destination kNailDecoration = {"NailArtView_Fingar", &NailArtView_Fingar::scene};
// clang-format on

constexpr float kPartySlideSeconds = 1.0f;

// Through a reference, so that a filled constant row does not read as an always-true test.
bool isBuilt(const Destination& to) { return to.factory != nullptr; }

bool isActivity(int activity) { return activity >= 1 && activity <= Navigation::kActivityCount; }

}  // namespace

namespace Navigation {

bool isActivityBuilt(int activity) {
  return isActivity(activity) && kActivities[activity - 1].factory != nullptr;
}

bool startActivity(int activity) {
  if (!isActivity(activity)) return false;
  if (!isActivityBuilt(activity)) {
    engine::log("activity %d is not built yet", activity);
    return false;
  }
  const Destination& to = kActivities[activity - 1];
  return replaceWith(to.factory, to.name);
}

bool toMainScreen() { return replaceWith(&mainscreen::scene, "mainscreen"); }

bool toActivitySelection() { return replaceWith(&levelscreen::scene, "levelscreen"); }

bool isPartyTableBuilt() { return isBuilt(kPartyTable); }

bool toPartyTable() {
  if (!isPartyTableBuilt()) {
    engine::log("the party table is not built yet");
    return false;
  }
  return replaceWith(kPartyTable.factory, kPartyTable.name, kPartySlideSeconds);
}

bool replaceWith(SceneFactory factory, const char* name, float slideSeconds) {
  engine::EngineContext* context = engine::EngineContext::current();
  // Pictures the leaving screen cached while it played (saved nails) are trimmed to the cache's
  // budget before the next screen decodes its own beside them.
  if (context) context->textureCache().trimUnused();
  engine::RefPtr<engine::Scene> next = factory ? factory() : nullptr;
  if (!next || !context) {
    engine::log("scene %s could not be built", name);
    return false;
  }
  if (slideSeconds > 0.0f) {
    context->director().replaceScene(engine::TransitionMoveInR::create(slideSeconds, next));
  } else {
    context->director().replaceScene(next);
  }
  return true;
}

bool toNailDecoration() { return replaceWith(kNailDecoration.factory, kNailDecoration.name); }

}  // namespace Navigation
