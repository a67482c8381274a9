package org.vellamoor.host;

/** An analytics class without sendScreen (test jar). */
public final class HostAnalytics {
  private HostAnalytics() {}

  public static void setTrackerWithTrackingId(String trackingId) {
    Host.call("HostAnalytics", "setTrackerWithTrackingId", trackingId);
  }
}
