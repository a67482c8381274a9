#pragma once

#include <jni.h>

#include <string>

namespace desktop {

// The desktop's Java host: an embedded JVM running the desktop host classes, which loads the
// game library the way a device host does (its JNI_OnLoad hands the VM to the game). Without a
// JDK start() fails and the game runs on with every host call skipped.
class EmbeddedHost {
 public:
  static constexpr const char* kJarName = "vellamoor-host.jar";
  static constexpr const char* kDesktopHostClass = "org/vellamoor/host/DesktopHost";

  EmbeddedHost() = default;
  ~EmbeddedHost();
  EmbeddedHost(const EmbeddedHost&) = delete;
  EmbeddedHost& operator=(const EmbeddedHost&) = delete;

  // Starts the JVM with the desktop host classes and loads the game library into it. False,
  // with the reason, when there is no JVM or a file is missing (a process has one JVM: only the
  // first start can succeed).
  bool start(std::string* reason);
  bool running() const { return running_; }

  // True once the desktop host has decided to leave the game; false without a host.
  bool exitRequested();

  // The host classes: $VELLAMOOR_HOST_JAR, else the jar next to the program, else the build's.
  static std::string jarPath();
  // Absolute path of the loaded libvellamoor.so ("" when it cannot be told).
  static std::string gameLibraryPath();

 private:
  bool findExitGetter(JNIEnv* env);

  bool running_ = false;
  jclass hostClass_ = nullptr;  // global reference
  jmethodID exitGetter_ = nullptr;
  bool lookupFailed_ = false;
};

}  // namespace desktop
