#pragma once

#include "core/Ref.h"
#include "scene/Scene.h"

// Which scene each place of the game is, so that no screen includes another screen's header.
// Every scene change goes through replaceWith(): a scene that cannot be built logs one line and
// the current scene stays.
namespace Navigation {

using SceneFactory = engine::RefPtr<engine::Scene> (*)();

constexpr int kActivityCount = 6;

// Whether activity n (1..6, the selection screen's buttons) is in this build.
bool isActivityBuilt(int activity);
// Replaces the running scene with activity n. One not built logs "activity n is not built
// yet" and stays; numbers outside 1..6 do nothing. Returns whether the scene was replaced.
bool startActivity(int activity);

bool toMainScreen();
bool toActivitySelection();

// The party table (`KIDS_EATVIEW`), reached from the kitchen's finish: slides in from the right
// over 1 s. While it is not built it logs "the party table is not built yet" and stays.
bool isPartyTableBuilt();
bool toPartyTable();

// Builds a scene with `factory` and runs it in place of the running one (through a
// move-in-from-the-right slide when slideSeconds > 0). A null factory or a scene that cannot be
// built logs "scene NAME could not be built" and stays.
bool replaceWith(SceneFactory factory, const char* name, float slideSeconds = 0.0f);

}  // namespace Navigation
