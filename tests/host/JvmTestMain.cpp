// main() of the test programs that run against a real JVM (one JVM per process).
#include <gtest/gtest.h>

#include "HostTestSupport.h"

// Programs built for the incomplete host jar name it in VELLAMOOR_HOST_JAR_OVERRIDE.
#ifndef VELLAMOOR_HOST_JAR_OVERRIDE
#define VELLAMOOR_HOST_JAR_OVERRIDE VELLAMOOR_HOST_JAR
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new hosttest::JvmEnvironment(VELLAMOOR_HOST_JAR_OVERRIDE));
  return RUN_ALL_TESTS();
}
