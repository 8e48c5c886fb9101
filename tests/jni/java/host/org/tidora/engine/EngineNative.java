package org.tidora.engine;

/** The engine's natives, as the engine's Java side declares them. */
public final class EngineNative {
  private EngineNative() {}

  // ---- UI thread, before the surface exists.
  /** Red, green, blue, alpha, depth, stencil and samples of the surface to make. */
  public static native int[] surfaceFormat();

  public static native void setDataDir(String dir);

  public static native void setAssetsDir(String dir);

  // ---- Render thread.
  public static native void surfaceCreated(int width, int height);

  public static native void surfaceChanged(int width, int height);

  // The frame's time from a monotonic clock (System.nanoTime or the display's frame time).
  public static native void drawFrame(long frameTimeNanos);

  public static native void pause();

  public static native void resume();

  // ---- Any thread.
  public static native void touchDown(int pointerId, float x, float y);

  public static native void touchMove(int pointerId, float x, float y);

  public static native void touchUp(int pointerId, float x, float y);

  public static native void touchCancel(int pointerId, float x, float y);

  public static native void keyDown(int keyCode);

  public static native void keyUp(int keyCode);

  public static native void setDeviceLanguage(String code);
}
