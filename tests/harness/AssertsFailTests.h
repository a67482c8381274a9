#pragma once

#include "core/Assert.h"

namespace engine::testing {

// While alive, a failed ENGINE_ASSERT fails the running test at the assertion's file and line and
// lets the code's release guard carry on, so the test also shows what a release build does.
// EngineTest holds one for every test; tests without the fixture keep the aborting default.
class AssertsFailTests {
 public:
  AssertsFailTests();
  ~AssertsFailTests();
  AssertsFailTests(const AssertsFailTests&) = delete;
  AssertsFailTests& operator=(const AssertsFailTests&) = delete;

 private:
  AssertHandler previous_;
};

}  // namespace engine::testing
