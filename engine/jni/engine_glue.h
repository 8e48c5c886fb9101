// Inside the JNI back-end: the engine's own natives get ready when the bridge is made.
#pragma once

namespace eng::jniglue {

// Called once from the library's load hook, through makeJniBridge: makes the runtime on the
// loading thread (input threads only ever find it made) and installs the link opener and the
// sound through Java.
void install();

}  // namespace eng::jniglue
