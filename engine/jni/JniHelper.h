#pragma once

#include <jni.h>

#include <string>
#include <utility>

namespace engine {

// Owns one JNI local reference and deletes it when it goes out of scope, so a call that runs on a
// long-lived native thread never fills the local reference table.
template <class T>
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef(LocalRef&& o) noexcept
      : env_(std::exchange(o.env_, nullptr)), ref_(std::exchange(o.ref_, nullptr)) {}
  LocalRef& operator=(LocalRef&& o) noexcept {
    if (this != &o) {
      reset();
      env_ = std::exchange(o.env_, nullptr);
      ref_ = std::exchange(o.ref_, nullptr);
    }
    return *this;
  }
  ~LocalRef() { reset(); }

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  void reset() {
    if (env_ && ref_) env_->DeleteLocalRef(ref_);
    ref_ = nullptr;
  }

 private:
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

// A static Java method found by JniHelper::getStaticMethodInfo, ready to call on `env` (the
// calling thread's environment). Holds the class as a local reference for the duration of the
// call site.
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  LocalRef<jclass> classID;
  jmethodID methodID = nullptr;

  explicit operator bool() const { return env && classID && methodID; }
};

// The engine's side of the Java bridge. The host hands over its JavaVM when it loads the game
// library; until then (or when there is no JVM at all, as in most tests) every lookup fails and
// callers skip their call. The VM and the captured class loader are process-wide by nature: a
// process has at most one JVM.
class JniHelper {
 public:
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();

  // Environment of the calling thread, attaching the thread to the VM when needed (it is detached
  // again when the thread ends). Null when no VM was set or attaching failed.
  static JNIEnv* getEnv();

  // Keeps the class loader of `classPath` (slashes, e.g. "org/vellamoor/host/HostBridge") so
  // later lookups from any attached thread see the host's classes. Call it while the game library
  // loads, when the host's loader is the one in effect. False when the class is missing.
  static bool captureClassLoader(const char* classPath);

  // Looks up a class through the captured loader (FindClass when none was captured). Null (and no
  // pending Java exception) when the class is missing.
  static LocalRef<jclass> findClass(JNIEnv* env, const char* classPath);

  // Looks up a static method; on failure the Java exception is cleared, one debug line is logged
  // and the result is empty.
  static JniMethodInfo getStaticMethodInfo(const char* classPath, const char* methodName,
                                           const char* signature);

  // Calls a method found by getStaticMethodInfo, discarding any result. An exception thrown by the
  // Java side is cleared; the result is false then.
  static bool callStaticVoidMethod(const JniMethodInfo& info);
  static bool callStaticVoidMethod(const JniMethodInfo& info, const std::string& argument);
  static bool callStaticObjectMethod(const JniMethodInfo& info);

  // Clears a pending Java exception; true when there was one.
  static bool clearException(JNIEnv* env);

  // String conversion. A null jstring reads as "". newString returns a local reference the caller
  // owns (null when the VM is out of memory).
  static std::string jstringToString(JNIEnv* env, jstring string);
  static LocalRef<jstring> newString(JNIEnv* env, const std::string& utf8);

  // Forgets the VM and the captured loader (for processes that shut their VM down).
  static void reset();
};

}  // namespace engine
