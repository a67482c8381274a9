/*
 * Brings up the Java host and then polls it for a wish to leave the game. start() gathers the jar
 * and library paths for HostLauncher, and exitRequested() answers false until that has succeeded.
 * The first poll looks up the Java class and its getter, which later polls reuse.
 */
#include "EmbeddedHost.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "DesktopPaths.h"
#include "GameEntry.h"
#include "HostLauncher.h"
#include "jni/JniHelper.h"

#ifndef VELLAMOOR_BUILD_HOST_JAR
#define VELLAMOOR_BUILD_HOST_JAR ""
#endif

namespace desktop {

namespace fs = std::filesystem;

namespace {

bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

EmbeddedHost::~EmbeddedHost() {
  if (!hostClass_) return;
  if (JNIEnv* env = engine::JniHelper::getEnv()) env->DeleteGlobalRef(hostClass_);
}

std::string EmbeddedHost::jarPath() {
  if (const char* env = std::getenv("VELLAMOOR_HOST_JAR"); env && *env) return env;
  const std::string here = DesktopPaths::executableDirectory();
  if (!here.empty()) {
    const std::string beside = (fs::path(here) / kJarName).string();
    if (isFile(beside)) return beside;
  }
  return VELLAMOOR_BUILD_HOST_JAR;
}

std::string EmbeddedHost::gameLibraryPath() {
  // Any function of the game library tells where the dynamic linker found it.
  Dl_info info{};
  const auto* inGame = reinterpret_cast<const void*>(&vellamoor::GameEntry::process);
  // dladdr returns 0 on failure, unlike most C calls.
  if (dladdr(inGame, &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  // The linker may report a relative path or a symbolic link, so it is resolved to an absolute
  // one.
  const fs::path path = fs::canonical(info.dli_fname, ec);
  return ec ? std::string() : path.string();
}

bool EmbeddedHost::start(std::string* reason) {
  if (running_) return true;
  host::HostLauncher::Options options;
  options.jarPath = jarPath();
  options.gameLibraryPath = gameLibraryPath();
  options.backend = "desktop";
  std::string error;
  if (!host::HostLauncher::start(options, &error)) {
    if (reason) *reason = error;
    return false;
  }
  running_ = true;
  return true;
}

bool EmbeddedHost::findExitGetter(JNIEnv* env) {
  if (exitGetter_) return true;
  if (lookupFailed_) return false;
  // One try only: a host without the getter is not asked again every frame.
  lookupFailed_ = true;
  engine::LocalRef<jclass> found = engine::JniHelper::findClass(env, kDesktopHostClass);
  if (!found) return false;
  const jmethodID getter = env->GetStaticMethodID(found.get(), "isExitRequested", "()Z");
  if (!getter) {
    // A failed lookup leaves a Java exception pending, which must be cleared before further JNI
    // calls.
    engine::JniHelper::clearException(env);
    return false;
  }
  // The local reference ends with this function; the global one keeps the class loaded and so the
  // method id valid.
  hostClass_ = static_cast<jclass>(env->NewGlobalRef(found.get()));
  // NewGlobalRef can return null, so the getter is kept only together with its class.
  exitGetter_ = hostClass_ ? getter : nullptr;
  lookupFailed_ = exitGetter_ == nullptr;
  return exitGetter_ != nullptr;
}

bool EmbeddedHost::exitRequested() {
  if (!running_) return false;
  JNIEnv* env = engine::JniHelper::getEnv();
  if (!env || !findExitGetter(env)) return false;
  const jboolean requested = env->CallStaticBooleanMethod(hostClass_, exitGetter_);
  // After an exception the returned value means nothing, so it counts as no request.
  if (engine::JniHelper::clearException(env)) return false;
  return requested == JNI_TRUE;
}

}  // namespace desktop
