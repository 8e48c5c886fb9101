// Sound on a device: the audio facade's calls reach the engine's Java helper with their files,
// loops, volumes and the facade's own ids, and only the calls a player would hear a difference
// from cross over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/jni_bridge.h"
#include "eng/services.h"
#include "test_vm.h"

namespace {

using Calls = std::vector<std::string>;
using testvm::takeSounds;

// The Java side lets a one-shot effect end by itself.
void finishOnJavaSide(unsigned id) {
  JNIEnv* env = testvm::env();
  const jclass helper = testvm::host().helper;
  env->CallStaticVoidMethod(helper, env->GetStaticMethodID(helper, "finishEffect", "(I)V"),
                            static_cast<jint>(id));
  EXPECT_FALSE(env->ExceptionCheck());
}

// No fixture: the sound back-end the library's load hook installed.
TEST(JavaSoundAtLoad, TheLibrarysSoundGoesToJava) {
  testvm::host();
  takeSounds();
  eng::Audio::instance().stopMusic();
  EXPECT_EQ(takeSounds(), Calls{"stopMusic()"});
}

class JavaSound : public ::testing::Test {
 protected:
  void SetUp() override {
    testvm::host();
    audio.reset();
    audio.setSink(eng::makeJavaAudioSink());
    takeSounds();
  }
  void TearDown() override { audio.stopAllSounds(); }
  eng::Audio& audio = eng::Audio::instance();
};

TEST_F(JavaSound, MusicCallsReachTheHelperInOrder) {
  audio.playMusic("Tidora_BG.mp3", true);
  audio.setMusicVolume(0.5f);
  audio.pauseMusic();
  audio.resumeMusic();
  audio.resumeMusic();  // not paused: nothing to resume
  audio.setMusicVolume(0.0f);
  audio.stopMusic();
  EXPECT_EQ(takeSounds(),
            (Calls{"playMusic(Tidora_BG.mp3,true)", "setMusicVolume(0.5)", "pauseMusic()",
                   "resumeMusic()", "setMusicVolume(0.0)", "stopMusic()"}));
}

TEST_F(JavaSound, EffectsCarryTheLibrarysIdsAndStopOnlyWhilePlaying) {
  const unsigned tap = audio.playSound("Tap.mp3");
  const unsigned loop = audio.playSound("trimmer sound.mp3", true);
  EXPECT_EQ(takeSounds(),
            (Calls{"playEffect(1,Tap.mp3,false)", "playEffect(2,trimmer sound.mp3,true)"}));
  EXPECT_EQ(audio.playingSounds(), (std::vector<unsigned>{tap, loop}));

  // The one-shot ends on the Java side: stopping it later reaches nothing there, while the
  // loop plays on until stopped. Stopping 0 or an unknown id does nothing.
  finishOnJavaSide(tap);
  EXPECT_EQ(audio.playingSounds(), (std::vector<unsigned>{loop}));
  audio.stopSound(tap);
  audio.stopSound(0);
  audio.stopSound(77);
  audio.stopSound(loop);
  audio.stopSound(loop);
  EXPECT_EQ(takeSounds(), Calls{"stopEffect(2)"});

  // Ids are never reused, and play calls still cross over with the effects turned down.
  audio.setSoundVolume(0.0f);
  EXPECT_EQ(audio.playSound("Tap.mp3"), 3u);
  EXPECT_EQ(takeSounds(), (Calls{"setEffectsVolume(0.0)", "playEffect(3,Tap.mp3,false)"}));
}

TEST_F(JavaSound, PauseAndResumeOfAllEffectsCrossOverOnlyWhenSomethingWasPaused) {
  audio.resumeAllSounds();  // nothing paused
  audio.playSound("shower_playing.mp3", true);
  audio.pauseAllSounds();
  audio.resumeAllSounds();
  audio.stopAllSounds();
  EXPECT_EQ(takeSounds(), (Calls{"playEffect(1,shower_playing.mp3,true)", "pauseAllEffects()",
                                 "resumeAllEffects()", "stopAllEffects()"}));
  const std::string output = testvm::vmOutput();
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace
