package org.vellamoor.engine;

/**
 * The renderer entry points a host drives, all on its rendering thread. Coordinates are view
 * pixels with the origin at the top-left; ids are stable per finger.
 */
public final class EngineRenderer {
  private EngineRenderer() {}

  /**
   * The device language as a lowercase two-letter code (the locale's language). Call it before
   * {@link #nativeInit} and again whenever the locale changes; the game reads it at launch and
   * each time the main screen is built.
   */
  public static native void nativeSetDeviceLanguage(String code);

  /** The drawing surface exists (first start) or was re-created, in pixels. */
  public static native void nativeInit(int width, int height);

  /** Draws one frame (the engine advances its clock by the time since the last frame). */
  public static native void nativeRender();

  public static native void nativeTouchesBegin(int id, float x, float y);

  public static native void nativeTouchesEnd(int id, float x, float y);

  public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

  public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

  /** The back key was pressed. */
  public static native void nativeBackKey();

  /** The application goes to the background. */
  public static native void nativeOnPause();

  /** The application returns to the foreground. */
  public static native void nativeOnResume();
}
