// The device library's objects of static storage duration are never destroyed.
//
// On Android, System.exit calls the C library's exit() at once on the calling (UI) thread, while
// the render thread goes on inside its frame. exit() runs the destructors of static objects, so
// it would free the engine's singletons (the runtime with its scenes, the settings store, the
// audio facade, the picture catalogue) and the game's tables under the running frame. Every
// destructor that code in this library registers to run at exit comes through this definition,
// which keeps none of them, as clang's -fno-c++-static-destructors would: the objects stay as
// they are until the process is gone. Nothing is lost, since the settings store writes through
// at every change. The definition is hidden, so it serves this library's own code only.

// NOLINTNEXTLINE(readability-identifier-naming): the C++ ABI's own name.
extern "C" __attribute__((visibility("hidden"))) int __cxa_atexit(void (*)(void*), void*, void*) {
  return 0;
}
