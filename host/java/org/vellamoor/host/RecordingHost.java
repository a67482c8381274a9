package org.vellamoor.host;

import java.util.ArrayList;
import java.util.List;

/**
 * Test host: appends every call to a list that tests read back through JNI with {@link #drain()}.
 * An entry reads "Class.method" or "Class.method argument", e.g. "VellamoorActivity.call_multilang
 * 10".
 */
public final class RecordingHost implements HostBackend {
  private static final List<String> CALLS = new ArrayList<>();

  @Override
  public void onCall(String className, String method, String argument) {
    String entry = className + "." + method + (argument == null ? "" : " " + argument);
    synchronized (CALLS) {
      CALLS.add(entry);
    }
  }

  /** The calls recorded since the last drain, oldest first; the list is emptied. */
  public static String[] drain() {
    synchronized (CALLS) {
      String[] calls = CALLS.toArray(new String[0]);
      CALLS.clear();
      return calls;
    }
  }
}
