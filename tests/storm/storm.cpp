#include "storm/storm.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "eng/headless.h"
#include "play.h"
#include "script.h"

#if defined(__SANITIZE_ADDRESS__)
#define TIDORA_STORM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDORA_STORM_ASAN 1
#endif
#endif
#ifdef TIDORA_STORM_ASAN
// The sanitizer's own count of live heap bytes (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // NOLINT: the sanitizer's name
#endif

namespace storm {

namespace {

using Phase = eng::InputRouter::FingerPhase;
using eng::Point;

// An action that has not come back after this long is a hang: the process says so and ends.
constexpr unsigned kWatchdogSeconds = 120;
constexpr std::string_view kShellScreens[] = {"Loading_Screen", "Main_Screen", "Level_Screen"};
constexpr const char* kHostEntries[] = {"callCppMethod", "IsBannerAdLoaded", "AppRated",
                                        "TimerStart", "KeybackCalled"};
constexpr float kWidth = 1024.0f;
constexpr float kHeight = 768.0f;

void onWatchdog(int) {
  constexpr char kSay[] = "storm: an action has not come back for 120 s: a hang\n";
  (void)!write(2, kSay, sizeof kSay - 1);
  _exit(124);
}

bool isShellScreen(const std::string& name) {
  return name.empty() || std::find(std::begin(kShellScreens), std::end(kShellScreens), name) !=
                             std::end(kShellScreens);
}

// What the game tells its host and observers; host entries arrive on another thread.
class Listener : public eng::Observer {
 public:
  void onHostCall(const std::string& method, const std::string&, const std::vector<std::string>&,
                  bool) override {
    if (method != "showRatingBarDialog") return;
    std::lock_guard lock(mutex_);
    ++ratings_;
    ++ratingsInScene_;
  }
  void onSceneRunning(const std::string&) override {
    std::lock_guard lock(mutex_);
    ratingsInScene_ = 0;
  }
  void onLog(const std::string&) override { ++logs_; }

  std::size_t ratings() {
    std::lock_guard lock(mutex_);
    return ratings_;
  }
  std::size_t ratingsInScene() {
    std::lock_guard lock(mutex_);
    return ratingsInScene_;
  }
  std::size_t logs() const { return logs_; }

 private:
  std::mutex mutex_;
  std::size_t ratings_ = 0;
  std::size_t ratingsInScene_ = 0;
  std::atomic<std::size_t> logs_{0};
};

bool visibleWithAncestors(const eng::Node* n) {
  for (; n != nullptr; n = n->parent()) {
    if (!n->isShown()) return false;
  }
  return true;
}

std::size_t countClass(eng::Scene* scene, const std::string& name) {
  std::size_t n = 0;
  eng::walkTree(scene, [&](eng::Node* node) { n += node->className() == name ? 1 : 0; });
  return n;
}

// The random player. Every gesture is a few touch events (or a key, a host entry, a trip to the
// background), with a frame or more between them, as fingers make them.
class Player {
 public:
  Player(testkit::GameDriver& game, std::uint64_t seed, Figures& figures)
      : h_(game.h()), figures_(figures), state_(seed * 2862933555777941757ULL + 1) {}

  // One gesture, drawn by its weight, and a frame or a few after it.
  void act();

  void wait(unsigned frames) {
    h_.frames(static_cast<int>(frames));
    figures_.frames += frames;
  }

 private:
  std::uint32_t next() {
    // PCG32: the same sequence on every machine (the standard distributions are not).
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rot) | (shifted << ((0u - rot) & 31u));
  }
  unsigned below(unsigned n) { return next() % n; }

 public:
  // A whole number in [0, n), from the player's own sequence.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : next() % n; }

 private:
  float between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(next() / 4294967296.0);
  }

  Point anywhere() { return {between(0, kWidth), between(0, kHeight)}; }
  // The centre of something drawn (a sprite, a button, an item), give or take a little.
  Point onSomething() {
    std::vector<const eng::Node*> drawn;
    eng::walkTree(h_.scene(), [&](eng::Node* n) {
      const eng::Extent e = n->extent();
      if (e.width <= 0 || e.height <= 0 || e.width * e.height > 0.6f * kWidth * kHeight) return;
      if (!visibleWithAncestors(n)) return;
      const Point c = h_.worldCentre(n);
      if (c.x < 0 || c.x > kWidth || c.y < 0 || c.y > kHeight) return;
      drawn.push_back(n);
    });
    if (drawn.empty()) return anywhere();
    const Point c = h_.worldCentre(drawn[below(static_cast<unsigned>(drawn.size()))]);
    return {c.x + between(-12, 12), c.y + between(-12, 12)};
  }

  // The gestures and how often each comes, out of the sum of the weights.
  struct Gesture {
    unsigned weight;
    void (Player::*play)();
  };
  static const Gesture kGestures[];
  static const unsigned kTotalWeight;

  void tapAnywhere() { tap(anywhere()); }
  void tapSomething() { tap(onSomething()); }
  void dragBetweenThings() { drag(onSomething(), onSomething()); }
  void dragAnywhere() { drag(anywhere(), anywhere()); }
  void rubSomething() { rub(onSomething()); }
  void longWait() { wait(30 + below(200)); }

  void touch(Phase phase, Point p, int finger = 0) {
    h_.touches({{phase, p, finger}});
    ++figures_.events;
    ++figures_.frames;
  }
  void tap(Point p) {
    touch(Phase::Began, p);
    wait(below(3));
    touch(Phase::Ended, p);
  }
  // Down, one move a frame along a straight line, up.
  void drag(Point from, Point to) {
    const unsigned moves = 2 + below(40);
    touch(Phase::Began, from);
    for (unsigned i = 1; i <= moves; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(moves);
      touch(Phase::Moved, from + (to - from) * k);
    }
    touch(Phase::Ended, to);
  }
  // To and fro across a spot, as a child scrubs.
  void rub(Point at) {
    const float reach = between(4, 60);
    const unsigned moves = 10 + below(120);
    touch(Phase::Began, at);
    for (unsigned i = 0; i < moves; ++i) {
      touch(Phase::Moved, {at.x + (i % 2 ? reach : -reach), at.y + between(-reach, reach) / 3});
    }
    touch(Phase::Ended, at);
  }
  // The lift never comes (the platform lost it): the next press of the finger starts afresh.
  void lostLift() {
    const Point at = onSomething();
    touch(Phase::Began, at);
    for (unsigned i = below(20); i > 0; --i) touch(Phase::Moved, at + Point(between(-40, 40), 0));
  }
  void cancelled() {
    const Point at = onSomething();
    touch(Phase::Began, at);
    for (unsigned i = below(20); i > 0; --i) touch(Phase::Moved, at + Point(0, between(-40, 40)));
    touch(Phase::Cancelled, at);
  }
  void twoFingers() {
    const Point a = onSomething(), b = onSomething();
    touch(Phase::Began, a, 0);
    touch(Phase::Began, b, 1);
    for (unsigned i = below(15); i > 0; --i) {
      touch(Phase::Moved, a + Point(between(-30, 30), between(-30, 30)), 0);
      touch(Phase::Moved, b + Point(between(-30, 30), between(-30, 30)), 1);
    }
    const bool firstUpFirst = below(2) == 0;
    touch(Phase::Ended, firstUpFirst ? a : b, firstUpFirst ? 0 : 1);
    touch(Phase::Ended, firstUpFirst ? b : a, firstUpFirst ? 1 : 0);
  }
  // Several events in one frame, in any order (a lift and the next press, a burst of moves).
  void sameFrame() {
    std::vector<eng::Headless::TouchEvent> burst;
    const Phase phases[] = {Phase::Began, Phase::Moved, Phase::Moved, Phase::Ended,
                            Phase::Cancelled};
    for (unsigned i = 2 + below(5); i > 0; --i)
      burst.push_back({phases[below(5)], below(3) ? onSomething() : anywhere(), 0});
    h_.touches(burst);
    figures_.events += burst.size();
    ++figures_.frames;
  }
  void backKey() {
    h_.key(6);
    ++figures_.events;
    ++figures_.frames;
  }
  // To the background and back, with the host calling in meanwhile now and then (a reward
  // usually arrives while the app is away).
  void awayAndBack() {
    h_.background();
    ++figures_.events;
    wait(below(30));
    if (below(2) == 0) hostEntry();
    h_.foreground();
    ++figures_.events;
  }
  void hostEntry() {
    h_.hostEntry(kHostEntries[below(std::size(kHostEntries))]);
    ++figures_.events;
  }

  eng::Headless& h_;
  Figures& figures_;
  std::uint64_t state_;
};

const Player::Gesture Player::kGestures[] = {
    {12, &Player::tapAnywhere}, {25, &Player::tapSomething}, {18, &Player::dragBetweenThings},
    {6, &Player::dragAnywhere}, {12, &Player::rubSomething}, {3, &Player::lostLift},
    {4, &Player::cancelled},    {3, &Player::twoFingers},    {4, &Player::sameFrame},
    {1, &Player::backKey},      {2, &Player::awayAndBack},   {4, &Player::hostEntry},
    {6, &Player::longWait},
};
const unsigned Player::kTotalWeight = [] {
  unsigned sum = 0;
  for (const Gesture& g : kGestures) sum += g.weight;
  return sum;
}();

void Player::act() {
  ++figures_.actions;
  unsigned roll = below(kTotalWeight);
  for (const Gesture& g : kGestures) {
    if (roll < g.weight) {
      (this->*g.play)();
      break;
    }
    roll -= g.weight;
  }
  wait(below(4));
}

// The storm of one level, round after round.
class Storm {
 public:
  Storm(const Level& level, const Options& options)
      : level_(level),
        options_(options),
        script_(loadScript(level)),
        game_(headlessOptions(options)),
        player_(game_, mixed(options.seed, level.name), figures_) {}

  Figures run() {
    eng::setLogEcho(false);
    eng::addObserver(&listener_);
    std::signal(SIGALRM, onWatchdog);
    game_.launch();
    const std::size_t rounds = std::max<std::size_t>(1, options_.rounds);
    for (std::size_t round = 0; round < rounds && !failed(); ++round) {
      alarm(kWatchdogSeconds);
      if (round > 0 && !script_.commands.empty()) {
        playScriptPart();
      } else if (!reach()) {
        break;
      }
      const std::size_t until = options_.events * (round + 1) / rounds;
      while (figures_.events < until && !failed()) {
        alarm(kWatchdogSeconds);
        if (isShellScreen(game_.screen())) {
          ++figures_.left;
          if (!reach()) break;
          continue;
        }
        player_.act();
        checkInvariants();
      }
      if (failed() || !backToTheLevelMap()) break;
      ++figures_.rounds;
      // Settled on the map: what the round made and let go is freed by now.
      player_.wait(60);
      figures_.heapLast = liveHeap();
      if (round == 0) figures_.heapFirst = figures_.heapLast;
    }
    alarm(0);
    figures_.ratingAsks = listener_.ratings();
    figures_.logs = listener_.logs();
    eng::removeObserver(&listener_);
    eng::setLogEcho(true);
    return figures_;
  }

 private:
  // The game's own random source keeps the runner's seed, so that scripts play as they were
  // written; the storm's seed drives the player.
  static eng::Headless::Options headlessOptions(const Options&) {
    eng::Headless::Options o;
    o.record = false;  // a record of a million events is what memory must not do
    return o;
  }
  // Each level its own sequence of gestures.
  static std::uint64_t mixed(std::uint64_t seed, const std::string& name) {
    std::uint64_t h = seed ^ 1469598103934665603ULL;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    return h;
  }
  bool failed() const { return ::testing::Test::HasFailure(); }

  static runner::Script loadScript(const Level& level) {
    if (level.script.empty()) return {};
    std::string error;
    std::optional<runner::Script> script = runner::loadScript(
        std::string(TIDORA_SOURCE_DIR) + "/runner/scripts/" + level.script, error);
    if (!script) ADD_FAILURE() << level.name << ": " << error;
    return script.value_or(runner::Script{});
  }

  // A fresh launch on a fresh settings file, as the script expects, and its commands up to a
  // random one (now and then all of them: the storm then goes on after the level's end).
  void playScriptPart() {
    std::error_code ec;
    std::filesystem::remove(eng::Settings::instance().path(), ec);
    game_.launch();
    eng::Settings::instance().storeBool("Rate_Once", false);
    const std::size_t n = script_.commands.size();
    const std::size_t cut = player_.pick(4) == 0 ? n : n / 5 + player_.pick(n - n / 5 + 1);
    runner::Script part = script_;
    part.commands.resize(cut);
    Checked hooks(*this);
    runner::playScript(part, game_.h(), hooks);
    ++figures_.scripted;
  }

  // The script's frames are checked like the storm's gestures.
  class Checked : public runner::ScriptHooks {
   public:
    explicit Checked(Storm& storm) : storm_(storm) {}
    void between() override {
      alarm(kWatchdogSeconds);
      storm_.checkInvariants();
    }
    bool stopped() const override { return ::testing::Test::HasFailure(); }

   private:
    Storm& storm_;
  };

  // From wherever the play left off, as a player: the title if need be, the level map, the room
  // (and what the row does after it). A way that has closed (every fish treated: level 2's
  // progress lasts as long as the process) opens again in a new run of the app.
  bool reach() {
    if (tryToReach(false)) return true;
    if (failed()) return false;
    game_.launch();
    return tryToReach(true);
  }

  bool tryToReach(bool lastTry) {
    if (!game_.toLevelMap()) {
      ADD_FAILURE() << level_.name << ": the level map did not come back from " << game_.screen();
      return false;
    }
    // Each visit may end the level and ask for a rating again.
    eng::Settings::instance().storeBool("Rate_Once", false);
    for (const Step& step : level_.reach) {
      switch (step.act) {
        case Step::Act::Room:
          game_.tapRoom(step.level);
          break;
        case Step::Act::Reward:
          game_.h().hostEntry("callCppMethod");
          game_.frames(1);
          break;
        case Step::Act::Wait:
          if (!game_.waitFor(step.scene, 15.0)) {
            ADD_FAILURE() << level_.name << ": " << step.scene << " did not come, "
                          << game_.screen() << " runs";
            return false;
          }
          break;
        case Step::Act::Press: {
          const eng::Node* node = step.node(game_);
          if (node == nullptr) {
            if (lastTry) ADD_FAILURE() << level_.name << ": nothing to press in " << game_.screen();
            return false;
          }
          const Point at = game_.h().worldCentre(node);
          game_.h().tap(at.x, at.y);
          break;
        }
      }
    }
    ++figures_.visits;
    return true;
  }

  void checkInvariants() {
    eng::Runtime* runtime = eng::Runtime::instance();
    const std::size_t leaving = countClass(runtime->currentScene(), "PlayArea_Exit_Loading") +
                                countClass(runtime->outgoingScene(), "PlayArea_Exit_Loading");
    figures_.overlaysMax = std::max(figures_.overlaysMax, leaving);
    EXPECT_LE(leaving, 1u) << level_.name << ": leaving overlays in " << game_.screen() << " after "
                           << figures_.events << " events";
    EXPECT_LE(countClass(runtime->currentScene(), "PlayArea_Enter_Loading"), 1u)
        << level_.name << ": entering overlays after " << figures_.events << " events";
    EXPECT_LE(listener_.ratingsInScene(), 1u)
        << level_.name << ": rating requests in one run of " << game_.screen() << " after "
        << figures_.events << " events";
  }

  // The back key leads to the level map from wherever the storm left the level (tries again
  // while the screen's keys are not live yet or a transition swallows the key).
  bool backToTheLevelMap() {
    for (int tries = 0; tries < 4; ++tries) {
      if (game_.screen() == "Level_Screen" || game_.waitFor("Level_Screen", 0.0)) return true;
      if (isShellScreen(game_.screen())) return game_.toLevelMap();
      player_.wait(150);
      game_.key(6);
      if (game_.waitFor("Level_Screen", 15.0)) return true;
    }
    ADD_FAILURE() << level_.name << ": the back key does not lead to the level map from "
                  << game_.screen();
    return false;
  }

  const Level& level_;
  Options options_;
  runner::Script script_;
  Figures figures_;
  Listener listener_;
  testkit::GameDriver game_;
  Player player_;
};

std::size_t fromEnvironment(const char* name, std::size_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(v, &end, 10);
  return end != v && *end == '\0' && n > 0 ? static_cast<std::size_t>(n) : fallback;
}

}  // namespace

Options optionsFromEnvironment() {
  Options o;
  o.events = fromEnvironment("TIDORA_STORM_EVENTS", o.events);
  o.seed = fromEnvironment("TIDORA_STORM_SEED", o.seed);
  // A round in every few thousand events, so memory is sampled along a long run.
  o.rounds = std::clamp<std::size_t>(o.events / 4000, 3, 100);
  return o;
}

Figures run(const Level& level, const Options& options) {
  Storm storm(level, options);
  return storm.run();
}

std::int64_t liveHeap() {
#ifdef TIDORA_STORM_ASAN
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

}  // namespace storm
