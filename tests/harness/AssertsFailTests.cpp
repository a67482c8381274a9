/*
 * Installs an assertion handler that reports failures through GoogleTest, and puts the previous
 * handler back when the object is destroyed.
 */
#include "AssertsFailTests.h"

#include <gtest/gtest.h>

namespace engine::testing {

AssertsFailTests::AssertsFailTests()
    : previous_(setAssertHandler([](const AssertFailure& failure) {
        ADD_FAILURE_AT(failure.file, failure.line)
            << "engine assertion: " << failure.message << " (" << failure.condition << ")";
      })) {}

AssertsFailTests::~AssertsFailTests() { setAssertHandler(std::move(previous_)); }

}  // namespace engine::testing
