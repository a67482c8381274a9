package org.vellamoor.engine;

import org.vellamoor.host.Host;

/** A drawing view with only the "on" switch (test jar). */
public final class EngineGLSurfaceView {
  private EngineGLSurfaceView() {}

  public static void multitouchon() {
    Host.call("EngineGLSurfaceView", "multitouchon", null);
  }

  public static native void nativeSetMultiTouchEnabled(boolean enabled);
}
