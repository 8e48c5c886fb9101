/*
 * Keeps one headless game at a time and replays an input script on it to reach the moment a
 * benchmark measures. Playing a script loads it, discards the previous game, launches a new one
 * and lets a hooks object signal the stop at the wanted shot. A reference obtained from the driver
 * is therefore dead once another script is played or the stage is closed.
 */
#include "game_stage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "runner/app_factory.h"
#include "runner/play.h"

namespace bench {

namespace fs = std::filesystem;

namespace {

std::string scriptPath(const std::string& script) {
  return std::string(TIDORA_SOURCE_DIR) + "/runner/scripts/" + script;
}

runner::Script load(const std::string& script) {
  std::string error;
  std::optional<runner::Script> s = runner::loadScript(scriptPath(script), error);
  if (!s) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    std::exit(2);
  }
  return *s;
}

// Stops in front of the wanted shot.
class UntilShot : public runner::ScriptHooks {
 public:
  explicit UntilShot(std::string shot) : shot_(std::move(shot)) {}
  bool stopped() const override { return reached_; }
  bool shot(const runner::Command& c) override {
    // Stays true once set, so a later shot with another name cannot undo the stop.
    reached_ = reached_ || c.name == shot_;
    return true;
  }
  bool reached() const { return reached_; }

 private:
  std::string shot_;
  bool reached_ = false;
};

}  // namespace

namespace {
// Returns the owning pointer by reference, so callers can both fill and empty it.
std::unique_ptr<eng::Headless>& stage() {
  static std::unique_ptr<eng::Headless> h;
  return h;
}
}  // namespace

eng::Headless& driver() {
  if (!stage()) {
    eng::Headless::Options o;
    o.assetsDir = std::string(TIDORA_SOURCE_DIR) + "/assets";
    stage() = std::make_unique<eng::Headless>(o, [] {
      eng::sdl::initMedia();
      return runner::makeApp();
    });
  }
  return *stage();
}

void closeStage() {
  stage().reset();
}

void playUntil(const std::string& script, const std::string& shot) {
  const runner::Script s = load(script);
  // Without this, driver() would hand back the game left by the previous script, with its state.
  closeStage();
  eng::Headless& h = driver();
  h.launch();
  UntilShot hooks(shot);
  runner::playScript(s, h, hooks);
  // An empty name asks for the whole script, so reaching no shot is then no error.
  if (!shot.empty() && !hooks.reached()) {
    std::fprintf(stderr, "bench: %s has no shot %s\n", script.c_str(), shot.c_str());
    std::exit(2);
  }
}

std::vector<std::string> shotsOf(const std::string& script) {
  std::vector<std::string> out;
  // Naming the data member directly keeps the temporary script alive for the whole loop.
  for (const runner::Command& c : load(script).commands) {
    if (c.kind == runner::Command::Kind::Shot) out.push_back(c.name);
  }
  return out;
}

std::vector<std::string> allScripts() {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(scriptPath(""), ec)) {
    if (e.path().extension() == ".txt") out.push_back(e.path().filename().string());
  }
  // Directory order is unspecified, so sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace bench
