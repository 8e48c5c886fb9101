// Sound through SDL_mixer with the dummy audio driver: real files play, missing ones stay
// silent with one log line, and nothing fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "support/LogLines.h"

namespace {

namespace fs = std::filesystem;

// A tenth of a second of a quiet 8-bit mono tone.
void writeWav(const fs::path& p) {
  const std::uint32_t rate = 8000, n = rate / 10;
  std::ofstream f(p, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + n);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  f.write("data", 4);
  u32(n);
  for (std::uint32_t i = 0; i < n; ++i) f.put(static_cast<char>(128 + ((i / 8) % 2 ? 20 : -20)));
}

TEST(MixerSinkTest, PlaysRealFilesAndStaysSilentForMissingOnes) {
  const fs::path dir = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  writeWav(dir / "Beep.wav");
  testkit::LogLines logs;
  {
    std::unique_ptr<eng::AudioSink> sink = eng::sdl::makeMixerSink(dir.string());
    if (logs.mentioning("no audio device") > 0) {
      fs::remove_all(dir);
      GTEST_SKIP() << "no audio driver here";
    }
    sink->playSound(1, "Beep.wav", true);
    EXPECT_TRUE(sink->isSoundPlaying(1));
    sink->setSoundVolume(0.0f);  // still playing, only silent
    EXPECT_TRUE(sink->isSoundPlaying(1));
    sink->stopSound(1);
    EXPECT_FALSE(sink->isSoundPlaying(1));

    sink->playSound(2, "Missing.mp3", false);
    sink->playSound(3, "Missing.mp3", true);
    EXPECT_FALSE(sink->isSoundPlaying(3));
    sink->playMusic("Missing_BG.mp3", true);
    sink->pauseMusic();
    sink->resumeMusic();
    sink->stopSound(99);  // unknown ids do nothing
    EXPECT_EQ(logs.mentioning("Missing.mp3"), 1u);
    EXPECT_EQ(logs.mentioning("Missing_BG.mp3"), 1u);
  }
  fs::remove_all(dir);
}

}  // namespace
