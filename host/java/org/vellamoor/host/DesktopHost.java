package org.vellamoor.host;

import java.util.ArrayList;
import java.util.List;
import org.vellamoor.engine.EngineGLSurfaceView;

/**
 * Desktop stand-in for the Android host: logs each call and keeps what an Android host would show
 * (more-games button, home-screen popup), the analytics it received, the language it was told and
 * whether the game asked to leave. The multi-touch switch goes back into the game's engine through
 * a native call. The player reads the state through the static getters.
 */
public final class DesktopHost implements HostBackend {
  private static boolean moreButtonShown;
  private static boolean homeScreenPopupShown;
  private static boolean multiTouchEnabled;
  private static boolean exitRequested;
  private static int interstitialsShown;
  private static String trackingId;
  private static String languageCode;
  private static final List<String> SCREENS = new ArrayList<>();

  @Override
  public void onCall(String className, String method, String argument) {
    handle(className, method, argument);
  }

  private static synchronized void handle(String className, String method, String argument) {
    System.err.println(
        "[host] " + className + "." + method + (argument == null ? "" : " \"" + argument + "\""));
    switch (method) {
      case "showMore":
        moreButtonShown = true;
        break;
      case "hideMore":
        moreButtonShown = false;
        break;
      case "mainScreenTrue":
        homeScreenPopupShown = true;
        break;
      case "mainScreenFalse":
        homeScreenPopupShown = false;
        break;
      case "getInstance":
        exitRequested = true;
        break;
      case "call_multilang":
        languageCode = argument;
        break;
      case "showInterstitialAd":
        ++interstitialsShown;
        break;
      case "multitouchon":
      case "multitouchoff":
        setMultiTouch("multitouchon".equals(method));
        break;
      case "setTrackerWithTrackingId":
        trackingId = argument;
        break;
      case "sendScreen":
        SCREENS.add(argument);
        break;
      default:
        break;
    }
  }

  private static void setMultiTouch(boolean enabled) {
    multiTouchEnabled = enabled;
    try {
      EngineGLSurfaceView.nativeSetMultiTouchEnabled(enabled);
    } catch (UnsatisfiedLinkError e) {
      System.err.println("[host] the game library has no multi-touch switch: " + e.getMessage());
    }
  }

  public static synchronized boolean isMoreButtonShown() {
    return moreButtonShown;
  }

  public static synchronized boolean isHomeScreenPopupShown() {
    return homeScreenPopupShown;
  }

  public static synchronized boolean isMultiTouchEnabled() {
    return multiTouchEnabled;
  }

  /** True once the game's main screen passed the back key on to the host. */
  public static synchronized boolean isExitRequested() {
    return exitRequested;
  }

  public static synchronized int interstitialsShown() {
    return interstitialsShown;
  }

  public static synchronized String trackingId() {
    return trackingId;
  }

  public static synchronized String languageCode() {
    return languageCode;
  }

  /** Analytics screen names received so far, oldest first. */
  public static synchronized String[] screens() {
    return SCREENS.toArray(new String[0]);
  }
}
