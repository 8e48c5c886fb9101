// Services: observers, the log, the settings store, audio, platform glue, the random source
// and the host-entry registry.
#include "eng/services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace eng {

// ---------------------------------------------------------------------------------------------
// Observers. The lock is held while they are called, so a removed observer is never called
// afterwards from another thread; it is recursive because observers may log.
namespace {
std::recursive_mutex& observerMutex() {
  static std::recursive_mutex m;
  return m;
}
std::vector<Observer*>& observerList() {
  static std::vector<Observer*> list;
  return list;
}
}  // namespace

void addObserver(Observer* o) {
  if (!o) return;
  std::lock_guard lock(observerMutex());
  auto& list = observerList();
  if (std::find(list.begin(), list.end(), o) == list.end()) list.push_back(o);
}

void removeObserver(Observer* o) {
  std::lock_guard lock(observerMutex());
  auto& list = observerList();
  list.erase(std::remove(list.begin(), list.end(), o), list.end());
}

void forEachObserverVia(void (*call)(Observer&, void*), void* f) {
  std::lock_guard lock(observerMutex());
  // The list as it was when the round began (a handful of observers: on the stack).
  constexpr std::size_t kKept = 16;
  const auto& list = observerList();
  const std::size_t n = list.size();
  Observer* kept[kKept];
  std::vector<Observer*> more;
  Observer** round = kept;
  if (n > kKept) {
    more = list;
    round = more.data();
  } else {
    std::copy(list.begin(), list.end(), kept);
  }
  for (std::size_t i = 0; i < n; ++i) {
    Observer* o = round[i];
    const auto& now = observerList();
    if (std::find(now.begin(), now.end(), o) != now.end()) call(*o, f);
  }
}

// ---------------------------------------------------------------------------------------------
// Log
void log(const char* text) {
  const std::string line = text ? text : "";
  const std::string out = "[tidora] " + line + "\n";
  std::fwrite(out.data(), 1, out.size(), stderr);
  forEachObserver([&](Observer& o) { o.onLog(line); });
}

void logf(const char* fmt, ...) {
  if (!fmt) return log("");
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string buf(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(buf.data(), buf.size() + 1, fmt, args);
  va_end(args);
  log(buf.c_str());
}

// ---------------------------------------------------------------------------------------------
// Settings. File: a header line, one "<key> <int|bool> <value>" line per entry, and an end
// line, so a file cut short is recognised. Keys are escaped so that they hold no space,
// newline or other control byte.
namespace {
constexpr const char* kHeader = "tidora-settings 1";
constexpr const char* kEnd = "end";

// Backslash escapes: `named` lists pairs of (byte, letter); other control bytes and DEL are
// written with `hexFormat`.
std::string backslashEscape(const std::string& s, std::string_view named, const char* hexFormat) {
  std::string out;
  for (unsigned char c : s) {
    char letter = 0;
    for (std::size_t i = 0; i + 1 < named.size() && !letter; i += 2)
      if (named[i] == static_cast<char>(c)) letter = named[i + 1];
    if (letter) {
      out += '\\';
      out += letter;
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, hexFormat, c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string escapeKey(const std::string& key) {
  return backslashEscape(key, "\\\\ s\nn\rr\tt", "\\x%02x");
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescapeKey(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '\\') {
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      out += c;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hexDigit(s[i + 1]);
        const int lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Parses the whole file; nullopt when any line is malformed or the end line is missing.
std::optional<std::map<std::string, std::string>> parseSettings(const std::string& text) {
  std::map<std::string, std::string> values;
  std::size_t pos = 0;
  bool sawHeader = false;
  bool sawEnd = false;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) return std::nullopt;  // every line ends with a newline
    const std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (sawEnd) return std::nullopt;
    if (!sawHeader) {
      if (line != kHeader) return std::nullopt;
      sawHeader = true;
      continue;
    }
    if (line == kEnd) {
      sawEnd = true;
      continue;
    }
    const std::size_t s1 = line.find(' ');
    if (s1 == std::string::npos) return std::nullopt;
    const std::size_t s2 = line.find(' ', s1 + 1);
    if (s2 == std::string::npos) return std::nullopt;
    const auto key = unescapeKey(line.substr(0, s1));
    const std::string type = line.substr(s1 + 1, s2 - s1 - 1);
    const std::string value = line.substr(s2 + 1);
    if (!key) return std::nullopt;
    if (type == "int") {
      if (value.empty() || value.size() > 11) return std::nullopt;
      char* endp = nullptr;
      errno = 0;
      const long long v = std::strtoll(value.c_str(), &endp, 10);
      if (errno != 0 || *endp != '\0' || v < INT32_MIN || v > INT32_MAX ||
          std::isspace(static_cast<unsigned char>(value[0])))
        return std::nullopt;
      values[*key] = "i:" + std::to_string(v);
    } else if (type == "bool") {
      if (value == "true")
        values[*key] = "b:1";
      else if (value == "false")
        values[*key] = "b:0";
      else
        return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!sawHeader || !sawEnd) return std::nullopt;
  return values;
}

std::string serialiseSettings(const std::map<std::string, std::string>& values) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [key, v] : values) {
    out += escapeKey(key);
    if (v.rfind("b:", 0) == 0)
      out += v == "b:1" ? " bool true\n" : " bool false\n";
    else
      out += " int " + v.substr(2) + "\n";
  }
  out += std::string(kEnd) + "\n";
  return out;
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string parentDir(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes path.tmp, syncs it, renames it over path and syncs the folder. Returns an error text
// on failure.
std::optional<std::string> replaceFileAtomically(const std::string& path, const std::string& data) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + tmp + ": " + std::strerror(errno);
  if (!writeAll(fd, data) || ::fsync(fd) != 0) {
    const std::string err = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return "cannot write " + tmp + ": " + err;
  }
  if (::close(fd) != 0) {
    const std::string err = std::strerror(errno);
    ::unlink(tmp.c_str());
    return "cannot write " + tmp + ": " + err;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string err = std::strerror(errno);
    ::unlink(tmp.c_str());
    return "cannot replace " + path + ": " + err;
  }
  // The rename is only durable once the folder is synced; the new content is in place either
  // way, so a failure here is not reported as a lost write.
  const int dfd = ::open(parentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}

// Reads a whole regular file. nullopt + errno ENOENT when it does not exist.
std::optional<std::string> readFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

void notifySetting(const std::string& key, const std::string& json) {
  forEachObserver([&](Observer& o) { o.onSetting(key, json); });
}
}  // namespace

Settings& Settings::instance() {
  static Settings s;
  return s;
}

void Settings::open(const std::string& path) {
  std::string problem;
  {
    std::lock_guard lock(mutex_);
    path_ = path;
    values_.clear();
    std::string error;
    const auto text = readFile(path, error);
    if (!text) {
      // A missing file is a first run; anything else is worth a line.
      if (!error.empty()) problem = "settings: cannot read " + path + " (" + error + "), empty";
    } else if (auto parsed = parseSettings(*text)) {
      values_ = std::move(*parsed);
    } else {
      // Kept aside rather than overwritten by the next flush, so nothing is lost for good.
      const std::string aside = path + ".corrupt";
      const bool kept = ::rename(path.c_str(), aside.c_str()) == 0;
      problem = "settings: " + path + " is corrupt, starting empty" +
                (kept ? " (kept as " + aside + ")" : std::string());
    }
  }
  if (!problem.empty()) log(problem.c_str());
}

void Settings::load() {
  open(path_);
}

namespace {
// A stored value of the other type reads as missing.
template <class T>
T readTyped(std::mutex& m, const std::map<std::string, std::string>& values, const char* key,
            T fallback) {
  if (!key) return fallback;
  std::lock_guard lock(m);
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  const std::string& v = it->second;
  if constexpr (std::is_same_v<T, bool>) {
    if (v.rfind("b:", 0) != 0) return fallback;
    return v == "b:1";
  } else {
    if (v.rfind("i:", 0) != 0) return fallback;
    return static_cast<int>(std::strtol(v.c_str() + 2, nullptr, 10));
  }
}
}  // namespace

int Settings::intValue(const char* key) {
  return intValue(key, 0);
}
int Settings::intValue(const char* key, int defaultValue) {
  return readTyped<int>(mutex_, values_, key, defaultValue);
}
bool Settings::boolValue(const char* key) {
  return boolValue(key, false);
}
bool Settings::boolValue(const char* key, bool defaultValue) {
  return readTyped<bool>(mutex_, values_, key, defaultValue);
}

void Settings::storeInt(const char* key, int value) {
  if (!key) return;
  {
    std::lock_guard lock(mutex_);
    values_[key] = "i:" + std::to_string(value);
  }
  notifySetting(key, std::to_string(value));
}

void Settings::storeBool(const char* key, bool value) {
  if (!key) return;
  {
    std::lock_guard lock(mutex_);
    values_[key] = value ? "b:1" : "b:0";
  }
  notifySetting(key, value ? "true" : "false");
}

bool Settings::flush() {
  std::optional<std::string> error;
  {
    std::lock_guard lock(mutex_);
    if (path_.empty())
      error = "no file opened";
    else
      error = replaceFileAtomically(path_, serialiseSettings(values_));
  }
  if (error) {
    const std::string line = "settings: flush failed: " + *error;
    log(line.c_str());
    return false;
  }
  return true;
}

std::map<std::string, std::string> Settings::snapshot() {
  std::lock_guard lock(mutex_);
  return values_;
}

void Settings::clearForTests() {
  std::lock_guard lock(mutex_);
  values_.clear();
  path_.clear();
}

std::string jsonQuote(const std::string& s) {
  return "\"" + backslashEscape(s, "\"\"\\\\\nn\rr\tt", "\\u%04x") + "\"";
}

// ---------------------------------------------------------------------------------------------
// Audio
namespace {
void notifySound(SoundEvent e) {
  forEachObserver([&](Observer& o) { o.onSound(e); });
}
float clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

namespace {
// Nothing it is given plays, so no one-shot is still playing: only loops stay in the list, and
// the list does not grow with every effect a long run plays.
class SilentSink : public AudioSink {
 public:
  bool isSoundPlaying(unsigned) override { return false; }
};
}  // namespace

std::unique_ptr<AudioSink> Audio::silentSink() {
  return std::make_unique<SilentSink>();
}

Audio& Audio::instance() {
  static Audio a;
  return a;
}

void Audio::setSink(std::unique_ptr<AudioSink> sink) {
  sink_ = sink ? std::move(sink) : silentSink();
}

void Audio::playMusic(const char* file, bool loop) {
  music_ = file ? file : "";
  musicState_ = MusicState::Playing;
  sink_->playMusic(music_, loop);
  notifySound({"music", music_, loop, 0, 0.0f});
}

void Audio::pauseMusic() {
  if (musicState_ == MusicState::Playing) {
    musicState_ = MusicState::Paused;
    sink_->pauseMusic();
  }
  notifySound({"pause_music", music_, false, 0, 0.0f});
}

void Audio::resumeMusic() {
  if (musicState_ == MusicState::Paused) {
    musicState_ = MusicState::Playing;
    sink_->resumeMusic();
  }
  notifySound({"resume_music", music_, false, 0, 0.0f});
}

void Audio::stopMusic() {
  musicState_ = MusicState::Stopped;
  sink_->stopMusic();
  notifySound({"stop_music", music_, false, 0, 0.0f});
}

void Audio::setMusicVolume(float v) {
  musicVolume_ = clamp01(v);
  sink_->setMusicVolume(musicVolume_);
  notifySound({"music_volume", "", false, 0, musicVolume_});
}

unsigned Audio::playSound(const char* file, bool loop, float pitch, float pan, float gain) {
  (void)pitch, (void)pan, (void)gain;
  pruneFinished();
  const unsigned id = nextId_++;
  Effect e;
  e.id = id;
  e.file = file ? file : "";
  e.loop = loop;
  effects_.push_back(e);
  sink_->playSound(id, e.file, loop);
  notifySound({"effect", e.file, loop, id, 0.0f});
  return id;
}

void Audio::pruneFinished() {
  // A finished one-shot is gone: stopping its id later must not reach whatever the sink now
  // plays in its place.
  effects_.erase(
      std::remove_if(effects_.begin(), effects_.end(),
                     [&](const Effect& e) { return !e.loop && !sink_->isSoundPlaying(e.id); }),
      effects_.end());
}

void Audio::stopSound(unsigned id) {
  pruneFinished();
  const auto it =
      std::find_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.id == id; });
  if (id != 0 && it != effects_.end()) {
    effects_.erase(it);
    sink_->stopSound(id);
  }
  notifySound({"stop", "", false, id, 0.0f});
}

void Audio::stopAllSounds() {
  effects_.clear();
  sink_->stopAllSounds();
  notifySound({"stop_all", "", false, 0, 0.0f});
}

void Audio::pauseAllSounds() {
  pruneFinished();
  for (Effect& e : effects_) e.paused = true;
  sink_->pauseAllSounds();
  notifySound({"pause_all", "", false, 0, 0.0f});
}

void Audio::resumeAllSounds() {
  bool any = false;
  for (Effect& e : effects_) {
    any = any || e.paused;
    e.paused = false;
  }
  if (any) sink_->resumeAllSounds();
  notifySound({"resume_all", "", false, 0, 0.0f});
}

void Audio::setSoundVolume(float v) {
  effectsVolume_ = clamp01(v);
  sink_->setSoundVolume(effectsVolume_);
  notifySound({"effects_volume", "", false, 0, effectsVolume_});
}

std::vector<unsigned> Audio::playingSounds() const {
  std::vector<unsigned> ids;
  for (const Effect& e : effects_)
    if (!e.paused && (e.loop || sink_->isSoundPlaying(e.id))) ids.push_back(e.id);
  return ids;
}

void Audio::reset() {
  sink_ = silentSink();
  music_.clear();
  musicState_ = MusicState::Stopped;
  musicVolume_ = 1.0f;
  effectsVolume_ = 1.0f;
  nextId_ = 1;
  effects_.clear();
}

// ---------------------------------------------------------------------------------------------
// Platform
Platform& Platform::instance() {
  static Platform p;
  return p;
}

namespace {
// An https address with a host part and nothing a launcher could misread (no spaces or control
// bytes).
bool isOpenableLink(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  if (url[kScheme.size()] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}
}  // namespace

void Platform::openLink(const std::string& url) {
  if (!isOpenableLink(url)) {
    const std::string line = "openLink: refused \"" + url + "\" (only https addresses are opened)";
    log(line.c_str());
    return;
  }
  forEachObserver([&](Observer& o) { o.onLink(url); });
  if (opener_) opener_(url);
}

// ---------------------------------------------------------------------------------------------
// Random: PCG32 (XSH RR) on a fixed stream.
Random& Random::instance() {
  static Random r;
  return r;
}

void Random::seed(std::uint64_t s) {
  state_ = 0;
  next();
  state_ += s;
  next();
}

std::uint32_t Random::next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

// ---------------------------------------------------------------------------------------------
// Host entries
namespace {
std::mutex& entryMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::function<void()>>& entryTable() {
  static std::map<std::string, std::function<void()>> t;
  return t;
}
}  // namespace

void registerHostEntry(const std::string& name, std::function<void()> fn) {
  std::lock_guard lock(entryMutex());
  entryTable()[name] = std::move(fn);
}

bool callHostEntry(const std::string& name) {
  std::function<void()> fn;
  {
    std::lock_guard lock(entryMutex());
    const auto it = entryTable().find(name);
    if (it == entryTable().end()) return false;
    fn = it->second;
  }
  forEachObserver([&](Observer& o) { o.onHostEntry(name); });
  if (fn) fn();
  return true;
}

std::vector<std::string> hostEntryNames() {
  std::lock_guard lock(entryMutex());
  std::vector<std::string> names;
  for (const auto& [name, fn] : entryTable()) names.push_back(name);
  return names;
}

}  // namespace eng
