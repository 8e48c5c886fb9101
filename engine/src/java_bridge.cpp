// The process-wide Java bridge and the stand-in host.
#include "eng/java_bridge.h"

#include <atomic>
#include <cstdio>

#include "eng/services.h"

namespace eng {

namespace {
// Function-local static, built on first use with a StandInHost, so there is a bridge before
// setJavaBridge has been called.
std::unique_ptr<JavaBridge>& bridgeSlot() {
  static std::unique_ptr<JavaBridge> bridge = std::make_unique<StandInHost>();
  return bridge;
}

std::string asJson(const JavaArg& a) {
  switch (a.kind) {
    case JavaArg::Kind::Int:
      return std::to_string(a.i);
    case JavaArg::Kind::String:
      return jsonQuote(a.s);
    case JavaArg::Kind::Bool:
      return a.b ? "true" : "false";
    case JavaArg::Kind::Float: {
      char text[32];
      // %g keeps six significant digits: 0.1f widens to 0.100000001 as a double but is written as
      // 0.1.
      std::snprintf(text, sizeof text, "%g", static_cast<double>(a.f));
      return text;
    }
  }
  return "null";
}

std::vector<std::string> argsAsJson(const std::vector<JavaArg>& args) {
  std::vector<std::string> out;
  for (const JavaArg& a : args) out.push_back(asJson(a));
  return out;
}

// An empty pattern is a wildcard, so a definition with an empty class path or signature answers
// whatever class or signature is asked for. The method name is compared exactly by the caller.
bool matches(const std::string& pattern, const std::string& value) {
  return pattern.empty() || pattern == value;
}

std::atomic<std::uint64_t> g_revision{1};

void revise() {
  g_revision.fetch_add(1);
}
}  // namespace

std::uint64_t javaBridgeRevision() {
  return g_revision.load();
}

// The object belongs to the slot, and setJavaBridge destroys it, so do not keep this reference
// across a swap.
JavaBridge& javaBridge() {
  return *bridgeSlot();
}

// Null puts back a fresh StandInHost without definitions. A JavaMethod found through a StandInHost
// carries that host's address, so look methods up again after a swap.
void setJavaBridge(std::unique_ptr<JavaBridge> bridge) {
  bridgeSlot() = bridge ? std::move(bridge) : std::make_unique<StandInHost>();
  revise();
}

void StandInHost::define(const std::string& classPath, const std::string& name,
                         const std::string& sig, Handler h) {
  revise();
  std::lock_guard lock(mutex_);
  for (auto& d : defs_) {
    if (d->classPath == classPath && d->name == name && d->sig == sig) {
      // Replacing in place keeps the definition's position, and so its precedence: redefining an
      // early wildcard does not lift it above a narrower definition added after it.
      d->handler = std::move(h);
      return;
    }
  }
  defs_.push_back(std::make_unique<Def>(Def{classPath, name, sig, std::move(h)}));
}

// The comparison is exact here: an empty class path removes only a definition made with an empty
// class path and does not act as a wildcard.
void StandInHost::undefine(const std::string& classPath, const std::string& name,
                           const std::string& sig) {
  revise();
  std::lock_guard lock(mutex_);
  std::erase_if(defs_, [&](const std::unique_ptr<Def>& d) {
    return d->classPath == classPath && d->name == name && d->sig == sig;
  });
}

void StandInHost::undefineAll() {
  revise();
  std::lock_guard lock(mutex_);
  defs_.clear();
}

void StandInHost::setAnswerAll(bool on, float floatAnswer) {
  revise();
  std::lock_guard lock(mutex_);
  answerAll_ = on;
  floatAnswer_ = floatAnswer;
}

bool StandInHost::isAnswerAll() const {
  std::lock_guard lock(mutex_);
  return answerAll_;
}

// Returns a copy of the handler, so the lock is already released when the caller runs it.
std::optional<StandInHost::Handler> StandInHost::handlerFor(const std::string& classPath,
                                                            const std::string& name,
                                                            const std::string& sig) const {
  std::lock_guard lock(mutex_);
  // Later definitions win over earlier, broader ones.
  for (auto it = defs_.rbegin(); it != defs_.rend(); ++it) {
    const Def& d = **it;
    if (d.name == name && matches(d.classPath, classPath) && matches(d.sig, sig)) return d.handler;
  }
  return std::nullopt;
}

std::optional<JavaMethod> StandInHost::findStaticMethod(const std::string& classPath,
                                                        const std::string& name,
                                                        const std::string& signature) {
  const bool found = handlerFor(classPath, name, signature).has_value() || isAnswerAll();
  if (!found) {
    // Only a failed lookup is reported here, without arguments; a successful one is reported when
    // the method is called.
    forEachObserver([&](Observer& o) { o.onHostCall(name, signature, {}, false); });
    return std::nullopt;
  }
  return JavaMethod{classPath, name, signature, this};
}

// Observers hear of the call before the handler runs. A definition with an empty handler answers 0
// and does not fall back to the answer-all value.
float StandInHost::call(const JavaMethod& m, const std::vector<JavaArg>& args) {
  const std::vector<std::string> json = argsAsJson(args);
  forEachObserver([&](Observer& o) { o.onHostCall(m.name, m.signature, json, true); });
  // Resolved again at the call, so a handler defined after the lookup answers.
  if (auto h = handlerFor(m.classPath, m.name, m.signature)) return *h ? (*h)(args) : 0.0f;
  std::lock_guard lock(mutex_);
  return answerAll_ ? floatAnswer_ : 0.0f;
}

void StandInHost::callStaticVoid(const JavaMethod& m, const std::vector<JavaArg>& args) {
  call(m, args);
}

float StandInHost::callStaticFloat(const JavaMethod& m, const std::vector<JavaArg>& args) {
  return call(m, args);
}

// The handler's float doubles as the bool: 0 is false, while 1, 0.5 or -1 is true.
bool StandInHost::callStaticBool(const JavaMethod& m, const std::vector<JavaArg>& args) {
  return call(m, args) != 0.0f;
}

}  // namespace eng
