// Entry point the host calls when it loads the game library.
#include <jni.h>

#include "demoClass.h"
#include "jni/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::JniHelper::setJavaVM(vm);
  // The host's class loader is the one in effect only now; keep it for lookups from any thread.
  engine::JniHelper::captureClassLoader(demoClass::kHostBridgeClass);
  return JNI_VERSION_1_4;
}
