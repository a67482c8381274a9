/*
 * Keeps one process-wide assertion handler, which failed checks call and which starts out as log
 * and abort.
 */
#include "core/Assert.h"

#include <cstdlib>

#include "core/Log.h"

namespace engine {
namespace {

void logAndAbort(const AssertFailure& failure) {
  log("assertion failed: %s:%d: %s (%s)", failure.file, failure.line, failure.message,
      failure.condition);
  std::abort();
}

// The function-local static is built on first use, so a check that fails during static
// initialisation still finds a handler.
AssertHandler& handler() {
  static AssertHandler current = logAndAbort;
  return current;
}

}  // namespace

AssertHandler setAssertHandler(AssertHandler replacement) {
  AssertHandler previous = std::move(handler());
  // An empty std::function would throw when called, so it is swapped for the default here.
  handler() = replacement ? std::move(replacement) : AssertHandler(logAndAbort);
  return previous;
}

void assertFailed(const AssertFailure& failure) { handler()(failure); }

}  // namespace engine
