#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hosttest {

// Starts the process's one JVM with the given host jar and backend ("test" or "desktop"), and
// loads the game library into it, before the first test.
class JvmEnvironment : public testing::Environment {
 public:
  JvmEnvironment(std::string jarPath, std::string backend)
      : jarPath_(std::move(jarPath)), backend_(std::move(backend)) {}
  void SetUp() override;

 private:
  std::string jarPath_;
  std::string backend_;
};

// Host calls recorded by the test host since the last drain ("Class.method argument").
std::vector<std::string> drainHostCalls();

// Calls a host callback from Java code (HostDriver.fire); false when Java could not.
bool fireFromJava(const std::string& name, const std::string& argument = {});

// Static getters of the desktop host ("()Z" and "()[Ljava/lang/String;" methods of DesktopHost).
bool desktopHostFlag(const char* getter);
std::vector<std::string> desktopHostStrings(const char* getter);

// True when the calling thread has a Java exception pending.
bool javaExceptionPending();

}  // namespace hosttest
