/*
 * Swaps in a counting assert handler for one scope, and puts the earlier one back before it checks
 * the count.
 */
#include "ExpectEngineAssert.h"

#include <gtest/gtest.h>

namespace engine::testing {

ExpectEngineAssert::ExpectEngineAssert()
    : previous_(setAssertHandler([this](const AssertFailure&) { ++count_; })) {}

ExpectEngineAssert::~ExpectEngineAssert() {
  setAssertHandler(std::move(previous_));
  if (assertsEnabled()) {
    EXPECT_GE(count_, 1) << "an engine assertion was expected";
  }
}

}  // namespace engine::testing
