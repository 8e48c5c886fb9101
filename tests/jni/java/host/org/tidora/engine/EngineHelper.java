package org.tidora.engine;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Test stand-in for the engine's Java helper: records the links it is asked to open and every
 * sound call, and plays an effect (as far as isEffectPlaying tells) from its start until it is
 * stopped or the test lets it finish.
 */
public final class EngineHelper {
  private static final List<String> opened = new ArrayList<>();
  private static final List<String> sounds = new ArrayList<>();
  private static final Set<Integer> playing = new HashSet<>();

  private EngineHelper() {}

  public static synchronized void openLink(String url) {
    opened.add(url);
  }

  // ---- Sound, by file name under the assets; effects by the library's ids.
  public static synchronized void playMusic(String file, boolean loop) {
    sounds.add("playMusic(" + file + "," + loop + ")");
  }

  public static synchronized void pauseMusic() {
    sounds.add("pauseMusic()");
  }

  public static synchronized void resumeMusic() {
    sounds.add("resumeMusic()");
  }

  public static synchronized void stopMusic() {
    sounds.add("stopMusic()");
  }

  public static synchronized void setMusicVolume(float volume) {
    sounds.add("setMusicVolume(" + volume + ")");
  }

  public static synchronized void playEffect(int id, String file, boolean loop) {
    sounds.add("playEffect(" + id + "," + file + "," + loop + ")");
    playing.add(id);
  }

  public static synchronized void stopEffect(int id) {
    sounds.add("stopEffect(" + id + ")");
    playing.remove(id);
  }

  public static synchronized void stopAllEffects() {
    sounds.add("stopAllEffects()");
    playing.clear();
  }

  public static synchronized void pauseAllEffects() {
    sounds.add("pauseAllEffects()");
  }

  public static synchronized void resumeAllEffects() {
    sounds.add("resumeAllEffects()");
  }

  public static synchronized void setEffectsVolume(float volume) {
    sounds.add("setEffectsVolume(" + volume + ")");
  }

  /** Not recorded: the library asks whenever it tidies its list of effects. */
  public static synchronized boolean isEffectPlaying(int id) {
    return playing.contains(id);
  }

  // ---- Test controls.
  /** The links opened since the last take, one a line. */
  public static synchronized String takeOpened() {
    String joined = String.join("\n", opened);
    opened.clear();
    return joined;
  }

  /** The sound calls since the last take, one a line. */
  public static synchronized String takeSounds() {
    String joined = String.join("\n", sounds);
    sounds.clear();
    return joined;
  }

  /** The effect ends by itself, as a one-shot does. */
  public static synchronized void finishEffect(int id) {
    playing.remove(id);
  }
}
