// The launch as an Android host starts it: Java calls the renderer natives of libvellamoor.so and
// the game's host calls come back through JNI to the recording host.
#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "GameEntry.h"
#include "HostTestSupport.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"

namespace {

using engine::JniHelper;
using engine::LocalRef;
using hosttest::drainHostCalls;

constexpr const char* kRenderer = "org/vellamoor/engine/EngineRenderer";

// Calls a static void method of the renderer class. The variadic arguments must match the JNI
// signature in number and type, as nothing checks them here. A failed ASSERT returns from this
// helper only, so the calling test runs on with the failure recorded.
void callRenderer(const char* method, const char* signature, ...) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  LocalRef<jclass> renderer = JniHelper::findClass(env, kRenderer);
  ASSERT_TRUE(renderer);
  jmethodID id = env->GetStaticMethodID(renderer.get(), method, signature);
  ASSERT_NE(id, nullptr) << method;
  va_list args;
  va_start(args, signature);
  env->CallStaticVoidMethodV(renderer.get(), id, args);
  va_end(args);
  // Clears what the Java method threw, so that the next JNI call is legal, and fails the test.
  ASSERT_FALSE(JniHelper::clearException(env)) << method;
}

TEST(LaunchThroughJvmTest, RendererInitLaunchesOnceAndTheHostHearsTheLaunch) {
  const std::string writable =
      (std::filesystem::temp_directory_path() / "vellamoor-launch-jvm-test").string();
  // Files left by an earlier run could change what the launch does, so the directory starts out
  // empty.
  std::filesystem::remove_all(writable);
  std::filesystem::create_directories(writable);
  vellamoor::GameEntry::Options options;
  options.assetDirectory = VELLAMOOR_TEST_ASSET_DIR;
  options.writableDirectory = writable;
  // The directories have to be set before nativeInit, which starts the game with them.
  vellamoor::GameEntry::process().configure(std::move(options));
  // Drops calls recorded earlier in the process, so the comparison below sees this launch alone.
  drainHostCalls();

  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  LocalRef<jstring> french = JniHelper::newString(env, "fr");
  callRenderer("nativeSetDeviceLanguage", "(Ljava/lang/String;)V", french.get());
  // The jint casts give the variadic call the exact type that "(II)V" reads.
  callRenderer("nativeInit", "(II)V", jint(1280), jint(720));
  // The whole list is compared, so an extra, missing or reordered host call fails the test.
  const std::vector<std::string> expected = {
      "VellamoorActivity.call_multilang 19", "VellamoorActivity.mainScreenFalse",
      std::string("HostAnalytics.setTrackerWithTrackingId ") + EXPECTED_GA_TRACKING_ID,
      "VellamoorActivity.hideMore"};
  EXPECT_EQ(drainHostCalls(), expected);
  ASSERT_TRUE(vellamoor::GameEntry::process().isStarted());
  engine::Director& director = vellamoor::GameEntry::process().context()->director();
  EXPECT_EQ(director.getFrameSize(), engine::Size(1280, 720));
  engine::Scene* splash = director.getRunningScene();
  ASSERT_NE(splash, nullptr);

  // The surface comes back: no second launch.
  callRenderer("nativeOnPause", "()V");
  // Pause, resume, a second nativeInit and one frame must reach the host with no call and leave
  // the same scene object running.
  callRenderer("nativeOnResume", "()V");
  callRenderer("nativeInit", "(II)V", jint(1280), jint(720));
  callRenderer("nativeRender", "()V");
  EXPECT_TRUE(drainHostCalls().empty());
  EXPECT_EQ(director.getRunningScene(), splash);

  // The game goes down before its writable directory is deleted. The director reference and the
  // splash pointer are not to be used after this.
  vellamoor::GameEntry::process().shutdown();
  std::filesystem::remove_all(writable);
}

}  // namespace
