// Music and sound effects through SDL_mixer.
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

namespace {

constexpr int kChannels = 32;

int mixVolume(float v) {
  // Adding 0.5 rounds to the nearest step of MIX_MAX_VOLUME (128): 0.3 gives 38.4 + 0.5, cut to
  // 38.
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Plays one piece of music and up to kChannels effects at once. Without a device `open_` stays
// false: the play calls then do nothing, and volumes are just remembered.
class MixerSink : public AudioSink {
 public:
  explicit MixerSink(std::string assetsDir) : assets_(std::move(assetsDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logf("Sound off: no audio device (%s)", SDL_GetError());
      return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      // The subsystem stays until the sink goes: quitting it waits for SDL's device-watching
      // thread to wake (a tenth of a second), which would hold up the first frame.
      logf("Sound off: no audio device (%s)", Mix_GetError());
      return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
  }

  ~MixerSink() override {
    if (!open_) {
      if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    // Playback stops before the music and chunks are freed, and those are freed before the mixer
    // that loaded them closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void playMusic(const std::string& file, bool loop) override {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Cleared so that a missing or unreadable file below leaves no pointer to freed music for the
    // next call or the destructor.
    music_ = nullptr;
    const std::string path = assets_ + "/" + file;
    if (!exists(path)) {
      missing(file);
      return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      missing(file + " (" + Mix_GetError() + ")");
      return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // Music counts plays, so 1 is once; effects in playSound count repeats, so there 0 is once. -1
    // loops for ever in both.
    Mix_PlayMusic(music_, loop ? -1 : 1);
  }
  void pauseMusic() override {
    if (open_) Mix_PauseMusic();
  }
  void resumeMusic() override {
    if (open_) Mix_ResumeMusic();
  }
  void stopMusic() override {
    if (open_) Mix_HaltMusic();
  }
  void setMusicVolume(float v) override {
    // Kept even with no music loaded; playMusic applies it to the next piece.
    musicVolume_ = v;
    if (open_) Mix_VolumeMusic(mixVolume(v));
  }

  void playSound(unsigned id, const std::string& file, bool loop) override {
    if (!open_) return;
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;  // every channel busy: this one stays silent
    Mix_Volume(ch, mixVolume(effectsVolume_));
    owner_[ch] = id;
  }
  void stopSound(unsigned id) override {
    const int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
  }
  void stopAllSounds() override {
    if (open_) Mix_HaltChannel(-1);
  }
  void pauseAllSounds() override {
    if (open_) Mix_Pause(-1);
  }
  void resumeAllSounds() override {
    if (open_) Mix_Resume(-1);
  }
  void setSoundVolume(float v) override {
    effectsVolume_ = v;
    if (open_) Mix_Volume(-1, mixVolume(v));
  }
  // A paused effect still counts as playing, since Mix_Playing does not look at pausing.
  bool isSoundPlaying(unsigned id) override { return channelOf(id) >= 0; }

 private:
  static bool exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
  }
  void missing(const std::string& what) {
    if (said_.insert(what).second) logf("Sound file missing, silent: %s", what.c_str());
  }
  Mix_Chunk* effect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    const std::string path = assets_ + "/" + file;
    Mix_Chunk* c = exists(path) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (!c) missing(file);
    // Null is stored too, so a missing file is not looked for on disk at each play. The map owns
    // the chunks until the destructor frees them.
    chunks_[file] = c;
    return c;
  }
  int channelOf(unsigned id) const {
    // 0 marks a channel that has had no effect yet, so it cannot name one. `open_` is tested
    // because owner_ stays empty without a device.
    if (!open_ || id == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
      // Owners are not reset when an effect ends, so a match counts only while the channel still
      // plays.
      if (owner_[ch] == id && Mix_Playing(ch)) return ch;
    }
    return -1;
  }

  std::string assets_;
  bool open_ = false;
  bool subsystem_ = false;  // SDL's audio subsystem started
  Mix_Music* music_ = nullptr;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::vector<unsigned> owner_;  // effect id per channel
  std::unordered_set<std::string> said_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace

std::unique_ptr<AudioSink> makeMixerSink(const std::string& assetsDir) {
  return std::make_unique<MixerSink>(assetsDir);
}

}  // namespace eng::sdl
