// Host -> game callbacks, fired from Java code into libvellamoor's natives.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameState.h"
#include "HostCallbacks.h"
#include "HostTestSupport.h"
#include "jni/JniHelper.h"

namespace {

using hosttest::fireFromJava;

class HostCallbacksTest : public testing::Test {
 protected:
  void SetUp() override { resetGameState(); }
};

TEST_F(HostCallbacksTest, SaveShareCallbackLogsSharingDone) {
  hosttest::LogCapture log;
  ASSERT_TRUE(fireFromJava("saveShareCallback"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Sharing Done"});
}

struct ScaleCase {
  const char* text;
  float scalePixels;
};

TEST_F(HostCallbacksTest, ScaleMyViewStoresTheLeadingIntegerPlusOne) {
  const ScaleCase cases[] = {
      {"abc", 1.0f},
      {"", 1.0f},
      {"-5", -4.0f},
      {"90", 91.0f},
      {"2147483648", 2147483648.0f},  // clamped to INT_MAX, plus one without overflow
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(fireFromJava("ScaleMyView", c.text));
    EXPECT_EQ(ScalePixels, c.scalePixels);
    EXPECT_FALSE(hosttest::javaExceptionPending());
  }
}

TEST_F(HostCallbacksTest, ScaleMyViewAcceptsANullString) {
  // A host may pass null; the native reads it as "".
  JNIEnv* env = engine::JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  const engine::JniMethodInfo info = engine::JniHelper::getStaticMethodInfo(
      "org/vellamoor/host/HostBridge", "ScaleMyView", "(Ljava/lang/String;)V");
  ASSERT_TRUE(info);
  env->CallStaticVoidMethod(info.classID.get(), info.methodID, nullptr);
  EXPECT_FALSE(engine::JniHelper::clearException(env));
  EXPECT_EQ(ScalePixels, 1.0f);
}

}  // namespace
