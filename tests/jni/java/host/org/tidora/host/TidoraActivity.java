package org.tidora.host;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Test stand-in for the host activity: every static method the game calls records the call and
 * its arguments; the five native entries are the game's.
 */
public final class TidoraActivity {
  private static final List<String> calls = new ArrayList<>();
  private static float scale = 1.0f;
  private static boolean scaleThrows = false;
  private static Thread[] entryThreads = new Thread[0];

  private TidoraActivity() {}

  private static synchronized void record(String call) {
    calls.add(call);
  }

  // ---- Called by the game.
  public static void SET_GAME_SCREEN_NAME(String name) {
    record("SET_GAME_SCREEN_NAME(" + name + ")");
  }

  public static synchronized float getScaleLevel() {
    calls.add("getScaleLevel()");
    if (scaleThrows) {
      throw new IllegalStateException("no view yet");
    }
    return scale;
  }

  public static void hide_RectAngle_BannerAd() {
    record("hide_RectAngle_BannerAd()");
  }

  public static void show_RectAngle_BannerAd(int position) {
    record("show_RectAngle_BannerAd(" + position + ")");
  }

  public static void showFullAd() {
    record("showFullAd()");
  }

  public static void callRewardedVideo() {
    record("callRewardedVideo()");
  }

  public static void showRatingBarDialog() {
    record("showRatingBarDialog()");
  }

  public static void shareApp() {
    record("shareApp()");
  }

  public static void moreGames() {
    record("moreGames()");
  }

  public static void extiDialog() {
    record("extiDialog()");
  }

  // Not a host method of the game: fails on purpose.
  public static void failingMethod() {
    record("failingMethod()");
    throw new UnsupportedOperationException("the test host fails on purpose");
  }

  // ---- Entries into the game.
  public static native void callCppMethod();

  public static native void IsBannerAdLoaded();

  public static native void AppRated();

  public static native void TimerStart();

  public static native void KeybackCalled();

  // ---- Test controls.
  public static void loadLibrary(String path) {
    System.load(path);
  }

  /** The calls recorded since the last take, one a line, as UTF-8. */
  public static synchronized byte[] takeCalls() {
    String joined = String.join("\n", calls);
    calls.clear();
    return joined.getBytes(StandardCharsets.UTF_8);
  }

  public static synchronized void setScale(float value, boolean throwing) {
    scale = value;
    scaleThrows = throwing;
  }

  public static boolean threadRunning(String name) {
    for (Thread t : Thread.getAllStackTraces().keySet()) {
      if (t.getName().equals(name)) {
        return true;
      }
    }
    return false;
  }

  /** Starts threads that each call every entry, and the SDK's call-backs, `rounds` times. */
  public static synchronized void startEntryThreads(int threads, int rounds) {
    entryThreads = new Thread[threads];
    for (int t = 0; t < threads; t++) {
      entryThreads[t] =
          new Thread(
              () -> {
                for (int r = 0; r < rounds; r++) {
                  callCppMethod();
                  IsBannerAdLoaded();
                  AppRated();
                  TimerStart();
                  KeybackCalled();
                  com.zupria.ads.ZupriaRewardedAdmob.ZupriaOnUserEarnedReward();
                }
              },
              "host-entry-" + t);
      entryThreads[t].start();
    }
  }

  public static boolean entryThreadsRunning() {
    Thread[] threads;
    synchronized (TidoraActivity.class) {
      threads = entryThreads;
    }
    for (Thread t : threads) {
      if (t.isAlive()) {
        return true;
      }
    }
    return false;
  }

  public static void joinEntryThreads() throws InterruptedException {
    Thread[] threads;
    synchronized (TidoraActivity.class) {
      threads = entryThreads;
    }
    for (Thread t : threads) {
      t.join();
    }
  }
}
