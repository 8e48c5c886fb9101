// The runner: the composition root that picks the back-end, the host stand-in and the input
// source, then plays the game.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>

#include "app_factory.h"
#include "auto_host.h"
#include "eng/engine.h"
#include "eng/headless.h"
#include "eng_gles/gles.h"
#include "eng_sdl/media.h"
#include "options.h"
#include "play.h"
#include "script.h"
#include "trace.h"

namespace {

namespace fs = std::filesystem;

std::atomic<bool> g_interrupted{false};

void onSignal(int) {
  g_interrupted = true;
}

// The settings file when playing: the user's data folder, as the device keeps it in its own.
std::string userSettingsPath() {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  fs::path dir = base / "tidora";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return (dir / "settings").string();
}

// "de_DE.UTF-8" -> "de"; the device language of the desktop.
std::string desktopLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s = v;
    std::string code;
    for (char c : s) {
      if (!std::isalpha(static_cast<unsigned char>(c))) break;
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix") return "en";
    return code;
  }
  return "en";
}

class Runner : public runner::ScriptHooks {
 public:
  Runner(const runner::Options& o, eng::Headless& h, runner::Trace* trace,
         runner::AutoHost* autoHost, eng::sdl::Window* window)
      : o_(o), h_(h), trace_(trace), auto_(autoHost), window_(window) {}

  // Returns the process exit code.
  int runScript(const runner::Script& s) {
    script_ = &s;
    return runner::playScript(s, h_, *this) ? 0 : 1;
  }

  // Headless without a script: frames as fast as they can until interrupted.
  int runForever() {
    while (!stopped()) frame();
    return 0;
  }

  // The window with the mouse as the finger.
  int play() {
    while (!stopped()) {
      if (window_ && window_->isMinimised()) {
        between();
        eng::sdl::sleepMs(16);
        continue;
      }
      frame();
    }
    return 0;
  }

  bool stopped() const override { return stop_ || g_interrupted; }

  bool shot(const runner::Command& c) override {
    const std::string path = (fs::path(o_.shotDir) / (c.name + ".png")).string();
    std::string why;
    if (saveShot(path, why)) return true;
    std::cerr << "tidora: " << script_->file << ":" << c.line << ": cannot save " << path << ": "
              << why << "\n";
    return false;
  }

  void dump() override {
    if (trace_) trace_->tree(eng::Runtime::instance()->currentScene());
  }

  // What the desktop does between frames.
  void between() override {
    if (auto_) {
      for (const std::string& e : auto_->due()) h_.hostEntry(e);
    }
    if (!window_) return;
    eng::sdl::Window::Events ev = window_->poll(o_.script.empty());
    if (ev.quit) stop_ = true;
    if (ev.background) h_.background();
    if (ev.foreground) h_.foreground();
    if (window_->isMinimised()) return;
    window_->present();
    pace();
  }

 private:
  void frame() {
    h_.frames(1);
    between();
  }

  // The frame as the chosen renderer draws it, off screen (made on the first shot).
  bool saveShot(const std::string& path, std::string& why) {
    if (o_.renderer == runner::RendererKind::Gles) {
      if (!glShots_) glShots_ = std::make_unique<eng::gles::Offscreen>();
      if (!glShots_->failure().empty()) {
        why = glShots_->failure();
        return false;
      }
      glShots_->renderFrame();
      return glShots_->savePng(path, &why);
    }
    if (!sdlShots_) sdlShots_ = std::make_unique<eng::sdl::Offscreen>();
    sdlShots_->renderFrame();
    return sdlShots_->savePng(path, &why);
  }

  // Real time only paces the window; game time stays the frame count.
  void pace() {
    const double step = 1000.0 / 60.0;
    const std::uint64_t now = eng::sdl::realTicksMs();
    if (nextMs_ == 0 || now > nextMs_ + 4 * step) nextMs_ = static_cast<double>(now);
    nextMs_ += step;
    if (nextMs_ > static_cast<double>(now)) {
      eng::sdl::sleepMs(static_cast<unsigned>(nextMs_ - static_cast<double>(now)));
    }
  }

  const runner::Options& o_;
  eng::Headless& h_;
  runner::Trace* trace_;
  runner::AutoHost* auto_;
  eng::sdl::Window* window_;
  const runner::Script* script_ = nullptr;
  std::unique_ptr<eng::sdl::Offscreen> sdlShots_;
  std::unique_ptr<eng::gles::Offscreen> glShots_;
  bool stop_ = false;
  double nextMs_ = 0;
};

int badUsage(const std::string& why) {
  std::cerr << "tidora: " << why << "\nTry 'tidora --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<runner::Options> parsed =
      runner::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) return badUsage(error);
  const runner::Options& o = *parsed;
  if (o.help) {
    std::cout << runner::usage();
    return 0;
  }

  std::optional<runner::Script> script;
  if (!o.script.empty()) {
    script = runner::loadScript(o.script, error);
    if (!script) {
      std::cerr << "tidora: " << error << "\n";
      return 2;
    }
    std::error_code ec;
    fs::create_directories(o.shotDir, ec);
    if (!fs::is_directory(o.shotDir, ec))
      return badUsage("cannot use the shot folder " + o.shotDir);
  }
  const bool scripted = script.has_value();
  const bool unattended = scripted || o.headless;

  runner::Trace trace;
  const bool tracing = !o.trace.empty();
  if (tracing && !trace.open(o.trace, error)) return badUsage(error);

  std::unique_ptr<eng::sdl::Window> window;
  if (!o.headless) {
    window =
        eng::sdl::Window::open("Tidora", &error,
                               o.renderer == runner::RendererKind::Gles ? eng::sdl::Drawing::Gles
                                                                        : eng::sdl::Drawing::Sdl);
    if (!window) {
      std::cerr << "tidora: cannot open a window: " << error
                << ". Use --headless to run without a display.\n";
      return 1;
    }
  }

  eng::Headless::Options ho;
  ho.settingsPath = !o.settings.empty() ? o.settings : unattended ? "" : userSettingsPath();
  ho.seed = o.seed.value_or(unattended
                                ? 1
                                : static_cast<std::uint64_t>(
                                      std::chrono::system_clock::now().time_since_epoch().count()));
  ho.language = unattended ? "en" : desktopLanguage();
  ho.hostScale = o.scale;
  const runner::HostMode host =
      o.host.value_or(scripted ? runner::HostMode::Record : runner::HostMode::Auto);
  ho.host = host == runner::HostMode::None ? eng::Headless::HostMode::None
                                           : eng::Headless::HostMode::Record;
  ho.assetsDir = !o.assets.empty() ? o.assets : std::string(TIDORA_SOURCE_DIR) + "/assets";
  // What happens goes to the trace, when one is asked for; an hour of play would otherwise keep
  // tens of megabytes nobody reads.
  ho.record = false;
  if (std::error_code ec; !fs::is_directory(ho.assetsDir, ec)) {
    std::cerr << "tidora: no assets folder " << ho.assetsDir
              << ": every picture is a placeholder and the game is silent\n";
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  runner::AutoHost autoHost;
  // The driver sets the services up afresh at launch and then asks for the app; the desktop's
  // media go in at that moment, so the launch hook already plays through them.
  auto makeApp = [&]() {
    eng::sdl::initMedia();
    if (window) eng::Audio::instance().setSink(eng::sdl::makeMixerSink(ho.assetsDir));
    if (window && !scripted) eng::Platform::instance().setLinkOpener(eng::sdl::openLinkOnDesktop);
    return runner::makeApp();
  };
  eng::Headless h(ho, makeApp);
  if (tracing) eng::addObserver(&trace);
  if (host == runner::HostMode::Auto) eng::addObserver(&autoHost);
  h.launch();

  int rc = 0;
  {
    Runner r(o, h, tracing ? &trace : nullptr, host == runner::HostMode::Auto ? &autoHost : nullptr,
             window.get());
    rc = scripted ? r.runScript(*script) : window ? r.play() : r.runForever();
  }
  eng::removeObserver(&autoHost);
  if (tracing) eng::removeObserver(&trace);
  return rc;
}
