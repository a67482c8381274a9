/*
 * Lets native threads call static Java methods. One process-wide state holds the VM and a class
 * loader; getEnv takes the thread's environment from that VM, findClass uses the loader, and the
 * call methods run what getStaticMethodInfo found, turning Java exceptions into false results.
 * setJavaVM must come first and captureClassLoader after it. The state is read without a lock, so
 * this setup has to be finished before other threads call in.
 */
#include "jni/JniHelper.h"

#include <string_view>

#include "core/Log.h"
#include "jni/Utf16.h"

namespace engine {

namespace {

// The loader must be a global reference because local ones belong to one thread and end with its
// native call. A method ID is not a reference and needs no deleting.
struct BridgeState {
  JavaVM* vm = nullptr;
  jobject classLoader = nullptr;  // global reference
  jmethodID loadClass = nullptr;
};

BridgeState& bridge() {
  static BridgeState state;
  return state;
}

// Detaches a thread that getEnv() attached, when the thread ends.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};

// Its vm stays null on threads that the JVM had already attached, so only threads attached by
// getEnv are detached.
thread_local ThreadAttachment attachment;

// ClassLoader.loadClass expects dots where FindClass expects slashes: "java/lang/String" becomes
// "java.lang.String".
std::string dottedName(std::string_view classPath) {
  std::string name(classPath);
  for (char& c : name) {
    if (c == '/') c = '.';
  }
  return name;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { bridge().vm = vm; }

JavaVM* JniHelper::getJavaVM() { return bridge().vm; }

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = bridge().vm;
  if (!vm) return nullptr;
  void* env = nullptr;
  const jint status = vm->GetEnv(&env, JNI_VERSION_1_4);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  // Attaching helps only a detached thread; other statuses, such as an unsupported JNI version,
  // are failures.
  if (status != JNI_EDETACHED) {
    log("JniHelper: GetEnv failed (%d)", static_cast<int>(status));
    return nullptr;
  }
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
    log("JniHelper: cannot attach this thread to the JVM");
    return nullptr;
  }
  attachment.vm = vm;
  return attached;
}

bool JniHelper::captureClassLoader(const char* classPath) {
  JNIEnv* env = getEnv();
  if (!env) return false;
  LocalRef<jclass> known(env, env->FindClass(classPath));
  // clearException stands first so that it runs in either case: most JNI functions must not be
  // called while an exception is pending.
  if (clearException(env) || !known) return false;

  LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
  LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
  if (clearException(env) || !classClass || !loaderClass) return false;
  const jmethodID getLoader =
      env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
  const jmethodID loadClass =
      env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (clearException(env) || !getLoader || !loadClass) return false;

  LocalRef<jobject> loader(env, env->CallObjectMethod(known.get(), getLoader));
  // getClassLoader returns null for classes of the bootstrap loader, such as java/lang/String, so
  // those cannot be captured.
  if (clearException(env) || !loader) return false;

  BridgeState& state = bridge();
  // A repeated capture replaces the loader, and its old global reference would otherwise stay in
  // the VM for good.
  if (state.classLoader) env->DeleteGlobalRef(state.classLoader);
  state.classLoader = env->NewGlobalRef(loader.get());
  state.loadClass = loadClass;
  return state.classLoader != nullptr;
}

LocalRef<jclass> JniHelper::findClass(JNIEnv* env, const char* classPath) {
  if (!env || !classPath) return {};
  const BridgeState& state = bridge();
  // FindClass on a natively attached thread searches the system loader, which may not know the
  // application's classes; hence the captured loader is preferred.
  if (!state.classLoader) {
    LocalRef<jclass> found(env, env->FindClass(classPath));
    if (clearException(env)) return {};
    return found;
  }
  LocalRef<jstring> name = newString(env, dottedName(classPath));
  if (!name) return {};
  LocalRef<jclass> found(env, static_cast<jclass>(env->CallObjectMethod(
                                  state.classLoader, state.loadClass, name.get())));
  if (clearException(env)) return {};
  return found;
}

JniMethodInfo JniHelper::getStaticMethodInfo(const char* classPath, const char* methodName,
                                             const char* signature) {
  JniMethodInfo info;
  JNIEnv* env = getEnv();
  if (!env || !classPath || !methodName || !signature) return info;
  LocalRef<jclass> cls = findClass(env, classPath);
  if (!cls) {
    log("JniHelper: class %s not found", classPath);
    return info;
  }
  const jmethodID method = env->GetStaticMethodID(cls.get(), methodName, signature);
  if (clearException(env) || !method) {
    log("JniHelper: static method %s.%s%s not found", classPath, methodName, signature);
    return info;
  }
  // The fields are filled only after both lookups succeed, so a failed result tests as false. The
  // environment and the class reference are valid only on this thread, so the result must not be
  // passed to another.
  info.env = env;
  info.classID = std::move(cls);
  info.methodID = method;
  return info;
}

bool JniHelper::callStaticVoidMethod(const JniMethodInfo& info) {
  if (!info) return false;
  info.env->CallStaticVoidMethod(info.classID.get(), info.methodID);
  return !clearException(info.env);
}

// JNI does not check arguments against the method ID, so the method must have been looked up as
// taking one String and returning void.
bool JniHelper::callStaticVoidMethod(const JniMethodInfo& info, const std::string& argument) {
  if (!info) return false;
  LocalRef<jstring> string = newString(info.env, argument);
  if (!string) return false;
  info.env->CallStaticVoidMethod(info.classID.get(), info.methodID, string.get());
  return !clearException(info.env);
}

bool JniHelper::callStaticObjectMethod(const JniMethodInfo& info) {
  if (!info) return false;
  // The unused result is wrapped so that its local reference is released at return.
  LocalRef<jobject> result(info.env,
                           info.env->CallStaticObjectMethod(info.classID.get(), info.methodID));
  return !clearException(info.env);
}

bool JniHelper::clearException(JNIEnv* env) {
  if (!env || !env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring string) {
  if (!env || !string) return {};
  const jsize length = env->GetStringLength(string);
  std::u16string utf16(static_cast<std::size_t>(length), u'\0');
  // The UTF-16 units are copied directly because GetStringUTFChars returns modified UTF-8, which
  // encodes NUL and characters past U+FFFF differently from standard UTF-8.
  env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(utf16.data()));
  if (clearException(env)) return {};
  return utf16ToUtf8(utf16);
}

LocalRef<jstring> JniHelper::newString(JNIEnv* env, const std::string& utf8) {
  if (!env) return {};
  const std::u16string utf16 = utf8ToUtf16(utf8);
  LocalRef<jstring> string(env, env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                               static_cast<jsize>(utf16.size())));
  if (clearException(env)) return {};
  return string;
}

void JniHelper::reset() {
  BridgeState& state = bridge();
  if (state.classLoader) {
    // The reference is deleted before the state is cleared, since getEnv needs the VM stored
    // there. Without an environment the reference is merely forgotten.
    if (JNIEnv* env = getEnv()) env->DeleteGlobalRef(state.classLoader);
  }
  state = BridgeState{};
}

}  // namespace engine
