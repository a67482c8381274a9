package org.vellamoor.host;

/**
 * Chooses the backend once per JVM from the system property {@code vellamoor.host}: "test" gives
 * the recording host, anything else (or nothing) the desktop host. The classes the game looks up
 * are the same either way; only what they do differs.
 */
public final class Host {
  public static final String BACKEND_PROPERTY = "vellamoor.host";

  private static final HostBackend BACKEND = choose();

  private Host() {}

  private static HostBackend choose() {
    return "test".equals(System.getProperty(BACKEND_PROPERTY))
        ? new RecordingHost()
        : new DesktopHost();
  }

  public static HostBackend backend() {
    return BACKEND;
  }

  /** Hands one call from the game to the backend. */
  public static void call(String className, String method, String argument) {
    BACKEND.onCall(className, method, argument);
  }
}
