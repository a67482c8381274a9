/*
 * Starts the JVM that the host tests share and gives those tests short calls into its Java
 * classes. SetUp has to succeed first, because the other functions reach Java through JniHelper. A
 * failed lookup or a Java exception comes back as an empty list or false, so a caller cannot tell
 * a failure from a host that really answered that way.
 */
#include "HostTestSupport.h"

#include "HostLauncher.h"
#include "jni/JniHelper.h"

namespace hosttest {

using engine::JniHelper;
using engine::LocalRef;

void JvmEnvironment::SetUp() {
  host::HostLauncher::Options options;
  options.jarPath = jarPath_;
  options.gameLibraryPath = VELLAMOOR_GAME_LIBRARY;
  options.backend = backend_;
  // Makes the JVM report JNI misuse on stdout, which MissingHostMethodTest captures and searches.
  options.jvmOptions = {"-Xcheck:jni"};
  std::string error;
  ASSERT_TRUE(host::HostLauncher::start(options, &error)) << error;
  // The JVM loads the game library by path while the tests use JniHelper directly. If those were
  // two copies, JNI_OnLoad would set the VM in the other one and this would stay null.
  ASSERT_NE(JniHelper::getJavaVM(), nullptr) << "JNI_OnLoad did not run in this process's copy";
}

namespace {

std::vector<std::string> callStringArray(const char* classPath, const char* method) {
  std::vector<std::string> calls;
  const engine::JniMethodInfo info =
      JniHelper::getStaticMethodInfo(classPath, method, "()[Ljava/lang/String;");
  if (!info) return calls;
  JNIEnv* env = info.env;
  LocalRef<jobjectArray> array(env, static_cast<jobjectArray>(env->CallStaticObjectMethod(
                                        info.classID.get(), info.methodID)));
  // The exception check comes first, since GetArrayLength may not be called while an exception is
  // pending.
  if (JniHelper::clearException(env) || !array) return calls;
  const jsize n = env->GetArrayLength(array.get());
  for (jsize i = 0; i < n; ++i) {
    // Scoped to one pass, so a long array does not hold a local reference for each element.
    LocalRef<jstring> s(env, static_cast<jstring>(env->GetObjectArrayElement(array.get(), i)));
    calls.push_back(JniHelper::jstringToString(env, s.get()));
  }
  return calls;
}

}  // namespace

std::vector<std::string> drainHostCalls() {
  return callStringArray("org/vellamoor/host/RecordingHost", "drain");
}

std::vector<std::string> desktopHostStrings(const char* getter) {
  return callStringArray("org/vellamoor/host/DesktopHost", getter);
}

bool desktopHostFlag(const char* getter) {
  const engine::JniMethodInfo info =
      JniHelper::getStaticMethodInfo("org/vellamoor/host/DesktopHost", getter, "()Z");
  if (!info) return false;
  const jboolean value = info.env->CallStaticBooleanMethod(info.classID.get(), info.methodID);
  // clearException runs before the value is looked at, so an exception is cleared whatever the
  // call returned.
  return !JniHelper::clearException(info.env) && value == JNI_TRUE;
}

bool fireFromJava(const std::string& name, const std::string& argument) {
  const engine::JniMethodInfo info = JniHelper::getStaticMethodInfo(
      "org/vellamoor/host/HostDriver", "fire", "(Ljava/lang/String;Ljava/lang/String;)Z");
  if (!info) return false;
  JNIEnv* env = info.env;
  LocalRef<jstring> jname = JniHelper::newString(env, name);
  LocalRef<jstring> jargument = JniHelper::newString(env, argument);
  const jboolean fired =
      env->CallStaticBooleanMethod(info.classID.get(), info.methodID, jname.get(), jargument.get());
  return !JniHelper::clearException(env) && fired == JNI_TRUE;
}

bool javaExceptionPending() {
  JNIEnv* env = JniHelper::getEnv();
  // Only looks: a pending exception stays pending, and a thread without a JNIEnv counts as having
  // none.
  return env && env->ExceptionCheck();
}

}  // namespace hosttest
