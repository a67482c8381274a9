#pragma once

#include <functional>
#include <string>

// Screen reporting through the host's analytics class. Failed lookups log one line under the tag
// "GoogleAnalyticsJni" and skip the call.
class GoogleAnalytics {
 public:
  static constexpr const char* kAnalyticsClass = "org/vellamoor/host/HostAnalytics";
  static constexpr const char* kLogTag = "GoogleAnalyticsJni";

  // Called after every call that reached Java, with the method name and its argument.
  using Observer = std::function<void(const std::string& method, const std::string& argument)>;
  static void setObserver(Observer observer);

  // Sets the tracker once at launch (the identifier comes from Config).
  static void setTrackerWithTrackingId(const std::string& trackingId);
  // Reports the screen the player is on.
  static void sendScreen(const std::string& screenName);
};
