// JNI natives of the engine's renderer class (org.vellamoor.engine.EngineRenderer). Each one
// forwards to the library's process game; no C++ exception may reach the JVM.
#include <jni.h>

#include <chrono>
#include <exception>
#include <vector>

#include "GameEntry.h"
#include "core/Log.h"
#include "jni/JniHelper.h"

namespace {

using Clock = std::chrono::steady_clock;

// A frame after a long stall (debugger, a slow host) must not leap the game ahead.
constexpr float kLongestFrame = 0.25f;

// Runs body at once and turns whatever C++ exception leaves it into a log line, so the native
// returns normally. Since body has finished when guarded returns, the natives' lambdas can capture
// their parameters by reference. A failed call is not repeated, and the Java side gets no sign of
// it.
template <class F>
void guarded(const char* name, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    engine::log("renderer entry %s failed: %s", name, e.what());
  } catch (...) {
    engine::log("renderer entry %s failed", name);
  }
}

// Seconds since the previous frame; the first frame (and the one after a resume) is 1/60 s.
struct FrameClock {
  // False means last holds no usable time yet; tick sets it and nativeOnResume clears it.
  bool started = false;
  Clock::time_point last;

  // Gaps of 0.016 s and 3 s give 0.016 and 0.25. Because last takes the real time and not the
  // clamped one, the cut-off 2.75 s is dropped rather than spread over later frames.
  float tick() {
    const Clock::time_point now = Clock::now();
    float seconds = 1.0f / 60.0f;
    if (started) seconds = std::chrono::duration<float>(now - last).count();
    started = true;
    last = now;
    if (seconds < 0.0f) seconds = 0.0f;
    return seconds > kLongestFrame ? kLongestFrame : seconds;
  }
};

// One clock shared by nativeRender and nativeOnResume, built on first use. Its fields have no
// lock, so those two natives must not run at the same time.
FrameClock& frameClock() {
  static FrameClock clock;
  return clock;
}

// The fingers of a move or cancel; arrays of different lengths give the shortest.
void readFingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
                 std::vector<int>* outIds, std::vector<engine::Vec2>* outPoints) {
  // A null array leaves both outputs empty, which the callers take as nothing to send.
  if (!ids || !xs || !ys) return;
  jsize n = env->GetArrayLength(ids);
  n = std::min(n, env->GetArrayLength(xs));
  // With n no larger than the shortest array, none of the region copies below can go out of bounds
  // and leave a Java exception pending.
  n = std::min(n, env->GetArrayLength(ys));
  if (n <= 0) return;
  std::vector<jint> idValues(n);
  std::vector<jfloat> xValues(n), yValues(n);
  env->GetIntArrayRegion(ids, 0, n, idValues.data());
  env->GetFloatArrayRegion(xs, 0, n, xValues.data());
  env->GetFloatArrayRegion(ys, 0, n, yValues.data());
  for (jsize i = 0; i < n; ++i) {
    // Both vectors grow together, so index i means the same finger in each.
    outIds->push_back(idValues[i]);
    outPoints->push_back({xValues[i], yValues[i]});
  }
}

// Called inside the guarded bodies, not ahead of them, so an exception thrown while getting the
// game is caught as well.
vellamoor::GameEntry& game() { return vellamoor::GameEntry::process(); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeSetDeviceLanguage(
    JNIEnv* env, jclass, jstring code) {
  // The string conversion sits inside the body so that its exceptions are caught too.
  guarded("nativeSetDeviceLanguage",
          [&] { game().setDeviceLanguage(engine::JniHelper::jstringToString(env, code)); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeInit(JNIEnv*, jclass,
                                                                           jint width,
                                                                           jint height) {
  guarded("nativeInit", [&] { game().init(width, height); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
  // Drawing into the GL surface belongs to the Android renderer; here the frame is one step.
  guarded("nativeRender", [] { game().drawFrame(frameClock().tick()); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                   jint id,
                                                                                   jfloat x,
                                                                                   jfloat y) {
  guarded("nativeTouchesBegin", [&] { game().touchesBegin(id, x, y); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                                 jint id, jfloat x,
                                                                                 jfloat y) {
  guarded("nativeTouchesEnd", [&] { game().touchesEnd(id, x, y); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeTouchesMove(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  guarded("nativeTouchesMove", [&] {
    std::vector<int> fingerIds;
    std::vector<engine::Vec2> points;
    readFingers(env, ids, xs, ys, &fingerIds, &points);
    // Null or zero-length arrays end here without an event reaching the game.
    if (!fingerIds.empty()) game().touchesMove(fingerIds, points);
  });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeTouchesCancel(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
  guarded("nativeTouchesCancel", [&] {
    std::vector<int> fingerIds;
    std::vector<engine::Vec2> points;
    readFingers(env, ids, xs, ys, &fingerIds, &points);
    if (!fingerIds.empty()) game().touchesCancel(fingerIds, points);
  });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeBackKey(JNIEnv*, jclass) {
  guarded("nativeBackKey", [] { game().backKey(); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
  guarded("nativeOnPause", [] { game().pause(); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
  guarded("nativeOnResume", [] {
    // Without this the first frame after a pause would measure the whole pause and step 0.25 s
    // instead of 1/60 s. It comes before resume so that the clock is reset even if resume throws.
    frameClock().started = false;
    game().resume();
  });
}

}  // extern "C"
