/*
 * Keeps a chain of application objects with the newest as current, and runs the launch once.
 */
#include "app/Application.h"

#include "core/Log.h"

namespace engine {

namespace {
Application* currentApplication = nullptr;
}  // namespace

Application::Application() : previous_(currentApplication) { currentApplication = this; }

Application::~Application() {
  // An older application destroyed out of turn leaves the current one in place.
  if (currentApplication == this) currentApplication = previous_;
}

Application* Application::getInstance() { return currentApplication; }

int Application::run() {
  if (launched_) {
    log("application: run called again, ignored");
    return 1;
  }
  // Set before the launch so that a nested run() is refused.
  launched_ = true;
  launchSucceeded_ = applicationDidFinishLaunching();
  return launchSucceeded_ ? 0 : 1;
}

}  // namespace engine
