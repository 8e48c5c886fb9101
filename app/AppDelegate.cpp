/*
 * Sets up the drawing surface, settings and sound at launch, then hands control to the loading
 * screen. The launch hook works in a fixed order: the view, the first-run defaults, the volumes
 * read back from those settings, and last the first scene. The background and foreground hooks
 * pause and resume frames and audio, reading the stored music switch again on return. The free
 * functions at the end create the application object and keep it alive.
 */
#include "app/AppDelegate.h"

#include "app/Globals.h"
#include "bridge/HostEntries.h"
#include "shell/Loading_Screen.h"
#include "shell/Shell_Common.h"

void AppDelegate::initGLContextAttrs() {
  eng::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  eng::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  eng::Director* director = eng::Director::getInstance();
  if (director->getOpenGLView() == nullptr) director->setOpenGLView(eng::GLView::create("Vexmora"));
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60.0);
  director->getOpenGLView()->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::EXACT_FIT);

  eng::Settings& store = eng::Settings::instance();
  // A stored value other than 1 counts as a first run. Later launches skip the block, so the
  // score, sound switches and unlocked levels survive.
  if (store.getIntegerForKey(keys::temp) != 1) {
    store.setIntegerForKey(keys::temp, 1);
    store.flush();
    store.setIntegerForKey(keys::Winning_score, 0);
    store.flush();
    store.setBoolForKey(keys::IS_BackGround_Sound, true);
    store.flush();
    store.setBoolForKey(keys::IS_VFX_Sound, true);
    store.flush();
    store.setBoolForKey(keys::Lock_Level_12_open, false);
    store.flush();
    store.setBoolForKey(keys::Lock_Level_13_open, false);
    store.flush();
    store.setBoolForKey(keys::Lock_Level_14_open, false);
    store.flush();
    eng::log("Lock_Level_12_open ,  Lock_Level_13_open  ,  Lock_Level_14_open = 0");
  }

  eng::Audio& audio = eng::Audio::instance();
  audio.playBackgroundMusic("Tidora_BG.mp3", true);
  // The track has been started whichever way the switch is set; off only means volume 0. The
  // fallback true covers a missing key.
  if (store.getBoolForKey(keys::IS_BackGround_Sound, true)) {
    eng::log("IS_BackGround_Sound= TRUE");
    audio.setBackgroundMusicVolume(1.0f);
  } else {
    audio.setBackgroundMusicVolume(0.0f);
  }
  if (store.getBoolForKey(keys::IS_VFX_Sound, true)) {
    eng::log("IS_VFX_Sound = TRUE");
    audio.setEffectsVolume(1.0f);
  } else {
    audio.setEffectsVolume(0.0f);
  }

  director->runWithScene(Loading_Screen::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  eng::Director::getInstance()->stopAnimation();
  eng::Audio::instance().pauseBackgroundMusic();
  // A looping work sound would otherwise play on while the app cannot be seen.
  eng::Audio::instance().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
  eng::Director::getInstance()->startAnimation();
  eng::Audio::instance().resumeAllEffects();
  // Effects resume unconditionally, but music that is switched off stays paused.
  if (eng::Settings::instance().getBoolForKey(keys::IS_BackGround_Sound, true)) {
    eng::Audio::instance().resumeBackgroundMusic();
  }
}

std::unique_ptr<eng::Application> createTidoraApp() {
  registerHostEntries();
  return std::make_unique<AppDelegate>();
}

eng::Application* Tidora_Library_Entry() {
  static std::unique_ptr<eng::Application> holder;
  eng::log("Tidora: library loaded, creating the application");
  // Destroys the old object before the new one is built; assignment alone would have both alive
  // for a moment. Pointers returned by earlier calls dangle from here on.
  holder.reset();
  holder = createTidoraApp();
  return holder.get();
}
