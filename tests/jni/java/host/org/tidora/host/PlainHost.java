package org.tidora.host;

import java.util.Random;
import org.tidora.engine.EngineNative;

/**
 * A plain Java process standing in for the device: it loads the game library as the activity
 * does, draws frames on a render thread and sends input from the UI thread.
 *
 * <p>{@code exit-while-drawing LIBRARY HOST_NATIVES DATA_DIR ASSETS_DIR RUN}: frames run as fast
 * as they can while the UI thread taps, then the UI thread ends the process as System.exit does
 * on Android, in the middle of the frames. RUN seeds where it taps and when it ends.
 */
public final class PlainHost {
  private static final long FRAME_NANOS = 16_666_667L;

  private PlainHost() {}

  public static void main(String[] args) throws Exception {
    if (args.length != 6 || !args[0].equals("exit-while-drawing")) {
      System.err.println(
          "usage: PlainHost exit-while-drawing LIBRARY HOST_NATIVES DATA_DIR ASSETS_DIR RUN");
      System.exit(2);
    }
    TidoraActivity.loadLibrary(args[1]);
    System.load(args[2]);
    EngineNative.setDataDir(args[3]);
    EngineNative.setAssetsDir(args[4]);
    exitWhileDrawing(new Random(Long.parseLong(args[5])));
  }

  private static void exitWhileDrawing(Random random) throws InterruptedException {
    Thread render =
        new Thread(
            () -> {
              EngineNative.surfaceCreated(1024, 768);
              // Game time follows the frame times handed in: every frame is one step.
              for (long t = 0; ; t += FRAME_NANOS) {
                EngineNative.drawFrame(t);
              }
            },
            "GLThread");
    render.setDaemon(true);
    render.start();
    long until = System.nanoTime() + (50 + random.nextInt(2000)) * 1_000_000L;
    while (System.nanoTime() < until) {
      float x = random.nextInt(1024);
      float y = random.nextInt(768);
      EngineNative.touchDown(0, x, y);
      Thread.sleep(random.nextInt(5));
      EngineNative.touchUp(0, x, y);
    }
    exitAsAndroidDoes(0);
  }

  /**
   * System.exit as Android's runtime does it: the C library's exit() at once, on this thread,
   * while every other thread runs on. (This VM's own System.exit first stops Java threads at a
   * safepoint, which would keep the render thread out of the library while it ends.)
   */
  private static native void exitAsAndroidDoes(int status);
}
