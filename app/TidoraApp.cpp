/*
 * Prepares the runtime, the stored settings and the audio before the first scene runs, and stops
 * and restarts frames and sound as the app leaves and regains the screen. Settings link the steps:
 * launch writes the defaults on a first run, then derives both volumes from what is stored, and
 * the return to the foreground consults the music switch once more. The library entry owns the app
 * object, and its caller only borrows it.
 */
#include "app/TidoraApp.h"

#include "app/Globals.h"
#include "bridge/HostEntries.h"
#include "shell/Loading_Screen.h"
#include "shell/Shell_Common.h"

void TidoraApp::chooseSurfaceFormat() {
  eng::SurfaceFormat attrs;
  attrs.red = 8;
  attrs.green = 8;
  attrs.blue = 8;
  attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  attrs.samples = 0;
  eng::App::setSurfaceFormat(attrs);
}

bool TidoraApp::onLaunch() {
  eng::Runtime* runtime = eng::Runtime::instance();
  // A surface set before launch is kept; otherwise one is made here, because the design size below
  // is set through this pointer.
  if (runtime->surface() == nullptr) runtime->setSurface(eng::Surface::make("Vexmora"));
  runtime->setStatsShown(false);
  runtime->setFrameInterval(1.0 / 60.0);
  runtime->surface()->setDesignSize(1024, 768, eng::Fit::Stretch);

  eng::Settings& store = eng::Settings::instance();
  // The marker is written along with the defaults, so the next launch finds 1 and leaves the
  // player's values alone.
  if (store.intValue(keys::temp) != 1) {
    store.storeInt(keys::temp, 1);
    store.flush();
    store.storeInt(keys::Winning_score, 0);
    store.flush();
    store.storeBool(keys::IS_BackGround_Sound, true);
    store.flush();
    store.storeBool(keys::IS_VFX_Sound, true);
    store.flush();
    store.storeBool(keys::Lock_Level_12_open, false);
    store.flush();
    store.storeBool(keys::Lock_Level_13_open, false);
    store.flush();
    store.storeBool(keys::Lock_Level_14_open, false);
    store.flush();
    eng::log("Lock_Level_12_open ,  Lock_Level_13_open  ,  Lock_Level_14_open = 0");
  }

  eng::Audio& audio = eng::Audio::instance();
  audio.playMusic("Tidora_BG.mp3", true);
  if (store.boolValue(keys::IS_BackGround_Sound, true)) {
    eng::log("IS_BackGround_Sound= TRUE");
    audio.setMusicVolume(1.0f);
  } else {
    audio.setMusicVolume(0.0f);
  }
  // Effects have their own switch, so they can be silent while the music plays, or the reverse.
  if (store.boolValue(keys::IS_VFX_Sound, true)) {
    eng::log("IS_VFX_Sound = TRUE");
    audio.setSoundVolume(1.0f);
  } else {
    audio.setSoundVolume(0.0f);
  }

  runtime->startWith(Loading_Screen::createScene());
  return true;
}

void TidoraApp::onBackground() {
  eng::Runtime::instance()->pauseFrames();
  eng::Audio::instance().pauseMusic();
  // A looping work sound would otherwise play on while the app cannot be seen.
  eng::Audio::instance().pauseAllSounds();
}

void TidoraApp::onForeground() {
  eng::Runtime::instance()->resumeFrames();
  eng::Audio::instance().resumeAllSounds();
  if (eng::Settings::instance().boolValue(keys::IS_BackGround_Sound, true)) {
    eng::Audio::instance().resumeMusic();
  }
}

std::unique_ptr<eng::App> Make_Tidora_App() {
  // Registration runs again on every call, before the new app object exists.
  Register_Host_Entries();
  return std::make_unique<TidoraApp>();
}

eng::App* Tidora_Library_Entry() {
  // Static, so the object outlives this call and the returned pointer stays valid until the next
  // call or program exit.
  static std::unique_ptr<eng::App> holder;
  eng::log("Tidora: library loaded, creating the application");
  holder.reset();
  holder = Make_Tidora_App();
  return holder.get();
}
