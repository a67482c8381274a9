/*
 * Runs the game under test and writes down what it does. One JVM serves the whole process; each
 * test empties the Java host's record, then hooks observers into the host calls, analytics,
 * settings and audio, which all append to one list in the order things happen. The boot helpers
 * drive the entry through its launch, and the remaining helpers filter that list or look at the
 * running scene. Without a JVM a test is skipped before its observers are installed.
 */
#include "GameTest.h"

#include <dlfcn.h>
#include <jni.h>

#include <string>

#include "AppDelegate.h"
#include "GameState.h"
#include "GoogleAnalytics.h"
#include "demoClass.h"
#include "jni/JniHelper.h"
#include "platform/SettingsStore.h"

namespace gametest {

namespace {

// Starts the process's one JVM with the host classes and the recording backend. The game's
// library is not loaded into it: this process links the game itself, and only calls Java.
JavaVM* startJvm() {
  void* libjvm = dlopen(VELLAMOOR_TEST_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
  if (!libjvm) return nullptr;
  using CreateVm = jint (*)(JavaVM**, void**, void*);
  auto create = reinterpret_cast<CreateVm>(dlsym(libjvm, "JNI_CreateJavaVM"));
  if (!create) return nullptr;
  std::string classPath = std::string("-Djava.class.path=") + VELLAMOOR_TEST_HOST_JAR;
  std::string backend = "-Dvellamoor.host=test";
  JavaVMOption options[3] = {};
  // The options only point into these two strings, so both must stay alive and unchanged until the
  // JVM is created.
  options[0].optionString = classPath.data();
  options[1].optionString = backend.data();
  options[2].optionString = const_cast<char*>("-Xrs");
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 3;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
  return vm;
}

JavaVM* processJvm() {
  // The static runs its initialiser once, so a failed start is remembered as null and not tried
  // again by later tests.
  static JavaVM* vm = [] {
    JavaVM* started = startJvm();
    if (started) engine::JniHelper::setJavaVM(started);
    return started;
  }();
  return vm;
}

// Empties the test host's record (calls of an earlier test).
void drainRecordingHost() {
  const engine::JniMethodInfo info = engine::JniHelper::getStaticMethodInfo(
      "org/vellamoor/host/RecordingHost", "drain", "()[Ljava/lang/String;");
  if (!info) return;
  jobject result = info.env->CallStaticObjectMethod(info.classID.get(), info.methodID);
  engine::JniHelper::clearException(info.env);
  // The test's thread never returns to Java, which would free local references, so they would pile
  // up from test to test.
  if (result) info.env->DeleteLocalRef(result);
}

std::string joined(const std::string& head, const std::string& argument) {
  return argument.empty() ? head : head + " " + argument;
}

}  // namespace

GameTest::GameTest() = default;

GameTest::GameTest(engine::testing::EngineTestOptions options) : EngineTest(std::move(options)) {}

GameTest::~GameTest() {
  // TearDown has normally shut the entry down already, so shutdown() has to bear a second call.
  entry_.shutdown();
  removeObservers();
  resetGameState();
}

bool GameTest::hostAvailable() { return processJvm() != nullptr; }

void GameTest::SetUp() {
  resetGameState();
  if (!hostAvailable()) GTEST_SKIP() << "no JVM for the test host";
  drainRecordingHost();
  installObservers();
}

void GameTest::TearDown() {
  entry_.shutdown();
  EngineTest::TearDown();
}

void GameTest::installObservers() {
  demoClass::setObserver([this](const std::string& method, const std::string& argument) {
    events_.push_back(joined("host " + method, argument));
  });
  GoogleAnalytics::setObserver([this](const std::string& method, const std::string& argument) {
    events_.push_back(joined("analytics " + method, argument));
  });
  context().settings().setWriteObserver([this](const std::string& key, const std::string& value) {
    events_.push_back("settings " + key + " " + value);
  });
  audio().setEventObserver(
      [this](const engine::AudioEvent& event) { events_.push_back(event.toString()); });
}

void GameTest::removeObservers() {
  // These hooks are static and outlive the test; left in place they would call into a destroyed
  // fixture.
  demoClass::setObserver(nullptr);
  GoogleAnalytics::setObserver(nullptr);
}

bool GameTest::boot(const std::string& language, engine::Size pixels) {
  // Set before init(), because the launch happens inside it.
  entry_.setDeviceLanguage(language);
  return entry_.init(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
}

void GameTest::bootToMainScreen(const std::string& language) {
  ASSERT_TRUE(boot(language));
  advance(1.5);
  // One more frame after the splash's 1.5 s lets the scene change take effect. A failed ASSERT
  // here leaves only this helper, so the caller's test goes on.
  frames(1);
  ASSERT_EQ(runningLayerName(), "mainscreen");
}

std::vector<std::string> GameTest::eventsOf(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& event : events_) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (event.rfind(prefix, 0) == 0) out.push_back(event);
  }
  return out;
}

std::string GameTest::runningLayerName() {
  engine::Scene* scene = runningScene();
  if (!scene || scene->getChildren().empty()) return {};
  return scene->getChildren().front()->className();
}

engine::Vec2 GameTest::centreOf(const engine::Node* node) const {
  const engine::Rect box = node->boundingBox();
  return {box.midX(), box.midY()};
}

void GameTest::tapNode(const engine::Node* node) { tap(centreOf(node)); }

}  // namespace gametest
