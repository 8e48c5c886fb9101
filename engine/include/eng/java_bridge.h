// The engine's bridge to static Java methods of the host. On a device (or a test JVM) the JNI
// back-end answers; on the desktop and in headless tests the stand-in host answers with
// registered C++ handlers. The game cannot tell the two apart.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A found static method. `handle` is the back-end's own identity for it.
struct JavaMethod {
  std::string classPath;  // slash form, e.g. "org/tidora/host/TidoraActivity"
  std::string name;
  std::string signature;  // JNI form, e.g. "(Ljava/lang/String;)V"
  const void* handle = nullptr;
};

// Argument kinds: an int, a UTF-8 string (what the game passes), a boolean and a float (what
// the engine's sound calls pass).
struct JavaArg {
  enum class Kind { Int, String, Bool, Float } kind = Kind::Int;
  int i = 0;
  std::string s;
  bool b = false;
  float f = 0.0f;
  static JavaArg ofInt(int v) { return {Kind::Int, v, {}, false, 0.0f}; }
  static JavaArg ofString(std::string v) { return {Kind::String, 0, std::move(v), false, 0.0f}; }
  static JavaArg ofBool(bool v) { return {Kind::Bool, 0, {}, v, 0.0f}; }
  static JavaArg ofFloat(float v) { return {Kind::Float, 0, {}, false, v}; }
};

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;
  // Lookup failure clears any pending Java exception, releases what was obtained, returns
  // nullopt.
  virtual std::optional<JavaMethod> findStaticMethod(const std::string& classPath,
                                                     const std::string& name,
                                                     const std::string& signature) = 0;
  // Calls check and clear a pending exception afterwards; every local reference is released.
  virtual void callStaticVoid(const JavaMethod& m, const std::vector<JavaArg>& args) = 0;
  virtual float callStaticFloat(const JavaMethod& m, const std::vector<JavaArg>& args) = 0;
  virtual bool callStaticBool(const JavaMethod& m, const std::vector<JavaArg>& args) = 0;
};

// The process-wide bridge; the stand-in host until a JNI bridge is installed.
JavaBridge& javaBridge();
void setJavaBridge(std::unique_ptr<JavaBridge> bridge);
// Changes whenever what a lookup finds may have changed (a bridge installed, a stand-in method
// defined or removed), so that a caller asking for one method every frame may keep what it found
// until then. Calls still check their method: a kept one is never wrong, at worst refused.
std::uint64_t javaBridgeRevision();

// Desktop and test host: methods answered by C++ handlers, or not found. Every lookup and call
// is reported to observers as a host call.
class StandInHost : public JavaBridge {
 public:
  using Handler = std::function<float(const std::vector<JavaArg>& args)>;
  // An empty class path or signature matches any. Defining the same method again replaces it.
  void define(const std::string& classPath, const std::string& name, const std::string& sig,
              Handler h);
  void undefine(const std::string& classPath, const std::string& name, const std::string& sig);
  void undefineAll();
  // When on, every lookup succeeds and every call is recorded; methods without a handler
  // answer `floatAnswer` (float calls) or do nothing. Defined handlers still take precedence.
  void setAnswerAll(bool on, float floatAnswer = 1.0f);
  bool isAnswerAll() const;

  std::optional<JavaMethod> findStaticMethod(const std::string& classPath, const std::string& name,
                                             const std::string& signature) override;
  void callStaticVoid(const JavaMethod& m, const std::vector<JavaArg>& args) override;
  float callStaticFloat(const JavaMethod& m, const std::vector<JavaArg>& args) override;
  // True when the handler answers anything but 0.
  bool callStaticBool(const JavaMethod& m, const std::vector<JavaArg>& args) override;

 private:
  struct Def {
    std::string classPath, name, sig;
    Handler handler;
  };
  // The handler for a method, if one is defined (copied, so it runs outside the lock).
  std::optional<Handler> handlerFor(const std::string& classPath, const std::string& name,
                                    const std::string& sig) const;
  float call(const JavaMethod& m, const std::vector<JavaArg>& args);
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Def>> defs_;
  bool answerAll_ = false;
  float floatAnswer_ = 1.0f;
};

}  // namespace eng
