import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Loads the test host's classes through a class loader of their own, as an Android app's classes
 * are loaded: a thread attached from native code cannot find them by name.
 */
public final class TestLauncher {
  private static ClassLoader hostLoader;

  private TestLauncher() {}

  public static synchronized Class<?> load(String hostDir, String className) throws Exception {
    if (hostLoader == null) {
      URL[] path = {new File(hostDir).toURI().toURL()};
      hostLoader = new URLClassLoader(path, TestLauncher.class.getClassLoader());
    }
    return Class.forName(className, true, hostLoader);
  }
}
