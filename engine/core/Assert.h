#pragma once

#include <functional>

#ifndef VELLAMOOR_ASSERTS
#define VELLAMOOR_ASSERTS 0
#endif

// ENGINE_ASSERT(condition, "what went wrong") catches programming errors (never bad outside
// data, which is logged and survived). It checks in builds with VELLAMOOR_ASSERTS on (Debug and
// RelWithDebInfo: every test build) and compiles to nothing otherwise; the release guard that
// follows it stays, so a release build survives what a test build reports.
#if VELLAMOOR_ASSERTS
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::engine::assertFailed({#condition, message, __FILE__, __LINE__}))
#else
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

namespace engine {

struct AssertFailure {
  const char* condition;
  const char* message;
  const char* file;
  int line;
};

// What a failed check does. The default writes one log line and aborts; tests install one that
// fails the running test and lets the release guard carry on.
using AssertHandler = std::function<void(const AssertFailure&)>;

// Installs `handler` for the process (empty: the default) and returns the one it replaces.
AssertHandler setAssertHandler(AssertHandler handler);

// Calls the handler; used by ENGINE_ASSERT.
void assertFailed(const AssertFailure& failure);

// Whether this build checks ENGINE_ASSERT.
constexpr bool assertsEnabled() { return VELLAMOOR_ASSERTS != 0; }

}  // namespace engine
