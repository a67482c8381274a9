/*
 * Sends the game's requests to Java through one table-driven JNI helper, and applies the
 * banner-dependent scale to the running scene. The public wrappers pick a HostMethod row and hand
 * it to callHost, which resolves the static method, invokes it the way the row's CallKind says and
 * then tells the observer. The scaling function stands apart: it makes no JNI call and works from
 * ScalePixels, the running scene and the settings store.
 */
#include "demoClass.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "GameState.h"
#include "SettingsKeys.h"
#include "actions/ScaleTo.h"
#include "core/Log.h"
#include "jni/JniHelper.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"

namespace {

// "()L<host activity>;": takes nothing, returns the host activity.
constexpr char kReturnsHostActivity[] = "()Lorg/vellamoor/host/VellamoorActivity;";
constexpr std::string_view kReturns(kReturnsHostActivity);
// The signature repeats the path held in kHostActivityClass, so this check stops the build when
// only one of them is edited. The path is what remains after the leading "()L" (3 characters) and
// the closing ';' (1), hence size minus 4.
static_assert(kReturns.substr(0, 3) == "()L" && kReturns.back() == ';' &&
                  kReturns.substr(3, kReturns.size() - 4) == demoClass::kHostActivityClass,
              "the return type must be the host activity class");

// Has to agree with the row's signature, because callHost chooses the JNI call from this value and
// does not parse the signature.
enum class CallKind { ReturnsObject, Void, VoidWithString };

struct HostMethod {
  const char* classPath;
  const char* name;
  const char* signature;
  CallKind kind;
};

constexpr HostMethod kShowMore{demoClass::kHostActivityClass, "showMore", kReturnsHostActivity,
                               CallKind::ReturnsObject};
constexpr HostMethod kHideMore{demoClass::kHostActivityClass, "hideMore", kReturnsHostActivity,
                               CallKind::ReturnsObject};
constexpr HostMethod kMainScreenTrue{demoClass::kHostActivityClass, "mainScreenTrue",
                                     kReturnsHostActivity, CallKind::ReturnsObject};
constexpr HostMethod kMainScreenFalse{demoClass::kHostActivityClass, "mainScreenFalse",
                                      kReturnsHostActivity, CallKind::ReturnsObject};
constexpr HostMethod kGetInstance{demoClass::kHostActivityClass, "getInstance",
                                  kReturnsHostActivity, CallKind::ReturnsObject};
constexpr HostMethod kCallMultilang{demoClass::kHostActivityClass, "call_multilang",
                                    "(Ljava/lang/String;)V", CallKind::VoidWithString};
constexpr HostMethod kShowInterstitialAd{demoClass::kEngineActivityClass, "showInterstitialAd",
                                         "()V", CallKind::Void};
constexpr HostMethod kClearCache{demoClass::kHostBridgeClass, "ClearCache", "()V", CallKind::Void};
constexpr HostMethod kMultitouchOn{demoClass::kEngineViewClass, "multitouchon", "()V",
                                   CallKind::Void};
constexpr HostMethod kMultitouchOff{demoClass::kEngineViewClass, "multitouchoff", "()V",
                                    CallKind::Void};

// A function-local static is built on first use, so the hook exists even for a call made during
// static initialisation elsewhere.
demoClass::Observer& observer() {
  static demoClass::Observer hook;
  return hook;
}

void callHost(const HostMethod& method, const std::string& argument = {}) {
  using engine::JniHelper;
  const engine::JniMethodInfo info =
      JniHelper::getStaticMethodInfo(method.classPath, method.name, method.signature);
  if (!info) return;
  switch (method.kind) {
    case CallKind::ReturnsObject:
      JniHelper::callStaticObjectMethod(info);
      break;
    case CallKind::Void:
      JniHelper::callStaticVoidMethod(info);
      break;
    case CallKind::VoidWithString:
      JniHelper::callStaticVoidMethod(info, argument);
      break;
  }
  if (observer()) observer()(method.name, argument);
}

}  // namespace

void demoClass::setObserver(Observer hook) { observer() = std::move(hook); }

void demoClass::ZorPromotion_ShowMoreButton() { callHost(kShowMore); }

void demoClass::ZorPromotion_HideMoreButton() { callHost(kHideMore); }

void demoClass::ZorPromotion_ShowHomeScreenPopup(bool show) {
  callHost(show ? kMainScreenTrue : kMainScreenFalse);
}

void demoClass::My_LanguageCodeIs(int id) {
  // The longest 32-bit int, -2147483648, takes 11 characters plus the terminator, so 16 bytes are
  // enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", id);
  callHost(kCallMultilang, text);
}

void demoClass::ShowFullScreenAd() { callHost(kShowInterstitialAd); }

void demoClass::ClearCache() { callHost(kClearCache); }

void demoClass::setMultiTouchOn(bool on) { callHost(on ? kMultitouchOn : kMultitouchOff); }

void demoClass::ExitGame() { callHost(kGetInstance); }

void demoClass::ScaleMyView_Global() {
  engine::EngineContext* context = engine::EngineContext::current();
  engine::Scene* scene = context ? context->director().getRunningScene() : nullptr;
  if (!scene) return;
  engine::SettingsStore& settings = context->settings();
  // With ScalePixels at 90 this is 0.9, and both branches then arrive at 0.91; for values of zero
  // or more they differ only in the anchor.
  const float fraction = ScalePixels / 100.0f;
  float scaleY = 0.0f;
  if (settings.getBoolForKey(SettingsKeys::kAdGravityBottom)) {
    // Banner at the bottom: keep the top edge in place.
    scene->setAnchorPoint({0.5f, 1.0f});
    scaleY = static_cast<float>(static_cast<double>(fraction) + 0.01);
  } else {
    // The bottom edge is the fixed one here, so the scene shrinks away from the top.
    scene->setAnchorPoint({0.5f, 0.0f});
    scaleY = static_cast<float>(std::fabs(-static_cast<double>(fraction) - 0.01));
  }
  if (scaleY == scene->getScaleX()) return;
  scene->runAction(engine::ScaleTo::create(0.5f, 1.0f, scaleY).get());
  // The target is stored as soon as the action starts, not when its half second is over, so
  // readers of the key see the final scale at once.
  settings.setFloatForKey(SettingsKeys::kScaleRatio, scaleY);
  settings.flush();
  engine::log("Scale_Ratio %f", settings.getFloatForKey(SettingsKeys::kScaleRatio));
}
