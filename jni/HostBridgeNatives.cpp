// JNI natives of the host bridge class (org.vellamoor.host.HostBridge) and the drawing view's
// multi-touch switch. Each one forwards to HostCallbacks; no C++ exception may reach the JVM.
#include <jni.h>

#include <exception>

#include "HostCallbacks.h"
#include "core/Log.h"
#include "jni/JniHelper.h"

namespace {

// Runs the body and logs whatever it throws, with the text for a std::exception and just the name
// otherwise. The exception stops here and the native returns normally, so Java sees no sign of the
// failure.
template <class F>
void guarded(const char* name, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    engine::log("host callback %s failed: %s", name, e.what());
  } catch (...) {
    engine::log("host callback %s failed", name);
  }
}

}  // namespace

extern "C" {

// The JVM finds these functions by their exported names, built from package, class and method.
// Renaming either side alone breaks the link.
JNIEXPORT void JNICALL Java_org_vellamoor_host_HostBridge_isAdColonyAdAvailable(JNIEnv*, jclass) {
  guarded("isAdColonyAdAvailable", [] { HostCallbacks::adColonyAdAvailable(); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_host_HostBridge_AdColonyVideoShown(JNIEnv*, jclass) {
  guarded("AdColonyVideoShown", [] { HostCallbacks::adColonyVideoShown(); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_host_HostBridge_saveShareCallback(JNIEnv*, jclass) {
  guarded("saveShareCallback", [] { HostCallbacks::saveShareDone(); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_host_HostBridge_ScaleMyView(JNIEnv* env, jclass,
                                                                      jstring percentage) {
  // The string conversion sits inside the guarded body, so an exception from it is caught as well.
  guarded("ScaleMyView",
          [&] { HostCallbacks::scaleMyView(engine::JniHelper::jstringToString(env, percentage)); });
}

JNIEXPORT void JNICALL Java_org_vellamoor_engine_EngineGLSurfaceView_nativeSetMultiTouchEnabled(
    JNIEnv*, jclass, jboolean enabled) {
  // Only JNI_TRUE counts as enabled.
  guarded("nativeSetMultiTouchEnabled",
          [&] { HostCallbacks::setMultiTouchEnabled(enabled == JNI_TRUE); });
}

}  // extern "C"
