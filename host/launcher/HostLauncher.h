#pragma once

#include <string>
#include <vector>

namespace host {

// Starts an embedded JVM with the Java host classes and has Java load the game library with
// System.load, as an Android host does: the library's JNI_OnLoad runs and its natives resolve.
// libjvm is opened at run time, so a machine without a JDK gets a clean failure (and the game
// runs without a host) instead of a player that cannot start.
//
// A process holds at most one JVM, for its whole life: start() succeeds once per process.
class HostLauncher {
 public:
  struct Options {
    std::string jarPath;                  // the host classes (vellamoor-host.jar)
    std::string gameLibraryPath;          // absolute path of libvellamoor.so
    std::string backend = "desktop";      // -Dvellamoor.host: "desktop" or "test"
    std::string libjvmPath;               // empty: $JAVA_HOME's libjvm, else the JDK found at build
    std::vector<std::string> jvmOptions;  // more JVM options, e.g. "-Xcheck:jni"
  };

  // Creates the JVM and loads the game library. False, with the reason in *error, when there is
  // no JVM, a file is missing, or Java refuses the library.
  static bool start(const Options& options, std::string* error = nullptr);

  // True once start() succeeded in this process.
  static bool isRunning();

  // The libjvm start() opens when Options::libjvmPath is empty ("" when none is known).
  static std::string defaultLibjvmPath();
};

}  // namespace host
