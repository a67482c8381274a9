// demoClass against the real JVM and the recording host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HostTestSupport.h"
#include "demoClass.h"

namespace {

using hosttest::drainHostCalls;

struct HostCallCase {
  const char* operation;
  std::function<void()> call;
  const char* expected;  // what the Java side recorded
};

// Built on first use and shared by the tests that walk the table. Each row pairs one call with the
// single entry it must leave in the host's record; both values of the bool arguments and a
// negative number are included.
const std::vector<HostCallCase>& cases() {
  static const std::vector<HostCallCase> table = {
      {"ZorPromotion_ShowMoreButton", [] { demoClass::ZorPromotion_ShowMoreButton(); },
       "VellamoorActivity.showMore"},
      {"ZorPromotion_HideMoreButton", [] { demoClass::ZorPromotion_HideMoreButton(); },
       "VellamoorActivity.hideMore"},
      {"ZorPromotion_ShowHomeScreenPopup(true)",
       [] { demoClass::ZorPromotion_ShowHomeScreenPopup(true); },
       "VellamoorActivity.mainScreenTrue"},
      {"ZorPromotion_ShowHomeScreenPopup(false)",
       [] { demoClass::ZorPromotion_ShowHomeScreenPopup(false); },
       "VellamoorActivity.mainScreenFalse"},
      {"My_LanguageCodeIs(10)", [] { demoClass::My_LanguageCodeIs(10); },
       "VellamoorActivity.call_multilang 10"},
      {"My_LanguageCodeIs(-3)", [] { demoClass::My_LanguageCodeIs(-3); },
       "VellamoorActivity.call_multilang -3"},
      {"ShowFullScreenAd", [] { demoClass::ShowFullScreenAd(); },
       "EngineActivity.showInterstitialAd"},
      {"ClearCache", [] { demoClass::ClearCache(); }, "HostBridge.ClearCache"},
      {"setMultiTouchOn(true)", [] { demoClass::setMultiTouchOn(true); },
       "EngineGLSurfaceView.multitouchon"},
      {"setMultiTouchOn(false)", [] { demoClass::setMultiTouchOn(false); },
       "EngineGLSurfaceView.multitouchoff"},
      {"ExitGame", [] { demoClass::ExitGame(); }, "VellamoorActivity.getInstance"},
  };
  return table;
}

class DemoClassTest : public testing::Test {
 protected:
  // The record outlives a fixture, so entries left by an earlier test are dropped before this one
  // starts to compare.
  void SetUp() override { drainHostCalls(); }
  // An observer may hold references to a test's locals, so it must be gone before another test
  // makes calls.
  void TearDown() override { demoClass::setObserver(nullptr); }
};

TEST_F(DemoClassTest, EachOperationReachesItsJavaMethodWithItsArgument) {
  for (const HostCallCase& c : cases()) {
    SCOPED_TRACE(c.operation);
    c.call();
    // Draining after every call leaves the record empty for the next row, so a missing or surplus
    // entry is reported under the operation named in the trace.
    EXPECT_EQ(drainHostCalls(), std::vector<std::string>{c.expected});
    EXPECT_FALSE(hosttest::javaExceptionPending());
  }
}

// A method without an argument is seen with an empty string, and the number 10 is seen as the text
// "10". Comparing the whole list also checks the order and that each call is reported once.
TEST_F(DemoClassTest, ObserverSeesMethodAndArgumentOfCallsThatReachedJava) {
  std::vector<std::pair<std::string, std::string>> seen;
  demoClass::setObserver([&](const std::string& method, const std::string& argument) {
    seen.emplace_back(method, argument);
  });
  demoClass::ZorPromotion_ShowMoreButton();
  demoClass::My_LanguageCodeIs(10);
  const std::vector<std::pair<std::string, std::string>> expected = {{"showMore", ""},
                                                                     {"call_multilang", "10"}};
  EXPECT_EQ(seen, expected);
}

// A new std::thread is not attached to the JVM, and JNI calls need an attached thread, so this
// passes only if the call attaches it on its own. The join makes sure that the call is over before
// the record is read.
TEST_F(DemoClassTest, CallsFromAThreadJavaNeverSawReachTheHost) {
  std::thread([] { demoClass::ClearCache(); }).join();
  EXPECT_EQ(drainHostCalls(), std::vector<std::string>{"HostBridge.ClearCache"});
}

TEST_F(DemoClassTest, RepeatedCallsLeaveNoJniWarnings) {
  // -Xcheck:jni reports leaked local references and unchecked exceptions on stdout.
  testing::internal::CaptureStdout();
  // 200 rounds over the 11 rows make 2200 calls, so a local reference leaked by each call would
  // pile up far enough to be reported.
  for (int i = 0; i < 200; ++i) {
    for (const HostCallCase& c : cases()) c.call();
  }
  // Ends the capture before the checks, so that their own failure messages reach the real stdout.
  const std::string warnings = testing::internal::GetCapturedStdout();
  EXPECT_EQ(warnings.find("WARNING"), std::string::npos) << warnings;
  EXPECT_EQ(drainHostCalls().size(), 200 * cases().size());
}

}  // namespace
