package org.vellamoor.host;

import org.vellamoor.engine.EngineActivity;

/**
 * The host activity: the application's main activity on Android. The game calls its static
 * methods for the more-games button, the home-screen popup, the language and leaving the game.
 */
public class VellamoorActivity extends EngineActivity {
  private static final VellamoorActivity INSTANCE = new VellamoorActivity();
  private static final String NAME = "VellamoorActivity";

  /** Loads the game library the way an Android host does; its JNI_OnLoad runs here. */
  public static void loadGame(String absoluteLibraryPath) {
    System.load(absoluteLibraryPath);
  }

  public static VellamoorActivity showMore() {
    Host.call(NAME, "showMore", null);
    return INSTANCE;
  }

  public static VellamoorActivity hideMore() {
    Host.call(NAME, "hideMore", null);
    return INSTANCE;
  }

  public static VellamoorActivity mainScreenTrue() {
    Host.call(NAME, "mainScreenTrue", null);
    return INSTANCE;
  }

  public static VellamoorActivity mainScreenFalse() {
    Host.call(NAME, "mainScreenFalse", null);
    return INSTANCE;
  }

  /** The game calls this on the main screen's back key: the host decides what leaving means. */
  public static VellamoorActivity getInstance() {
    Host.call(NAME, "getInstance", null);
    return INSTANCE;
  }

  /** The game's language id, in decimal. */
  public static void call_multilang(String languageId) {
    Host.call(NAME, "call_multilang", languageId);
  }
}
