package org.tidora.engine;

import java.util.ArrayList;
import java.util.List;

/** Test stand-in for the engine's Java helper: records the links it is asked to open. */
public final class EngineHelper {
  private static final List<String> opened = new ArrayList<>();

  private EngineHelper() {}

  public static synchronized void openLink(String url) {
    opened.add(url);
  }

  /** The links opened since the last take, one a line. */
  public static synchronized String takeOpened() {
    String joined = String.join("\n", opened);
    opened.clear();
    return joined;
  }
}
