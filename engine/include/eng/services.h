// Engine services: the settings store, audio, device language, links, the log and the random
// source. Each has one process-wide instance reached through a free function, so that tests and
// the runner can swap back-ends before the app starts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// ---------------------------------------------------------------------------------------------
// Observers: the test driver and the runner's trace listen to what the game does.
struct SoundEvent {
  std::string op;  // "music", "effect", "stop", "stop_all", "pause_music", "resume_music",
                   // "stop_music", "music_volume", "effects_volume", "pause_all", "resume_all"
  std::string file;
  bool loop = false;
  unsigned id = 0;
  float value = 0.0f;
};

class Observer {
 public:
  virtual ~Observer() = default;
  virtual void onSound(const SoundEvent&) {}
  virtual void onSetting(const std::string& /*key*/, const std::string& /*json value*/) {}
  virtual void onLog(const std::string& /*text*/) {}
  virtual void onLink(const std::string& /*url*/) {}
  virtual void onHostCall(const std::string& /*method*/, const std::string& /*sig*/,
                          const std::vector<std::string>& /*args as json*/, bool /*found*/) {}
  virtual void onHostEntry(const std::string& /*name*/) {}
  virtual void onSceneRunning(const std::string& /*layer class name*/) {}
  virtual void onBurst(const std::string& /*file*/, float /*x*/, float /*y*/) {}
};
// Observers are not owned; remove before destroying. Calls may come from host threads for
// settings and entries (observers must be thread-safe for those two).
void addObserver(Observer* o);
void removeObserver(Observer* o);
// Calls `f` on every observer (an observer may remove another, or itself, from inside a call).
// Takes any callable without wrapping it, so that a notice every frame costs no allocation.
void forEachObserverVia(void (*call)(Observer&, void*), void* f);
template <class F>
void forEachObserver(F&& f) {
  forEachObserverVia(
      [](Observer& o, void* g) { (*static_cast<std::remove_reference_t<F>*>(g))(o); },
      const_cast<void*>(static_cast<const void*>(&f)));
}

// ---------------------------------------------------------------------------------------------
// Log: fixed-format debug lines with no level.
void log(const char* text);
// printf-style; the game passes constant format strings only.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Whether lines also go to standard error (they do unless turned off: long unattended runs, which
// count them through an observer, keep the error stream for what goes wrong).
void setLogEcho(bool on);

// A JSON string literal of the text (quotes included), as observers' records use.
std::string jsonQuote(const std::string& s);

// ---------------------------------------------------------------------------------------------
// Settings store: typed int and bool values in one file. Thread-safe, and a read never waits for
// the disk. A flush writes a temporary file beside the real one (beside a symbolic link's target:
// the link stays), syncs it and renames it over the old one, so the file is always the old or the
// new one. Nothing unread is written over: a file with bad lines keeps every line that parses and
// a copy of the whole goes aside as "<path>.corrupt" (then "<path>.corrupt-2" and so on, never
// over an earlier copy); a file that cannot be read is moved aside so; something that is not a
// file (a FIFO, a folder) is left alone and never written over. Each trouble is logged once.
class Settings {
 public:
  static Settings& instance();

  // Points the store at a file and loads it. Values stored before any file was opened (a host
  // entry that came first) win over the file's and are written at once.
  void open(const std::string& path);
  const std::string& path() const { return path_; }

  int intValue(const char* key);
  int intValue(const char* key, int defaultValue);
  bool boolValue(const char* key);
  bool boolValue(const char* key, bool defaultValue);
  void storeInt(const char* key, int value);
  void storeBool(const char* key, bool value);
  // Returns false when the file could not be written (the values stay in memory).
  bool flush();
  // Test aid: the raw map.
  std::map<std::string, std::string> snapshot();
  void clearForTests();

  // The file's text format on its own: a header line, one "<key> <int|bool> <value>" line per
  // entry (keys escaped), an end line. Reading keeps every entry line that parses.
  struct Text {
    std::map<std::string, std::string> values;  // as snapshot() gives them
    std::size_t badLines = 0;
    bool whole = false;  // header, good entries and the end line, nothing else
  };
  static Text parseText(std::string_view text);
  static std::string formatText(const std::map<std::string, std::string>& values);

 private:
  bool writeHoldingFileLock();
  void say(const std::string& problem);

  std::mutex fileMutex_;  // held while the file is read or written, never for a value
  std::mutex mutex_;      // the values
  std::string path_;
  std::string target_;    // path_ with symbolic links followed: the file written
  bool writable_ = true;  // false: something there could not be read and is not written over
  std::map<std::string, std::string> values_;   // "i:<n>" or "b:0/1"
  std::map<std::string, std::string> pending_;  // stored before any file was opened
  std::string lastProblem_;                     // said last (under fileMutex_)
};

// ---------------------------------------------------------------------------------------------
// Audio. The engine-level facade records every call for observers and forwards to a sink that
// plays (SDL_mixer) or does nothing (headless).
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void playMusic(const std::string& /*file*/, bool /*loop*/) {}
  virtual void pauseMusic() {}
  virtual void resumeMusic() {}
  virtual void stopMusic() {}
  virtual void setMusicVolume(float) {}
  virtual void playSound(unsigned /*id*/, const std::string& /*file*/, bool /*loop*/) {}
  virtual void stopSound(unsigned /*id*/) {}
  virtual void stopAllSounds() {}
  virtual void pauseAllSounds() {}
  virtual void resumeAllSounds() {}
  virtual void setSoundVolume(float) {}
  // Lets the facade know when a one-shot effect has finished (optional).
  virtual bool isSoundPlaying(unsigned /*id*/) { return true; }
};

class Audio {
 public:
  static Audio& instance();
  void setSink(std::unique_ptr<AudioSink> sink);

  void playMusic(const char* file, bool loop = false);
  void pauseMusic();
  // No-op unless paused.
  void resumeMusic();
  void stopMusic();
  bool musicPlaying() const { return musicState_ == MusicState::Playing; }
  bool musicPaused() const { return musicState_ == MusicState::Paused; }
  void setMusicVolume(float v);
  float musicVolume() const { return musicVolume_; }

  // Ids start at 1 and are never reused; at volume 0 calls still return ids.
  unsigned playSound(const char* file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                     float gain = 1.0f);
  // Unknown, finished or 0 ids do nothing.
  void stopSound(unsigned id);
  void stopAllSounds();
  void pauseAllSounds();
  void resumeAllSounds();
  void setSoundVolume(float v);
  float soundVolume() const { return effectsVolume_; }
  // Effects still counted as playing (looping ones until stopped; paused ones are not).
  std::vector<unsigned> playingSounds() const;
  const std::string& currentMusic() const { return music_; }
  void reset();

 private:
  enum class MusicState { Stopped, Playing, Paused };
  void pruneFinished();
  struct Effect {
    unsigned id = 0;
    std::string file;
    bool loop = false;
    bool paused = false;
  };
  // The sink used until a back-end installs one: it plays nothing.
  static std::unique_ptr<AudioSink> silentSink();
  std::unique_ptr<AudioSink> sink_ = silentSink();
  std::string music_;
  MusicState musicState_ = MusicState::Stopped;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextId_ = 1;
  std::vector<Effect> effects_;
};

// ---------------------------------------------------------------------------------------------
// Platform glue: device language and links.
class Platform {
 public:
  static Platform& instance();
  // ISO 639-1 code in lower case ("en"); shorter or empty codes count as "other".
  std::string deviceLanguageCode() const { return language_; }
  void setDeviceLanguageCode(std::string code) { language_ = std::move(code); }
  // Fire and forget. Only https addresses are opened.
  void openLink(const std::string& url);
  // What actually opens a link (desktop: xdg-open without a shell; tests: nothing).
  void setLinkOpener(std::function<void(const std::string&)> f) { opener_ = std::move(f); }

 private:
  std::string language_ = "en";
  std::function<void(const std::string&)> opener_;
};

// ---------------------------------------------------------------------------------------------
// One shared random source of uniform 32-bit values, seedable.
class Random {
 public:
  static Random& instance();
  void seed(std::uint64_t s);
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
  std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};
inline std::uint32_t random32() {
  return Random::instance().next();
}

// ---------------------------------------------------------------------------------------------
// Host entries: native methods the host calls. The game registers them by name; the JNI layer,
// the runner's scripts and the tests call them through here (from any thread).
void registerHostEntry(const std::string& name, std::function<void()> fn);
// Returns false when no entry has that name.
bool callHostEntry(const std::string& name);
std::vector<std::string> hostEntryNames();

}  // namespace eng
