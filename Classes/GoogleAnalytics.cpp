/*
 * Forwards analytics calls to static Java methods that take one string and return nothing, through
 * one helper that looks the method up at each call and then informs an optional observer.
 */
#include "GoogleAnalytics.h"

#include "core/Log.h"
#include "jni/JniHelper.h"

namespace {

GoogleAnalytics::Observer& observer() {
  static GoogleAnalytics::Observer hook;
  return hook;
}

void callAnalytics(const char* method, const std::string& argument) {
  using engine::JniHelper;
  const engine::JniMethodInfo info = JniHelper::getStaticMethodInfo(
      GoogleAnalytics::kAnalyticsClass, method, "(Ljava/lang/String;)V");
  if (!info) {
    engine::logTagged(GoogleAnalytics::kLogTag, "Failed to find static method of %s", method);
    return;
  }
  JniHelper::callStaticVoidMethod(info, argument);
  // An empty std::function tests false, so this step is skipped when no observer is set.
  if (observer()) observer()(method, argument);
}

}  // namespace

void GoogleAnalytics::setObserver(Observer hook) { observer() = std::move(hook); }

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
  callAnalytics("setTrackerWithTrackingId", trackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
  engine::logTagged(kLogTag, "called");
  callAnalytics("sendScreen", screenName);
}
