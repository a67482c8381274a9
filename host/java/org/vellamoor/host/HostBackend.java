package org.vellamoor.host;

/** What stands behind the host classes: the desktop stand-in or the recording test host. */
public interface HostBackend {
  /**
   * One call from the game.
   *
   * @param className simple name of the host class the game called
   * @param method the method name
   * @param argument its string argument, or null when it takes none
   */
  void onCall(String className, String method, String argument);
}
