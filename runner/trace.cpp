/*
 * Writes game events as JSON lines. The observer callbacks each build the fields of their event as
 * text and pass them to Trace::event, which adds the frame number and time and writes the line
 * under a lock. The free functions do the encoding, and jsonTree turns a node with all its
 * descendants into one nested object. Until open succeeds, events are dropped silently.
 */
#include "trace.h"

#include <cmath>

#include "eng/particles.h"
#include "eng/runtime.h"
#include "eng/scene.h"
#include "eng/widgets.h"

namespace runner {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and fall
  // into the control-character branch. UTF-8 text passes through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double v) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) return "null";
  char buf[32];
  // Keeps six significant digits, so 1234.5678 is written as 1234.57 and 1234567 as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Calls itself for each child, in the order of children(). n must not be null; Trace::tree checks
// its root for that.
std::string jsonTree(const eng::Node* n) {
  auto pair = [](double a, double b) {
    std::string out = "[";
    out += jsonNumber(a);
    out += ',';
    out += jsonNumber(b);
    return out + "]";
  };
  std::string j = "{\"kind\":" + jsonString(n->kind());
  if (n->className() != n->kind() && !dynamic_cast<const eng::Scene*>(n)) {
    j += ",\"class\":" + jsonString(n->className());
  }
  // The first matching cast decides which extra fields appear. A type derived from another one in
  // this chain has to be tested before its base, or the base's branch would take it.
  if (auto* s = dynamic_cast<const eng::Sprite*>(n)) {
    j += ",\"picture\":" + jsonString(s->pictureName());
  } else if (auto* m = dynamic_cast<const eng::TapItem*>(n)) {
    j += ",\"picture\":" + jsonString(m->shownPicture());
  } else if (auto* b = dynamic_cast<const eng::PushButton*>(n)) {
    j += ",\"picture\":" + jsonString(b->shownPicture());
  } else if (auto* bar = dynamic_cast<const eng::ProgressBar*>(n)) {
    j += ",\"picture\":" + jsonString(bar->pictureName()) +
         ",\"percent\":" + jsonNumber(bar->filled());
  } else if (auto* l = dynamic_cast<const eng::Caption*>(n)) {
    j += ",\"text\":" + jsonString(l->text());
  } else if (auto* p = dynamic_cast<const eng::Emitter*>(n)) {
    j += ",\"file\":" + jsonString(p->file());
  }
  j += ",\"tag\":" + std::to_string(n->tag());
  j += ",\"pos\":" + pair(n->x(), n->y());
  j += ",\"scale\":" + pair(n->scaleX(), n->scaleY());
  j += ",\"rotation\":" + jsonNumber(n->angle());
  j += std::string(",\"visible\":") + (n->isShown() ? "true" : "false");
  j += ",\"opacity\":" + std::to_string(n->alpha());
  j += ",\"z\":" + std::to_string(n->depth());
  std::string kids;
  for (const eng::Node* c : n->children()) {
    if (!kids.empty()) kids += ',';
    kids += jsonTree(c);
  }
  return j + ",\"children\":[" + kids + "]}";
}

Trace::~Trace() {
  // Standard output is only borrowed, so it stays open for the rest of the program.
  if (out_ && ownsFile_) std::fclose(out_);
}

// Call it before other threads can send events, because out_ is set here without the mutex. After
// a failure out_ is null and isOpen gives false.
bool Trace::open(const std::string& path, std::string& error) {
  if (path.empty()) {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    error = path + ": cannot write the trace";
    return false;
  }
  ownsFile_ = true;
  return true;
}

// fields must already be valid JSON members, as they are copied in without a check. The lock keeps
// lines from different threads from mixing.
void Trace::event(const std::string& ev, const std::string& fields) {
  std::lock_guard lock(mutex_);
  if (!out_) return;
  const std::uint64_t f = eng::Runtime::instance()->frameCount();
  char head[64];
  // Time comes from the frame count, not a clock: frame 90 is written as 1.5000. Even the largest
  // 64-bit count needs only 59 characters here, so head cannot overflow.
  std::snprintf(head, sizeof head,
                "{\"f\":%llu,\"t\":%.4f,\"ev\":", static_cast<unsigned long long>(f),
                static_cast<double>(f) / 60.0);
  std::string line = head + jsonString(ev) + (fields.empty() ? "" : "," + fields) + "}\n";
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);  // a crash keeps every line written so far
}

void Trace::tree(const eng::Node* root) {
  // The whole tree goes out as a single line; a null root gives an empty "nodes" list.
  event("tree", "\"nodes\":[" + (root ? jsonTree(root) : std::string()) + "]");
}

// The fields depend on the operation: music has file and loop, an effect has these and an id, a
// stop has just the id, the volume changes have a value. Any other operation is written with its
// name alone.
void Trace::onSound(const eng::SoundEvent& e) {
  std::string f = "\"op\":" + jsonString(e.op);
  if (e.op == "music" || e.op == "effect") {
    f += ",\"file\":" + jsonString(e.file) + ",\"loop\":" + (e.loop ? "true" : "false");
  }
  if (e.op == "effect" || e.op == "stop") f += ",\"id\":" + std::to_string(e.id);
  if (e.op == "music_volume" || e.op == "effects_volume") f += ",\"value\":" + jsonNumber(e.value);
  event("sound", f);
}

void Trace::onSetting(const std::string& key, const std::string& value) {
  // The value goes in unquoted, so it has to arrive as JSON: a number, true, or a string with its
  // quotes.
  event("setting", "\"key\":" + jsonString(key) + ",\"value\":" + value);
}

void Trace::onLog(const std::string& text) {
  // Escaping turns line breaks in the text into \n, which keeps the entry on one trace line.
  event("log", "\"text\":" + jsonString(text));
}

void Trace::onLink(const std::string& url) {
  event("link", "\"url\":" + jsonString(url));
}

// method and sig are encoded here, but each argument is inserted as it stands and must already be
// JSON.
void Trace::onHostCall(const std::string& method, const std::string& sig,
                       const std::vector<std::string>& args, bool found) {
  std::string a;
  for (const std::string& x : args) {
    if (!a.empty()) a += ',';
    a += x;
  }
  event("host", "\"method\":" + jsonString(method) + ",\"sig\":" + jsonString(sig) + ",\"args\":[" +
                    a + "],\"found\":" + (found ? "true" : "false"));
}

void Trace::onHostEntry(const std::string& name) {
  event("entry", "\"name\":" + jsonString(name));
}

void Trace::onSceneRunning(const std::string& name) {
  event("scene", "\"name\":" + jsonString(name));
}

void Trace::onBurst(const std::string& file, float x, float y) {
  event("burst",
        "\"file\":" + jsonString(file) + ",\"x\":" + jsonNumber(x) + ",\"y\":" + jsonNumber(y));
}

}  // namespace runner
