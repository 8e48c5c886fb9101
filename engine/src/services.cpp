// Services: observers, the log, audio, platform glue, the random source and the host-entry
// registry (the settings store is in settings.cpp).
#include "eng/services.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "internal.h"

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
namespace {
// A line longer than this (a host's exception text, a path made of garbage) is cut: what matters
// is at its start, and neither stderr nor a record should take megabytes a line.
constexpr std::size_t kMaxLogLine = 1024;
std::atomic<bool> g_logEcho{true};

std::string boundedLine(const char* text) {
  std::string_view whole = text ? text : "";
  if (whole.size() <= kMaxLogLine) return std::string(whole);
  std::size_t keep = kMaxLogLine;
  // Never split a UTF-8 sequence: back up over continuation bytes.
  while (keep > 0 && (static_cast<unsigned char>(whole[keep]) & 0xC0) == 0x80) --keep;
  return std::string(whole.substr(0, keep)) + "... (" + std::to_string(whole.size() - keep) +
         " more bytes)";
}
}  // namespace

void setLogEcho(bool on) {
  g_logEcho = on;
}

void log(const char* text) {
  const std::string line = boundedLine(text);
  if (g_logEcho) {
    const std::string out = "[tidora] " + line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
  }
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
// Backslash escapes, shared by the settings file and the JSON of observers' records.
std::string detail::backslashEscape(const std::string& s, std::string_view named,
                                    const char* hexFormat) {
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

std::string jsonQuote(const std::string& s) {
  return "\"" + detail::backslashEscape(s, "\"\"\\\\\nn\rr\tt", "\\u%04x") + "\"";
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
