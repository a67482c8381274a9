package org.vellamoor.host;

/** A host bridge without ClearCache (test jar); the natives are declared as usual. */
public final class HostBridge {
  private HostBridge() {}

  public static native void isAdColonyAdAvailable();

  public static native void AdColonyVideoShown();

  public static native void saveShareCallback();

  public static native void ScaleMyView(String percentage);
}
