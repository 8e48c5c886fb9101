/*
 * Runs a real Java VM inside the test process and drives the Java test host in it through JNI. The
 * first use of the host starts the VM, loads four Java classes through a launcher class and then
 * loads the game library; a failure on that path aborts the process. Later calls look up a static
 * Java method, call it and turn a Java exception into a test failure. What the VM prints gathers
 * in one shared string, and settings files live in temporary folders kept until the process ends.
 */
#include "test_vm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace testvm {
namespace {

std::mutex g_outputMutex;
std::string g_output;

// The VM calls this in place of vfprintf, on whichever thread prints. Formatting uses up a
// va_list, so the buffer is filled from a copy and args stays usable for the real stream.
jint JNICALL captureOutput(FILE* stream, const char* format, va_list args) {
  char buffer[4096];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  if (n > 0) {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    // vsnprintf returns the length the whole text needs, not what fitted: a message of 5000 bytes
    // adds only the 4095 that the buffer holds before its ending zero.
    g_output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
  }
  return std::vfprintf(stream, format, args);
}

// Clears the exception because few JNI calls are allowed while one is pending. FAIL leaves only
// this function, so the caller still runs on after it.
void failOnException(JNIEnv* e, const char* what) {
  if (!e->ExceptionCheck()) return;
  e->ExceptionDescribe();
  e->ExceptionClear();
  FAIL() << "Java exception in " << what;
}

jclass loadHostClass(JNIEnv* e, jclass launcher, jmethodID load, const char* name) {
  jstring dir = e->NewStringUTF(TIDORA_TEST_HOST_DIR);
  jstring cls = e->NewStringUTF(name);
  jobject found = e->CallStaticObjectMethod(launcher, load, dir, cls);
  if (e->ExceptionCheck()) {
    e->ExceptionDescribe();
    std::abort();
  }
  // The global reference keeps the class usable on any thread and after the local one is deleted.
  auto global = static_cast<jclass>(e->NewGlobalRef(found));
  e->DeleteLocalRef(found);
  e->DeleteLocalRef(cls);
  e->DeleteLocalRef(dir);
  return global;
}

Host start() {
  Host h;
  std::string classPath = std::string("-Djava.class.path=") + TIDORA_TEST_LAUNCHER_DIR;
  // The options hold bare pointers into classPath, so that string must outlive the VM's creation.
  std::vector<JavaVMOption> options = {
      {const_cast<char*>(classPath.c_str()), nullptr},
      // Warns about every unchecked exception and every leaked local reference.
      {const_cast<char*>("-Xcheck:jni"), nullptr},
      {const_cast<char*>("-Xmx128m"), nullptr},
      {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
  };
  JavaVMInitArgs args{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(),
                      JNI_FALSE};
  JNIEnv* e = nullptr;
  if (JNI_CreateJavaVM(&h.vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) {
    std::fprintf(stderr, "could not start the Java VM\n");
    std::abort();
  }
  jclass launcher = e->FindClass("TestLauncher");
  jmethodID load = launcher == nullptr ? nullptr
                                       : e->GetStaticMethodID(launcher, "load",
                                                              "(Ljava/lang/String;Ljava/lang/"
                                                              "String;)Ljava/lang/Class;");
  // Covers a missing class as well as a missing method; either leaves an exception to print.
  if (load == nullptr) {
    e->ExceptionDescribe();
    std::abort();
  }
  h.activity = loadHostClass(e, launcher, load, "org.tidora.host.TidoraActivity");
  h.sdk = loadHostClass(e, launcher, load, "com.zupria.ads.ZupriaRewardedAdmob");
  h.engine = loadHostClass(e, launcher, load, "org.tidora.engine.EngineNative");
  h.helper = loadHostClass(e, launcher, load, "org.tidora.engine.EngineHelper");
  e->DeleteLocalRef(launcher);

  // Loaded by the host class, as the activity does: its class loader becomes the library's.
  jmethodID loadLibrary = e->GetStaticMethodID(h.activity, "loadLibrary", "(Ljava/lang/String;)V");
  jstring path = e->NewStringUTF(TIDORA_JNI_LIBRARY);
  e->CallStaticVoidMethod(h.activity, loadLibrary, path);
  if (e->ExceptionCheck()) {
    e->ExceptionDescribe();
    std::abort();
  }
  e->DeleteLocalRef(path);
  return h;
}

}  // namespace

Host& host() {
  static Host h = start();
  return h;
}

JNIEnv* env() {
  void* e = nullptr;
  // A thread that is not attached to the VM gets null here.
  if (host().vm->GetEnv(&e, JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return static_cast<JNIEnv*>(e);
}

void callHost(jclass cls, const char* method) {
  JNIEnv* e = env();
  jmethodID id = e->GetStaticMethodID(cls, method, "()V");
  failOnException(e, method);
  ASSERT_NE(id, nullptr) << method;
  e->CallStaticVoidMethod(cls, id);
  failOnException(e, method);
}

namespace {

// Splits at line breaks and keeps empty pieces: "a\nb" gives two entries, "a\n" gives "a" and an
// empty one. Empty text gives no entries at all, so "nothing recorded" differs from one empty
// line.
std::vector<std::string> lines(const std::string& joined) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (!joined.empty() && start <= joined.size()) {
    const std::size_t end = std::min(joined.find('\n', start), joined.size());
    out.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string> takeCalls() {
  JNIEnv* e = env();
  jmethodID take = e->GetStaticMethodID(host().activity, "takeCalls", "()[B");
  auto bytes = static_cast<jbyteArray>(e->CallStaticObjectMethod(host().activity, take));
  failOnException(e, "takeCalls");
  if (bytes == nullptr) return {};
  std::string joined(static_cast<std::size_t>(e->GetArrayLength(bytes)), '\0');
  e->GetByteArrayRegion(bytes, 0, static_cast<jsize>(joined.size()),
                        reinterpret_cast<jbyte*>(joined.data()));
  e->DeleteLocalRef(bytes);
  return lines(joined);
}

std::vector<std::string> takeSounds() {
  JNIEnv* e = env();
  jmethodID take = e->GetStaticMethodID(host().helper, "takeSounds", "()Ljava/lang/String;");
  auto joined = static_cast<jstring>(e->CallStaticObjectMethod(host().helper, take));
  failOnException(e, "takeSounds");
  if (joined == nullptr) return {};
  std::string text;
  if (const char* chars = e->GetStringUTFChars(joined, nullptr)) {
    text = chars;
    e->ReleaseStringUTFChars(joined, chars);
  }
  e->DeleteLocalRef(joined);
  return lines(text);
}

void setHostScale(float value, bool throwing) {
  JNIEnv* e = env();
  jmethodID set = e->GetStaticMethodID(host().activity, "setScale", "(FZ)V");
  e->CallStaticVoidMethod(host().activity, set, value, throwing ? JNI_TRUE : JNI_FALSE);
  failOnException(e, "setScale");
}

// Returns a copy and, unlike the take functions, clears nothing: output from earlier tests in the
// process is still in it.
std::string vmOutput() {
  std::lock_guard<std::mutex> lock(g_outputMutex);
  return g_output;
}

namespace {

// Test folders, removed when the process ends.
struct TempDirs {
  std::vector<std::string> dirs;
  ~TempDirs() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    for (const std::string& d : dirs) std::filesystem::remove_all(d, ignored);
  }
};

}  // namespace

std::string openFreshSettings() {
  static TempDirs made;
  std::string pattern = (std::filesystem::temp_directory_path() / "tidora_jni_XXXXXX").string();
  // mkdtemp fills in the X's in place, so dir points into pattern and is copied into the list.
  const char* dir = mkdtemp(pattern.data());
  if (dir == nullptr) std::abort();
  made.dirs.emplace_back(dir);
  const std::string path = std::string(dir) + "/settings.dat";
  eng::Settings::instance().open(path);
  return path;
}

std::map<std::string, std::string> reloadFromDisk(const std::string& path) {
  eng::Settings::instance().open(path);
  return eng::Settings::instance().snapshot();
}

}  // namespace testvm
