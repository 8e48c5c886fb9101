/*
 * Turns lookups and calls by class path, name and signature text into JNI calls, and supplies each
 * calling thread with a JNI environment. A lookup loads the class through the captured class
 * loader, caches class and method, misses included, and hands out a handle to the cached entry. A
 * call checks that handle and the argument types, converts the arguments, invokes the method and
 * clears whatever it throws, so a failure comes back as zero or false. One mutex guards both
 * caches and is released before Java code runs. makeJniBridge has to come first, since jniEnv
 * answers null until the VM is stored.
 */
#include "eng/jni_bridge.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "eng/services.h"
#include "engine_glue.h"

namespace eng {
namespace {

// Atomic because any thread may ask for its environment while the bridge is being made.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that the bridge attached when that thread ends; a thread left attached
// keeps its Java peer alive and holds up the VM's shutdown.
struct AttachedThread {
  // Stays null on a thread that was attached by someone else, so its end leaves that attachment
  // alone.
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread t_attached;

// UTF-8 to UTF-16, with U+FFFD for every malformed sequence. JNI's NewStringUTF wants modified
// UTF-8 and may abort the VM on anything else, so strings are built from UTF-16 instead.
std::u16string utf8ToUtf16(const std::string& in) {
  std::u16string out;
  // The byte count is enough: one to three bytes give one unit, four bytes give two, and a
  // malformed byte gives one.
  out.reserve(in.size());
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    char32_t cp = 0;
    std::size_t len = 0;
    // The lead byte sets the length and the top bits. Continuation bytes, C0, C1 and F5 to FF
    // match no branch, so len stays 0 and the byte counts as malformed.
    if (b0 < 0x80) {
      cp = b0;
      len = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      cp = b0 & 0x1F;
      len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      cp = b0 & 0x0F;
      len = 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      len = 4;
    }
    // The length test comes before the loop reads ahead, so a sequence cut off by the end of the
    // string is never read past it.
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(in[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
      } else {
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 130, then 8364,
        // which is U+20AC.
        cp = (cp << 6) | (b & 0x3F);
      }
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF))) {
      ok = false;
    }
    if (!ok) {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so decoding picks up again at the next possible lead byte. A
      // string ending in E2 82 therefore gives two replacement characters.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Above the 16-bit range a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose
      // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

// Returns a local reference that the caller must delete, or null with an exception pending when
// the VM cannot make the string. The length is passed explicitly, so embedded zero characters
// survive.
jstring newJavaString(JNIEnv* env, const std::string& utf8) {
  const std::u16string text = utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(text.data()),
                        static_cast<jsize>(text.size()));
}

// Throwable.toString() of a caught exception, for the log.
std::string describe(JNIEnv* env, jthrowable ex) {
  // Kept when toString cannot be found, throws or returns null.
  std::string text = "(no description)";
  jclass cls = env->GetObjectClass(ex);
  jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (toString != nullptr) {
    auto str = static_cast<jstring>(env->CallObjectMethod(ex, toString));
    if (!env->ExceptionCheck() && str != nullptr) {
      if (const char* chars = env->GetStringUTFChars(str, nullptr)) {
        text = chars;
        env->ReleaseStringUTFChars(str, chars);
      }
    }
    if (str != nullptr) env->DeleteLocalRef(str);
  }
  // Describing may throw in turn; that one is dropped.
  env->ExceptionClear();
  env->DeleteLocalRef(cls);
  return text;
}

// Clears a pending exception and logs it with where it came from (`what` and `subject`).
// Returns whether there was one. A pending exception left behind would abort the VM at the next
// JNI call on this thread.
bool clearException(JNIEnv* env, const char* what, const std::string& subject = {}) {
  if (!env->ExceptionCheck()) return false;
  jthrowable ex = env->ExceptionOccurred();
  // Cleared before describe runs, because describe makes JNI calls that are not allowed while an
  // exception is pending.
  env->ExceptionClear();
  std::string text = "(unknown)";
  if (ex != nullptr) {
    text = describe(env, ex);
    env->DeleteLocalRef(ex);
  }
  logf("Java exception in %s%s: %s", what, subject.c_str(), text.c_str());
  return true;
}

// ClassLoader.loadClass wants dots where JNI has slashes: java/lang/Thread becomes
// java.lang.Thread.
std::string dotted(std::string classPath) {
  for (char& c : classPath) {
    if (c == '/') c = '.';
  }
  return classPath;
}

// The JNI signature that a call with these arguments and this return type needs.
std::string signatureOf(const std::vector<JavaArg>& args, char result) {
  // An int, a string and a bool with result 'V' give "(ILjava/lang/String;Z)V". The comparison in
  // call is by text, so a method taking any other parameter type can be found but not called.
  std::string sig = "(";
  for (const JavaArg& a : args) {
    switch (a.kind) {
      case JavaArg::Kind::Int:
        sig += 'I';
        break;
      case JavaArg::Kind::String:
        sig += "Ljava/lang/String;";
        break;
      case JavaArg::Kind::Bool:
        sig += 'Z';
        break;
      case JavaArg::Kind::Float:
        sig += 'F';
        break;
    }
  }
  sig += ')';
  sig += result;
  return sig;
}

// Cache entries are added but never removed before destruction, so a pointer to an entry stays
// good after the mutex is released.
class JniBridge final : public JavaBridge {
 public:
  JniBridge(JavaVM* vm, JNIEnv* env, const char* anchorClassPath) : vm_(vm) {
    captureClassLoader(env, anchorClassPath);
  }

  ~JniBridge() override {
    // Only on a thread that is attached already: attaching now, at shutdown, could hang.
    void* raw = nullptr;
    if (vm_->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) return;
    auto* env = static_cast<JNIEnv*>(raw);
    for (auto& [path, cls] : classes_) {
      if (cls != nullptr) env->DeleteGlobalRef(cls);
    }
    if (loader_ != nullptr) env->DeleteGlobalRef(loader_);
  }

  std::optional<JavaMethod> findStaticMethod(const std::string& classPath, const std::string& name,
                                             const std::string& signature) override {
    // The line breaks keep the three parts apart, so "ab" with "c" and "a" with "bc" make
    // different keys. resolve must build the key the same way.
    const std::string key = classPath + '\n' + name + '\n' + signature;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = methods_.find(key);
      if (it != methods_.end()) return toMethod(classPath, name, signature, it->second.get());
    }
    JNIEnv* env = jniEnv();
    if (env == nullptr) return std::nullopt;
    clearException(env, "a call before the lookup of ", name);

    // Java work runs outside the lock: loading a class runs its static initialiser, which may
    // call back into native code that uses the bridge.
    auto entry = std::make_unique<Method>();
    entry->cls = classFor(env, classPath);
    if (entry->cls != nullptr) {
      // Unlike loadClass, this initialises the class, so its static initialiser can run or throw
      // here.
      entry->id = env->GetStaticMethodID(entry->cls, name.c_str(), signature.c_str());
      if (clearException(env, "the lookup of ", name)) {
        entry->id = nullptr;
      }
    }
    if (entry->id == nullptr) {
      logf("Java method not found: %s.%s %s", classPath.c_str(), name.c_str(), signature.c_str());
    }
    // A missing method stays missing: it is looked up (and logged) once, not every frame.
    std::lock_guard<std::mutex> lock(mutex_);
    // Two threads may both miss and look the method up. emplace keeps the first entry and the
    // answer is taken from the map, so both get the same handle.
    auto [it, inserted] = methods_.emplace(key, std::move(entry));
    return toMethod(classPath, name, signature, it->second.get());
  }

  void callStaticVoid(const JavaMethod& m, const std::vector<JavaArg>& args) override {
    // The unused zero gives the lambda the float result that the shared call template expects.
    call(m, args, 'V', [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
      env->CallStaticVoidMethodA(cls, id, values);
      return 0.0f;
    });
  }

  float callStaticFloat(const JavaMethod& m, const std::vector<JavaArg>& args) override {
    return call(m, args, 'F', [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
      return static_cast<float>(env->CallStaticFloatMethodA(cls, id, values));
    });
  }

  bool callStaticBool(const JavaMethod& m, const std::vector<JavaArg>& args) override {
    // The boolean travels through call as 1 or 0, so a refused or failed call reads as false.
    return call(m, args, 'Z', [](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
             return env->CallStaticBooleanMethodA(cls, id, values) ? 1.0f : 0.0f;
           }) != 0.0f;
  }

 private:
  struct Method {
    jclass cls = nullptr;  // borrowed from classes_
    jmethodID id = nullptr;
  };

  static std::optional<JavaMethod> toMethod(const std::string& classPath, const std::string& name,
                                            const std::string& signature, const Method* m) {
    if (m->id == nullptr) return std::nullopt;
    // The handle is the address of the cached entry, which resolve compares with its own map.
    return JavaMethod{classPath, name, signature, m};
  }

  // The found method behind a handle, or null for a handle this bridge did not hand out.
  const Method* resolve(const JavaMethod& m) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods_.find(m.classPath + '\n' + m.name + '\n' + m.signature);
    if (it == methods_.end() || it->second.get() != m.handle || it->second->id == nullptr) {
      return nullptr;
    }
    return it->second.get();
  }

  // Checks come before conversion, and conversion before the invocation. Every failure returns 0,
  // which the caller cannot tell from a real answer of 0.
  template <typename Invoke>
  float call(const JavaMethod& m, const std::vector<JavaArg>& args, char result, Invoke invoke) {
    const Method* method = resolve(m);
    if (method == nullptr) return 0.0f;
    // Arguments that do not fit the signature would be read as garbage by the VM.
    if (signatureOf(args, result) != m.signature) {
      // An int passed to a method of signature "(F)V" builds "(I)V" and ends here.
      logf("Java call %s %s refused: arguments do not fit", m.name.c_str(), m.signature.c_str());
      return 0.0f;
    }
    JNIEnv* env = jniEnv();
    if (env == nullptr) return 0.0f;
    clearException(env, "a call before ", m.name);

    std::vector<jvalue> values(args.size());
    std::vector<jobject> locals;
    bool ready = true;
    for (std::size_t i = 0; i < args.size() && ready; ++i) {
      // The plain kinds go on to the next argument with continue; only a string breaks out of the
      // switch to the code that makes a Java object.
      switch (args[i].kind) {
        case JavaArg::Kind::Int:
          values[i].i = args[i].i;
          continue;
        case JavaArg::Kind::Bool:
          values[i].z = args[i].b ? JNI_TRUE : JNI_FALSE;
          continue;
        case JavaArg::Kind::Float:
          values[i].f = args[i].f;
          continue;
        case JavaArg::Kind::String:
          break;
      }
      jstring s = newJavaString(env, args[i].s);
      if (clearException(env, "a string for ", m.name) || s == nullptr) {
        // Ends the loop and skips the invocation; the strings made so far are still released
        // below.
        ready = false;
      } else {
        values[i].l = s;
        locals.push_back(s);
      }
    }
    float answer = 0.0f;
    if (ready) {
      // The mutex is not held here, so the Java method may call back into native code that uses
      // the bridge.
      answer = invoke(env, method->cls, method->id, values.data());
      // A throwing host method yields no answer.
      if (clearException(env, "the host method ", m.name)) answer = 0.0f;
    }
    // A natively attached thread has no Java frame to return to, so its local references would
    // pile up until it detaches.
    for (jobject local : locals) env->DeleteLocalRef(local);
    return answer;
  }

  // A global reference to the class, or null when it cannot be found (remembered as missing).
  jclass classFor(JNIEnv* env, const std::string& classPath) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = classes_.find(classPath);
      if (it != classes_.end()) return it->second;
    }
    jclass local = loadClass(env, classPath);
    jclass global = nullptr;
    if (local != nullptr) {
      // A local reference is valid only on this thread and for a limited time. The global one
      // serves all threads and keeps the class loaded, on which the cached method ids depend.
      global = static_cast<jclass>(env->NewGlobalRef(local));
      env->DeleteLocalRef(local);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, inserted] = classes_.emplace(classPath, global);
    // Another thread stored the class first; its reference is used and this spare one released.
    if (!inserted && global != nullptr) env->DeleteGlobalRef(global);
    return it->second;
  }

  // A local reference, or null (the exception logged and cleared).
  jclass loadClass(JNIEnv* env, const std::string& classPath) {
    // FindClass takes the path with slashes, so only the loader route below converts it.
    if (loader_ == nullptr) {
      jclass cls = env->FindClass(classPath.c_str());
      if (clearException(env, "finding class ", classPath)) return nullptr;
      return cls;
    }
    jstring name = newJavaString(env, dotted(classPath));
    if (clearException(env, "a class name") || name == nullptr) return nullptr;
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass_, name));
    env->DeleteLocalRef(name);
    if (clearException(env, "loading class ", classPath)) {
      if (cls != nullptr) env->DeleteLocalRef(cls);
      return nullptr;
    }
    return cls;
  }

  // Sets loader_ and loadClass_ from the anchor's loader, or else the thread's context loader. It
  // runs in the constructor, before other threads can use the bridge, so both fields are later
  // read without the lock.
  void captureClassLoader(JNIEnv* env, const char* anchorClassPath) {
    clearException(env, "a call before the bridge was made");
    jobject loader = nullptr;
    if (anchorClassPath != nullptr) {
      jclass anchor = env->FindClass(anchorClassPath);
      if (clearException(env, "finding the host class ", anchorClassPath)) {
        anchor = nullptr;
      }
      if (anchor != nullptr) {
        // The anchor is itself a Class object, so its class is java.lang.Class, where
        // getClassLoader is declared.
        jclass classClass = env->GetObjectClass(anchor);
        jmethodID getLoader =
            env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (!clearException(env, "Class.getClassLoader") && getLoader != nullptr) {
          loader = env->CallObjectMethod(anchor, getLoader);
          if (clearException(env, "Class.getClassLoader")) loader = nullptr;
        }
        env->DeleteLocalRef(classClass);
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored under the slashed path, so later lookups in the anchor class find it without
        // loading it again.
        classes_.emplace(anchorClassPath, static_cast<jclass>(env->NewGlobalRef(anchor)));
        env->DeleteLocalRef(anchor);
      }
    }
    if (loader == nullptr) loader = contextClassLoader(env);
    if (loader == nullptr) {
      log("Java bridge: no class loader of the application; using FindClass");
      return;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!clearException(env, "finding ClassLoader") && loaderClass != nullptr) {
      loadClass_ =
          env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
      if (clearException(env, "ClassLoader.loadClass")) loadClass_ = nullptr;
      env->DeleteLocalRef(loaderClass);
    }
    // loader_ is set only when loadClass_ was found, so loadClass needs to test loader_ alone.
    if (loadClass_ != nullptr) loader_ = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
  }

  // Thread.currentThread().getContextClassLoader(), as a local reference or null.
  static jobject contextClassLoader(JNIEnv* env) {
    jobject loader = nullptr;
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (clearException(env, "finding Thread") || threadClass == nullptr) return nullptr;
    jmethodID current =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader =
        env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (!clearException(env, "Thread methods") && current != nullptr && getLoader != nullptr) {
      jobject thread = env->CallStaticObjectMethod(threadClass, current);
      if (!clearException(env, "Thread.currentThread") && thread != nullptr) {
        loader = env->CallObjectMethod(thread, getLoader);
        if (clearException(env, "Thread.getContextClassLoader")) loader = nullptr;
      }
      if (thread != nullptr) env->DeleteLocalRef(thread);
    }
    env->DeleteLocalRef(threadClass);
    return loader;
  }

  // Used by the destructor; calls get their environment through jniEnv, which reads g_vm.
  JavaVM* vm_;
  jobject loader_ = nullptr;  // global reference
  jmethodID loadClass_ = nullptr;
  // Guards the two maps. It is not recursive, so holding it while Java calls back into the bridge
  // on the same thread would deadlock.
  std::mutex mutex_;
  std::map<std::string, jclass> classes_;                   // null: missing
  std::map<std::string, std::unique_ptr<Method>> methods_;  // id null: missing
};

}  // namespace

std::unique_ptr<JavaBridge> makeJniBridge(JavaVM* vm, JNIEnv* loadEnv,
                                          const char* anchorClassPath) {
  // Stored first, so jniEnv already works for native code reached while the bridge is being built.
  g_vm.store(vm);
  auto bridge = std::make_unique<JniBridge>(vm, loadEnv, anchorClassPath);
  jniglue::install();
  return bridge;
}

JavaVM* jniJavaVM() {
  return g_vm.load();
}

JNIEnv* jniEnv() {
  JavaVM* vm = g_vm.load();
  if (vm == nullptr) return nullptr;
  void* raw = nullptr;
  const jint state = vm->GetEnv(&raw, JNI_VERSION_1_6);
  if (state == JNI_OK) return static_cast<JNIEnv*>(raw);
  // Only a detached thread can be helped by attaching; any other state, such as an unsupported JNI
  // version, gives null.
  if (state != JNI_EDETACHED) return nullptr;
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("tidora-native"), nullptr};
  JNIEnv* env = nullptr;
#ifdef __ANDROID__
  // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**.
  const jint attached = vm->AttachCurrentThread(&env, &args);
#else
  const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
  if (attached != JNI_OK || env == nullptr) {
    log("Java bridge: could not attach a thread to the VM");
    return nullptr;
  }
  // Reached only when this function did the attaching, so the detach at thread end never hits a
  // thread the VM itself started.
  t_attached.vm = vm;
  return env;
}

}  // namespace eng
