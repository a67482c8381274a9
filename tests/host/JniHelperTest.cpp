// JniHelper against the real JVM.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "jni/JniHelper.h"

namespace {

using engine::JniHelper;
using engine::LocalRef;

TEST(JniHelperTest, FindsAStaticMethodOfAHostClass) {
  const engine::JniMethodInfo info =
      JniHelper::getStaticMethodInfo("org/vellamoor/host/HostBridge", "ClearCache", "()V");
  EXPECT_TRUE(info);
}

// The rows fail at different steps: the class, the method name, a well-formed signature that does
// not match, and text that is no signature at all.
TEST(JniHelperTest, MissingClassOrMethodFailsWithNoPendingException) {
  struct Lookup {
    const char* classPath;
    const char* method;
    const char* signature;
  };
  const Lookup lookups[] = {
      {"org/vellamoor/host/NoSuchClass", "x", "()V"},
      {"org/vellamoor/host/HostBridge", "noSuchMethod", "()V"},
      {"org/vellamoor/host/HostBridge", "ClearCache", "(I)V"},  // wrong signature
      {"org/vellamoor/host/HostBridge", "ClearCache", "garbage"},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(std::string(l.classPath) + "." + l.method + l.signature);
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(l.classPath, l.method, l.signature));
    // A failed JNI lookup leaves a Java error pending, and most JNI calls are illegal until it is
    // cleared, so the helper has to clear it itself.
    EXPECT_FALSE(hosttest::javaExceptionPending());
  }
}

// On a native thread with no Java caller, plain FindClass uses the system class loader, which need
// not know the host's classes.
TEST(JniHelperTest, HostClassesResolveFromANewThreadThroughTheCapturedLoader) {
  bool found = false;
  std::thread([&] {
    // A JNIEnv belongs to one thread, so the new thread asks for its own. The join makes reading
    // found afterwards free of a race.
    JNIEnv* env = JniHelper::getEnv();
    found = env && JniHelper::findClass(env, "org/vellamoor/host/VellamoorActivity");
  }).join();
  EXPECT_TRUE(found);
}

TEST(JniHelperTest, StringsRoundTripThroughJava) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  // The emoji and the embedded nul are encoded differently in JNI's modified UTF-8 than in
  // standard UTF-8. The explicit length 10 keeps the text from ending at the nul.
  for (const std::string& text : std::initializer_list<std::string>{
           "", "10", "Vellamoor_MainScreen", "héllo ✓ 😀", std::string("nul\0inside", 10)}) {
    LocalRef<jstring> java = JniHelper::newString(env, text);
    ASSERT_TRUE(java);
    EXPECT_EQ(JniHelper::jstringToString(env, java.get()), text);
  }
}

TEST(JniHelperTest, JavaStringsWithUnpairedSurrogatesReadAsReplacementCharacters) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  // A high surrogate with no low one after it, and a low one with no high one before it. Each
  // turns into U+FFFD (EF BF BD) and the letter between them survives.
  const jchar chars[] = {0xD800, u'a', 0xDC00};
  LocalRef<jstring> java(env, env->NewString(chars, 3));
  EXPECT_EQ(JniHelper::jstringToString(env, java.get()),
            "\xEF\xBF\xBD"
            "a"
            "\xEF\xBF\xBD");
  EXPECT_EQ(JniHelper::jstringToString(env, nullptr), "");
}

}  // namespace
