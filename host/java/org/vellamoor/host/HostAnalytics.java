package org.vellamoor.host;

/** Forwards the game's screen reports to the analytics service (here: to the backend). */
public final class HostAnalytics {
  private HostAnalytics() {}

  public static void setTrackerWithTrackingId(String trackingId) {
    Host.call("HostAnalytics", "setTrackerWithTrackingId", trackingId);
  }

  public static void sendScreen(String screenName) {
    Host.call("HostAnalytics", "sendScreen", screenName);
  }
}
