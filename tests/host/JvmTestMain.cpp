// main() of the test programs that run against a real JVM (one JVM per process).
#include <gtest/gtest.h>

#include "HostTestSupport.h"

// Programs for another host jar or backend name them in VELLAMOOR_HOST_JAR_OVERRIDE and
// VELLAMOOR_HOST_BACKEND.
#ifndef VELLAMOOR_HOST_JAR_OVERRIDE
#define VELLAMOOR_HOST_JAR_OVERRIDE VELLAMOOR_HOST_JAR
#endif
#ifndef VELLAMOOR_HOST_BACKEND
#define VELLAMOOR_HOST_BACKEND "test"
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(
      new hosttest::JvmEnvironment(VELLAMOOR_HOST_JAR_OVERRIDE, VELLAMOOR_HOST_BACKEND));
  return RUN_ALL_TESTS();
}
