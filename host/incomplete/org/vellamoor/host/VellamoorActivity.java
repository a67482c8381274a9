package org.vellamoor.host;

/**
 * A host activity that lacks most of what the game calls (test jar): only showMore is there, and
 * call_multilang takes the wrong type.
 */
public class VellamoorActivity {
  public static void loadGame(String absoluteLibraryPath) {
    System.load(absoluteLibraryPath);
  }

  public static VellamoorActivity showMore() {
    Host.call("VellamoorActivity", "showMore", null);
    return new VellamoorActivity();
  }

  public static void call_multilang(int languageId) {
    Host.call("VellamoorActivity", "call_multilang(int)", Integer.toString(languageId));
  }
}
