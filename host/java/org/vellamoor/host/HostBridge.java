package org.vellamoor.host;

/**
 * The host bridge: static methods the game calls, and the game's native callbacks. The host
 * calls the natives on the rendering thread.
 */
public final class HostBridge {
  private HostBridge() {}

  public static void ClearCache() {
    Host.call("HostBridge", "ClearCache", null);
  }

  /** A rewarded video is available (the game shows a message box and stores the flag). */
  public static native void isAdColonyAdAvailable();

  /** The rewarded video was shown. */
  public static native void AdColonyVideoShown();

  /** Sharing finished. */
  public static native void saveShareCallback();

  /** Shrink the game's view vertically; a decimal percentage minus one (e.g. "90"). */
  public static native void ScaleMyView(String percentage);
}
