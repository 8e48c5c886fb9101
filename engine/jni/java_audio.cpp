// Sound on a device: every music and effect call goes to a static method of the engine's Java
// helper (kEngineHelperClass), which plays the file of that name from the assets. Effects carry
// the facade's own ids, which stay unique whatever the Java side numbers its streams by: the
// helper keeps the map from ours to its own.
#include <string>
#include <vector>

#include "eng/jni_bridge.h"
#include "eng/services.h"

namespace eng {
namespace {

// The helper's sound methods (all static):
//   playMusic(String file, boolean loop), pauseMusic(), resumeMusic(), stopMusic(),
//   setMusicVolume(float volume), playEffect(int id, String file, boolean loop),
//   stopEffect(int id), stopAllEffects(), pauseAllEffects(), resumeAllEffects(),
//   setEffectsVolume(float volume), boolean isEffectPlaying(int id).
// Volumes run from 0 to 1. A helper without one of them leaves that call silent (logged once).
class JavaAudioSink : public AudioSink {
 public:
  void playMusic(const std::string& file, bool loop) override {
    call("playMusic", "(Ljava/lang/String;Z)V", {JavaArg::ofString(file), JavaArg::ofBool(loop)});
  }
  void pauseMusic() override { call("pauseMusic", "()V", {}); }
  void resumeMusic() override { call("resumeMusic", "()V", {}); }
  void stopMusic() override { call("stopMusic", "()V", {}); }
  void setMusicVolume(float v) override { call("setMusicVolume", "(F)V", {JavaArg::ofFloat(v)}); }
  void playSound(unsigned id, const std::string& file, bool loop) override {
    call("playEffect", "(ILjava/lang/String;Z)V",
         {idArg(id), JavaArg::ofString(file), JavaArg::ofBool(loop)});
  }
  void stopSound(unsigned id) override { call("stopEffect", "(I)V", {idArg(id)}); }
  void stopAllSounds() override { call("stopAllEffects", "()V", {}); }
  void pauseAllSounds() override { call("pauseAllEffects", "()V", {}); }
  void resumeAllSounds() override { call("resumeAllEffects", "()V", {}); }
  void setSoundVolume(float v) override { call("setEffectsVolume", "(F)V", {JavaArg::ofFloat(v)}); }
  // Without an answer a one-shot counts as finished, so the facade's list stays short.
  bool isSoundPlaying(unsigned id) override {
    JavaBridge& bridge = javaBridge();
    const auto m = bridge.findStaticMethod(kEngineHelperClass, "isEffectPlaying", "(I)Z");
    return m && bridge.callStaticBool(*m, {idArg(id)});
  }

 private:
  static JavaArg idArg(unsigned id) { return JavaArg::ofInt(static_cast<int>(id)); }
  static void call(const char* name, const char* signature, const std::vector<JavaArg>& args) {
    JavaBridge& bridge = javaBridge();
    if (const auto m = bridge.findStaticMethod(kEngineHelperClass, name, signature)) {
      bridge.callStaticVoid(*m, args);
    }
  }
};

}  // namespace

std::unique_ptr<AudioSink> makeJavaAudioSink() {
  return std::make_unique<JavaAudioSink>();
}

}  // namespace eng
