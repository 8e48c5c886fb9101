// The headless driver: the same inputs give the same record, host modes, host entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "engine/test_app.h"

namespace {

// A small app that touches every service from input, timers and actions.
class Busy : public eng::Pane {
 public:
  static Busy* create() { return eng::makeNode<Busy>(); }
  const char* kind() const override { return "Busy"; }
  // The single item sits at (300, 300), where the tests tap. Taps feed the sounds, settings and
  // host calls of the record, while poll() adds host calls and log lines on its own clock, so one
  // short run fills several lists.
  bool setUp() override {
    if (!Pane::setUp()) return false;
    eng::PictureCatalogue::instance().declare("busy_item.png", {120, 80});
    auto* item = eng::TapItem::make("busy_item.png", "", [](eng::Node*) {
      const char* files[] = {"a.mp3", "b.mp3", "c.mp3"};
      // The remainder by 3 gives an index from 0 to 2; if files[] changes length, the divisor must
      // change with it.
      eng::Audio::instance().playSound(files[eng::random32() % 3]);
      auto& store = eng::Settings::instance();
      store.storeInt("taps", store.intValue("taps") + 1);
      store.flush();
      eng::JavaBridge& host = eng::javaBridge();
      // The lookup can come back empty, as with HostMode::None, and then the call is skipped. The
      // lookup itself is still recorded, with found set to false.
      if (auto m =
              host.findStaticMethod("org/x/App", "SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V"))
        host.callStaticVoid(*m, {eng::JavaArg::ofString("Tidora_Busy")});
    });
    auto* menu = eng::TapMenu::make(item);
    menu->place(300, 300);
    attach(menu);
    tickEvery(&Busy::poll, 0.1f);
    return true;
  }
  void poll(float) {
    eng::JavaBridge& host = eng::javaBridge();
    // The random number is drawn only when the lookup succeeds, so a host without this method also
    // changes which numbers later taps get.
    if (auto m = host.findStaticMethod("org/x/App", "getScaleLevel", "()F"))
      eng::logf("scale=%.2f r=%u", host.callStaticFloat(*m, {}), eng::random32() % 100);
  }
};

class BusyApp : public enginetest::BuildApp {
 public:
  BusyApp() : BuildApp({}) {}
  bool onLaunch() override {
    eng::Audio::instance().playMusic("Tidora_BG.mp3", true);
    eng::Scene* scene = eng::Scene::make();
    scene->attach(Busy::create());
    eng::Runtime::instance()->startWith(scene);
    return true;
  }
};

// Plays one fixed session in a fresh driver and flattens its record to text, so two runs compare
// as strings. Host calls carry their frame number, so a call one frame late counts as a
// difference.
std::string script(eng::Headless::Options options) {
  eng::Headless h(options, [] { return std::make_unique<BusyApp>(); });
  h.launch();
  h.seconds(0.5);
  // The taps land at x = 300, 310, 320, 330 and 340, and the expected taps=5 counts on each of
  // them hitting the 120 by 80 item.
  for (int i = 0; i < 5; ++i) h.tap(300 + 10 * i, 300);
  h.drag({{300, 300}, {500, 300}, {300, 310}}, 0.3);
  h.key(6);
  h.seconds(1.0);
  const eng::Record& r = h.rec();
  std::string out = h.runningScene() + "\n";
  for (const auto& s : r.sounds) out += s.op + " " + s.file + " " + std::to_string(s.id) + "\n";
  for (const auto& c : r.hostCalls) {
    out += c.method + " " + std::to_string(c.found) + " @" + std::to_string(c.frame);
    for (const auto& a : c.args) out += " " + a;
    out += "\n";
  }
  for (const auto& s : r.settings) out += s.key + "=" + s.value + "\n";
  for (const auto& l : r.logs) out += l + "\n";
  return out;
}

TEST(HeadlessTest, SameInputsGiveTheSameRecord) {
  eng::Headless::Options options;
  options.seed = 7;
  options.hostScale = 0.9f;
  const std::string first = script(options);
  // The second run must not see the first one's settings: with a kept store its five taps would
  // count from 6 to 10 and the texts would differ.
  EXPECT_EQ(script(options), first);
  EXPECT_NE(first.find("Busy\n"), std::string::npos);
  EXPECT_NE(first.find("taps=5\n"), std::string::npos);
  EXPECT_NE(first.find("scale=0.90"), std::string::npos);
  EXPECT_NE(first.find("SET_GAME_SCREEN_NAME 1 @"), std::string::npos);
  options.seed = 8;
  EXPECT_NE(script(options), first);  // the seed is what varies the run
}

TEST(HeadlessTest, HostModeNoneFindsNothingAndRecordsTheLookups) {
  eng::Headless::Options options;
  options.host = eng::Headless::HostMode::None;
  eng::Headless h(options, [] { return std::make_unique<BusyApp>(); });
  h.launch();
  h.seconds(0.2);
  h.tap(300, 300);
  const eng::Record& r = h.rec();
  // 0.2 seconds with a poll() every 0.1 give two lookups, and the single tap gives one for the
  // screen name.
  EXPECT_EQ(r.countHost("getScaleLevel"), 2u);
  EXPECT_EQ(r.countHost("SET_GAME_SCREEN_NAME"), 1u);
  for (const auto& c : r.hostCalls) EXPECT_FALSE(c.found);
  EXPECT_FALSE(r.hasLog("scale=1.00 r=0"));
  // Which file plays depends on the random draw, so the three counts are summed to find the one
  // sound of the tap.
  EXPECT_EQ(r.countEffect("a.mp3") + r.countEffect("b.mp3") + r.countEffect("c.mp3"), 1u);
}

TEST(HeadlessTest, HostEntriesRunOnAnotherThreadAndSettingsPersistAcrossLaunches) {
  eng::Headless h({}, [] { return std::make_unique<BusyApp>(); });
  // Written by the thread that runs the entry and read by this one, hence atomic.
  std::atomic<bool> onOtherThread{false};
  const auto frameThread = std::this_thread::get_id();
  eng::registerHostEntry("AppRated", [&] {
    onOtherThread = std::this_thread::get_id() != frameThread;
    eng::Settings::instance().storeBool("Rate_Once", true);
    eng::Settings::instance().flush();
  });
  h.launch();
  // The checks that follow read what the entry wrote, so hostEntry() has to return only after the
  // entry has finished.
  EXPECT_TRUE(h.hostEntry("AppRated"));
  EXPECT_FALSE(h.hostEntry("NoSuchEntry"));
  EXPECT_TRUE(onOtherThread);
  EXPECT_EQ(h.rec().entries, std::vector<std::string>{"AppRated"});
  ASSERT_EQ(h.rec().settings.size(), 1u);
  EXPECT_EQ(h.rec().settings[0].value, "true");

  h.setHostHandler("getScaleLevel", [] { return 0.5f; });
  h.launch();  // a restart keeps the store's file
  EXPECT_TRUE(eng::Settings::instance().boolValue("Rate_Once"));
  h.seconds(0.1);
  const auto& logs = h.rec().logs;
  // Just the start of each line is compared, since a random r= number follows the scale.
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.rfind("scale=0.50", 0) == 0; }));
}

// Several events in one frame arrive in order within that one frame; other finger ids arrive as
// themselves (a second finger, or an id the platform reuses).
TEST(HeadlessTest, SeveralTouchEventsInOneFrameAndOtherFingers) {
  struct Seen {
    std::string what;
    int finger = 0;
    eng::Point at;
    std::uint64_t frame = 0;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // seen is declared before the driver and so destroyed after it, which keeps the handlers'
  // reference to it valid for the driver's whole life.
  eng::Headless h(
      {}, enginetest::buildApp([&seen](eng::Pane* layer) {
        auto l = eng::FingerListener::make();
        auto note = [&seen](const char* what, eng::Finger* f) {
          seen.push_back({what, f->id(), f->point(), eng::Runtime::instance()->frameCount()});
        };
        // note is local to this builder, so each handler keeps its own copy; a reference would
        // dangle once the builder returns.
        l->onDown = [note](eng::Finger* f, eng::InputEvent*) {
          note("down", f);
          return true;
        };
        l->onMove = [note](eng::Finger* f, eng::InputEvent*) { note("move", f); };
        l->onUp = [note](eng::Finger* f, eng::InputEvent*) { note("up", f); };
        l->onCancel = [note](eng::Finger* f, eng::InputEvent*) { note("cancel", f); };
        eng::Runtime::instance()->input()->listen(std::move(l), layer);
      }));
  h.launch();
  h.frames(1);
  using Phase = eng::InputRouter::FingerPhase;
  // All five events go in with one call and carry frame 2. Events without an id belong to finger
  // 0.
  h.touches({{Phase::Began, {10, 20}},
             {Phase::Moved, {11, 20}},
             {Phase::Moved, {14, 24}},
             {Phase::Ended, {14, 24}},
             {Phase::Began, {50, 60}, 3}});
  // move() and cancel() each run a frame of their own, which gives the expected frames 3 and 4.
  h.move(55, 60, 3);
  h.cancel(55, 60, 3);
  EXPECT_EQ(seen, (std::vector<Seen>{{"down", 0, {10, 20}, 2},
                                     {"move", 0, {11, 20}, 2},
                                     {"move", 0, {14, 24}, 2},
                                     {"up", 0, {14, 24}, 2},
                                     {"down", 3, {50, 60}, 2},
                                     {"move", 3, {55, 60}, 3},
                                     {"cancel", 3, {55, 60}, 4}}));
}

}  // namespace

namespace {

// A record kept for hours of play would grow by every sound and host call: a run that writes
// what happens elsewhere keeps none, and a kept record stops at its bound.
TEST(HeadlessTest, ARecordIsKeptOnlyWhenAskedForAndStaysBounded) {
  eng::Headless::Options quiet;
  quiet.record = false;
  eng::Headless h(quiet, [] { return std::make_unique<BusyApp>(); });
  h.launch();
  h.seconds(1.0);
  for (int i = 0; i < 5; ++i) h.tap(300, 300);
  EXPECT_TRUE(h.rec().sounds.empty());
  EXPECT_TRUE(h.rec().hostCalls.empty());
  EXPECT_TRUE(h.rec().logs.empty());
  EXPECT_TRUE(h.rec().settings.empty());

  eng::Headless kept({}, [] { return std::make_unique<BusyApp>(); });
  kept.launch();
  // Launch has already recorded its music. With 1 entry there, the loop brings the total to
  // kMaxEntries + 11: the list stops at kMaxEntries and dropped reads 11, which is before + 10.
  const std::size_t before = kept.rec().sounds.size();
  for (std::size_t i = 0; i < eng::Record::kMaxEntries + 10; ++i)
    eng::Audio::instance().playSound("a.mp3");
  EXPECT_EQ(kept.rec().sounds.size(), eng::Record::kMaxEntries);
  EXPECT_EQ(kept.rec().dropped, before + 10);
}

}  // namespace
