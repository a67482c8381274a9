package org.vellamoor.host;

/**
 * Fires the host's callbacks into the game from Java, as the Android host does when its ad
 * network or share sheet reports back. Used by the tests and by the desktop player's debug keys.
 */
public final class HostDriver {
  private HostDriver() {}

  /**
   * Calls the native callback {@code name} ("isAdColonyAdAvailable", "AdColonyVideoShown",
   * "saveShareCallback", "ScaleMyView" with {@code argument}). False for an unknown name or when
   * the game library lacks the native.
   */
  public static boolean fire(String name, String argument) {
    try {
      switch (name) {
        case "isAdColonyAdAvailable":
          HostBridge.isAdColonyAdAvailable();
          return true;
        case "AdColonyVideoShown":
          HostBridge.AdColonyVideoShown();
          return true;
        case "saveShareCallback":
          HostBridge.saveShareCallback();
          return true;
        case "ScaleMyView":
          HostBridge.ScaleMyView(argument);
          return true;
        default:
          return false;
      }
    } catch (UnsatisfiedLinkError e) {
      System.err.println("[host] the game library lacks " + name + ": " + e.getMessage());
      return false;
    }
  }
}
