/*
 * Brings up a JVM inside this process and has a Java class load the game library. The start checks
 * the files first, opens libjvm with dlopen, looks up two entry points by name, creates the JVM
 * and then calls the static Java method loadGame. Failures are reported as false plus an optional
 * text, with pending Java exceptions turned into that text. A single process-wide flag records
 * that a JVM was created here, and it is never reset.
 */
#include "HostLauncher.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>

#ifndef VELLAMOOR_DEFAULT_LIBJVM
#define VELLAMOOR_DEFAULT_LIBJVM ""
#endif

namespace host {

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

constexpr const char* kLoaderClass = "org/vellamoor/host/VellamoorActivity";

// Plain, unsynchronised flag: calls to start must not overlap.
bool running = false;

// Returns false so that a caller can store the reason and leave in one statement. A null error
// pointer simply drops the text.
bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// The error_code overload makes an unreadable or missing path count as "not a file" instead of
// throwing.
bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The pending Java exception as text (and cleared).
std::string takeException(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  if (!thrown) return "no exception";
  // Cleared before the lookups below, since JNI forbids most calls while an exception is pending.
  // The local reference in thrown keeps the object usable.
  env->ExceptionClear();
  std::string text = "a Java exception";
  jclass throwable = env->FindClass("java/lang/Throwable");
  jmethodID toString =
      throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString) {
    auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (message && !env->ExceptionCheck()) {
      const char* chars = env->GetStringUTFChars(message, nullptr);
      if (chars) {
        text = chars;
        env->ReleaseStringUTFChars(message, chars);
      }
    }
    if (message) env->DeleteLocalRef(message);
  }
  // The lookups or toString may have thrown in their turn; clearing again leaves the caller with
  // no pending exception, and text keeps its fallback.
  env->ExceptionClear();
  if (throwable) env->DeleteLocalRef(throwable);
  env->DeleteLocalRef(thrown);
  return text;
}

bool loadGame(JNIEnv* env, const std::string& libraryPath, std::string* error) {
  jclass loader = env->FindClass(kLoaderClass);
  if (!loader) return fail(error, "host classes not found: " + takeException(env));
  jmethodID loadGameMethod = env->GetStaticMethodID(loader, "loadGame", "(Ljava/lang/String;)V");
  if (!loadGameMethod) {
    env->DeleteLocalRef(loader);
    return fail(error, "host activity has no loadGame: " + takeException(env));
  }
  jstring path = env->NewStringUTF(libraryPath.c_str());
  env->CallStaticVoidMethod(loader, loadGameMethod, path);
  const bool loaded = !env->ExceptionCheck();
  const std::string reason = loaded ? "" : takeException(env);
  if (path) env->DeleteLocalRef(path);
  env->DeleteLocalRef(loader);
  return loaded || fail(error, "Java could not load " + libraryPath + ": " + reason);
}

}  // namespace

std::string HostLauncher::defaultLibjvmPath() {
  // With JAVA_HOME=/opt/jdk the candidate is /opt/jdk/lib/server/libjvm.so. An unset or empty
  // variable, or a candidate that is no regular file, falls through to the build-time path, which
  // may be empty.
  if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
    const std::string candidate = std::string(home) + "/lib/server/libjvm.so";
    if (isFile(candidate)) return candidate;
  }
  return VELLAMOOR_DEFAULT_LIBJVM;
}

bool HostLauncher::isRunning() { return running; }

bool HostLauncher::start(const Options& options, std::string* error) {
  if (running) return fail(error, "the JVM already runs in this process");
  if (!isFile(options.jarPath)) return fail(error, "host classes not found: " + options.jarPath);
  if (!std::filesystem::path(options.gameLibraryPath).is_absolute() ||
      !isFile(options.gameLibraryPath)) {
    return fail(error, "game library not found (absolute path needed): " + options.gameLibraryPath);
  }
  const std::string libjvm = options.libjvmPath.empty() ? defaultLibjvmPath() : options.libjvmPath;
  if (libjvm.empty()) return fail(error, "no JVM: this build found no JDK and JAVA_HOME is unset");

  void* jvmLibrary = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!jvmLibrary) {
    const char* reason = dlerror();
    return fail(error, "no JVM: " + (reason ? std::string(reason) : libjvm));
  }
  auto create = reinterpret_cast<CreateJavaVM>(dlsym(jvmLibrary, "JNI_CreateJavaVM"));
  auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(jvmLibrary, "JNI_GetCreatedJavaVMs"));
  if (!create || !created) return fail(error, libjvm + " is not a JVM library");

  // A zero-length buffer asks only for the number of JVMs, which also finds one created by other
  // code in the process.
  jsize existing = 0;
  if (created(nullptr, 0, &existing) == JNI_OK && existing > 0) {
    return fail(error, "another JVM already runs in this process");
  }

  std::vector<std::string> texts = {"-Djava.class.path=" + options.jarPath,
                                    "-Dvellamoor.host=" + options.backend};
  texts.insert(texts.end(), options.jvmOptions.begin(), options.jvmOptions.end());
  std::vector<JavaVMOption> jvmOptions(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The options point into the strings of texts, so texts must not grow or change from here
    // until the JVM has been created.
    jvmOptions[i].optionString = texts[i].data();
    jvmOptions[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  // With JNI_FALSE an unrecognised option, including one from the caller's list, makes the
  // creation fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK || !vm || !env) {
    return fail(error, "JNI_CreateJavaVM failed (" + std::to_string(status) + ")");
  }
  // Set before the library loads because the JVM exists from here on. If loadGame fails, start
  // returns false, yet isRunning gives true and another start is refused.
  running = true;
  return loadGame(env, options.gameLibraryPath, error);
}

}  // namespace host
