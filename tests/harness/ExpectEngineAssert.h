#pragma once

#include "core/Assert.h"

namespace engine::testing {

// For tests of a release guard: while alive, failed ENGINE_ASSERTs are counted instead of
// failing the test, and when this build checks them at least one must have failed by the end of
// the scope.
//   { ExpectEngineAssert expected; node->addChild(nullptr); }
class ExpectEngineAssert {
 public:
  ExpectEngineAssert();
  ~ExpectEngineAssert();
  ExpectEngineAssert(const ExpectEngineAssert&) = delete;
  ExpectEngineAssert& operator=(const ExpectEngineAssert&) = delete;

  int count() const { return count_; }

 private:
  int count_ = 0;
  AssertHandler previous_;
};

}  // namespace engine::testing
