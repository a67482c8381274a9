package org.vellamoor.engine;

import org.vellamoor.host.Host;

/**
 * The engine's drawing view, extended with the multi-touch switches. Multi-touch is off until the
 * game switches it on; the desktop host passes the switch to the engine through {@link
 * #nativeSetMultiTouchEnabled}.
 */
public final class EngineGLSurfaceView {
  private EngineGLSurfaceView() {}

  public static void multitouchon() {
    Host.call("EngineGLSurfaceView", "multitouchon", null);
  }

  public static void multitouchoff() {
    Host.call("EngineGLSurfaceView", "multitouchoff", null);
  }

  /** Turns the engine's multi-touch delivery on or off (all fingers, or the first only). */
  public static native void nativeSetMultiTouchEnabled(boolean enabled);
}
