// Audio facade, links, the log, the random source, host entries and the stand-in host.
#include "eng/services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "eng/java_bridge.h"
#include "support/LogLines.h"

namespace {

// The tests drive the process-wide audio, platform, log, random and host-call services and compare
// what reaches the back end with what observers are told. The fixture resets the audio singleton
// around each test and gives it a sink that writes into the fixture's SinkLog, while this recorder
// collects the observer side. The two sides can differ: a request that changes nothing may be
// reported to observers and still not reach the sink. Tests that swap the link opener, the log
// echo or the Java bridge put the default back before they end, since those outlive the fixture.
struct Recorder : eng::Observer {
  std::vector<eng::SoundEvent> sounds;
  std::vector<std::string> links, entries;
  // Arguments arrive already rendered as text. A lookup that fails is reported too, with found
  // false and no arguments.
  struct Call {
    std::string method, sig;
    std::vector<std::string> args;
    bool found;
  };
  std::vector<Call> calls;
  void onSound(const eng::SoundEvent& e) override { sounds.push_back(e); }
  void onLink(const std::string& u) override { links.push_back(u); }
  void onHostEntry(const std::string& n) override { entries.push_back(n); }
  void onHostCall(const std::string& m, const std::string& s, const std::vector<std::string>& a,
                  bool f) override {
    calls.push_back({m, s, a, f});
  }
};

// Kept outside the sink because the audio singleton takes ownership of the sink, while the test
// still has to read the calls and steer the answers.
struct SinkLog {
  std::vector<std::string> ops;
  std::vector<unsigned> finished;  // one-shots the sink reports as done
};

class RecordingSink : public eng::AudioSink {
 public:
  explicit RecordingSink(SinkLog* log) : log_(log) {}
  // The loop flag is dropped from the entry, so looping has to be checked through the observer's
  // sound events.
  void playMusic(const std::string& f, bool) override { log_->ops.push_back("music " + f); }
  void pauseMusic() override { log_->ops.push_back("pause_music"); }
  void resumeMusic() override { log_->ops.push_back("resume_music"); }
  // std::to_string prints six decimals, so volume 0 is logged as "mvol 0.000000".
  void setMusicVolume(float v) override { log_->ops.push_back("mvol " + std::to_string(v)); }
  void playSound(unsigned id, const std::string& f, bool) override {
    log_->ops.push_back("play " + std::to_string(id) + " " + f);
  }
  void stopSound(unsigned id) override { log_->ops.push_back("stop " + std::to_string(id)); }
  void stopAllSounds() override { log_->ops.push_back("stop_all"); }
  void pauseAllSounds() override { log_->ops.push_back("pause_all"); }
  void resumeAllSounds() override { log_->ops.push_back("resume_all"); }
  void setSoundVolume(float v) override { log_->ops.push_back("evol " + std::to_string(v)); }
  // An id counts as playing until the test lists it in finished, so no sound ends by itself.
  bool isSoundPlaying(unsigned id) override {
    return std::find(log_->finished.begin(), log_->finished.end(), id) == log_->finished.end();
  }

 private:
  SinkLog* log_;
};

class ServicesTest : public ::testing::Test {
 protected:
  // The reset must come before setSink, because it puts the silent sink back. It also restarts the
  // ids at 1, whatever earlier tests played.
  void SetUp() override {
    eng::Audio::instance().reset();
    eng::Audio::instance().setSink(std::make_unique<RecordingSink>(&sink));
    eng::addObserver(&rec);
  }
  // The observer list and the sink hold pointers into this fixture, so both are let go before its
  // members are destroyed.
  void TearDown() override {
    eng::removeObserver(&rec);
    eng::Audio::instance().reset();
  }
  static eng::Audio& audio() { return eng::Audio::instance(); }
  Recorder rec;
  testkit::LogLines logs;
  SinkLog sink;
};

using Ids = std::vector<unsigned>;

TEST_F(ServicesTest, EffectIdsStartAtOneAndAreNeverReused) {
  EXPECT_EQ(audio().playSound("Tap.mp3"), 1u);
  EXPECT_EQ(audio().playSound("Rubbing.mp3", true), 2u);
  audio().stopSound(2);
  audio().stopAllSounds();
  audio().setSoundVolume(0.0f);  // still ids at volume 0
  // The counter runs on after single and blanket stops, so the third sound gets 3 although nothing
  // is playing.
  EXPECT_EQ(audio().playSound("Tap.mp3"), 3u);
  EXPECT_EQ(sink.ops.back(), "play 3 Tap.mp3");

  // Unknown, finished and 0 ids never reach the sink.
  sink.finished.push_back(3);
  sink.ops.clear();
  // Id 2 was stopped earlier and 3 has just been reported finished; 0 and 99 were never handed
  // out.
  for (unsigned id : {0u, 2u, 3u, 99u}) audio().stopSound(id);
  EXPECT_TRUE(sink.ops.empty());
  EXPECT_TRUE(audio().playingSounds().empty());
  // Observers hear of a stop request even when the sink does not, so the last event carries id 99.
  EXPECT_EQ(rec.sounds.back().op, "stop");
  EXPECT_EQ(rec.sounds.back().id, 99u);
}

TEST_F(ServicesTest, ResumeAllBringsBackOnlyWhatThePauseStopped) {
  const unsigned a = audio().playSound("a.mp3", true);
  const unsigned b = audio().playSound("b.mp3", true);
  audio().pauseAllSounds();
  // Paused loops do not count as playing.
  EXPECT_TRUE(audio().playingSounds().empty());
  const unsigned c = audio().playSound("c.mp3", true);
  // Stopping a paused sound takes it out of the set to resume. Of a, b and c, a is gone, b comes
  // back and c, started after the pause, was never paused.
  audio().stopSound(a);
  audio().resumeAllSounds();
  EXPECT_EQ(audio().playingSounds(), (Ids{b, c}));
  sink.ops.clear();
  audio().resumeAllSounds();  // nothing paused now
  EXPECT_TRUE(sink.ops.empty());

  std::vector<std::string> ops;
  for (const auto& e : rec.sounds) ops.push_back(e.op);
  // The second resume_all is reported although it sent the sink nothing.
  EXPECT_EQ(ops, (std::vector<std::string>{"effect", "effect", "pause_all", "effect", "stop",
                                           "resume_all", "resume_all"}));
}

TEST_F(ServicesTest, WithoutABackEndOnlyLoopsCountAsPlaying) {
  audio().reset();  // the sink that plays nothing
  const unsigned loop = audio().playSound("Rubbing.mp3", true);
  // Finished one-shots must not pile up in the playing list when no back end reports their end:
  // after a thousand taps only the loop is left.
  for (int i = 0; i < 1000; ++i) audio().playSound("Tap.mp3");
  EXPECT_EQ(audio().playingSounds(), (Ids{loop}));
  audio().stopSound(loop);
  EXPECT_TRUE(audio().playingSounds().empty());
}

TEST_F(ServicesTest, MusicPauseResumeAndVolume) {
  audio().resumeMusic();  // stopped: no-op
  audio().playMusic("Tidora_BG.mp3", true);
  audio().resumeMusic();  // playing: no-op
  audio().setMusicVolume(0.0f);
  EXPECT_TRUE(audio().musicPlaying());  // keeps playing at volume 0
  audio().pauseMusic();
  EXPECT_TRUE(audio().musicPaused());
  audio().resumeMusic();
  EXPECT_TRUE(audio().musicPlaying());
  // Volume is clamped before it is stored and before it is passed on, so 3.0 reaches the sink as
  // 1.0.
  audio().setMusicVolume(3.0f);
  EXPECT_EQ(audio().musicVolume(), 1.0f);
  EXPECT_EQ(sink.ops, (std::vector<std::string>{"music Tidora_BG.mp3", "mvol 0.000000",
                                                "pause_music", "resume_music", "mvol 1.000000"}));
  ASSERT_FALSE(rec.sounds.empty());
  // Index 0 is the resume made while stopped, which observers hear although the sink does not.
  EXPECT_EQ(rec.sounds[1].op, "music");
  EXPECT_TRUE(rec.sounds[1].loop);
  EXPECT_EQ(rec.sounds[1].file, "Tidora_BG.mp3");
}

TEST_F(ServicesTest, OpenUrlOpensOnlyHttpsAddresses) {
  std::vector<std::string> opened;
  // The opener refers to a local vector, so it has to be cleared before the test returns.
  eng::Platform::instance().setLinkOpener([&](const std::string& u) { opened.push_back(u); });
  const std::vector<std::string> refused = {"http://example.org",
                                            "javascript:alert(1)",
                                            "file:///etc/passwd",
                                            "",
                                            "https://",
                                            "https:///path",
                                            "https://example.org/a b",
                                            "https://example.org/\n--flag",
                                            "ftp://example.org",
                                            " https://example.org"};
  for (const auto& u : refused) eng::Platform::instance().openLink(u);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(rec.links.empty());
  // Each refused address leaves one log line, ten here, and neither the opener nor the observers
  // see it.
  EXPECT_EQ(logs.size(), refused.size());

  eng::Platform::instance().openLink("https://example.org/privacy?x=1");
  // The scheme is matched without regard to case, and the address is passed on as written.
  eng::Platform::instance().openLink("HTTPS://example.org/");
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://example.org/privacy?x=1", "HTTPS://example.org/"}));
  EXPECT_EQ(rec.links, opened);
  eng::Platform::instance().setLinkOpener({});
}

TEST_F(ServicesTest, LogWritesPrefixedLineAndNotifies) {
  testing::internal::CaptureStderr();
  eng::logf("Tool_2_Complete_counter=%d", 3);
  // Exactly 1024 bytes is still within the limit, so the line comes out whole with no note of a
  // cut.
  eng::logf("%s", std::string(1024, 'x').c_str());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[tidora] Tool_2_Complete_counter=3\n[tidora] " + std::string(1024, 'x') + "\n");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs.lines()[0], "Tool_2_Complete_counter=3");
  // Echo off: observers still hear every line, the error stream none.
  eng::setLogEcho(false);
  testing::internal::CaptureStderr();
  eng::log("quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  eng::setLogEcho(true);
  EXPECT_EQ(logs.lines().back(), "quiet");
}

// A host's exception text of megabytes, logged on every failing call, must not make megabyte
// lines: a line is cut after 1024 bytes, never inside a UTF-8 sequence.
TEST_F(ServicesTest, ALongLogLineIsCutToItsStart) {
  const std::string huge(8 << 20, 'e');
  // The two-byte character fills bytes 1024 and 1025, so a cut at 1024 would split it. The cut
  // moves back to 1023 and leaves 2 + 10 = 12 bytes.
  const std::string accented = std::string(1023, 'a') + "\xc3\xa9" + std::string(10, 'b');
  testing::internal::CaptureStderr();
  eng::log(huge.c_str());
  eng::log(accented.c_str());
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs.lines()[0],
            std::string(1024, 'e') + "... (" + std::to_string(huge.size() - 1024) + " more bytes)");
  EXPECT_EQ(logs.lines()[1], std::string(1023, 'a') + "... (12 more bytes)");
  // The error stream and the observers get the same shortened text; only the prefix differs.
  EXPECT_EQ(err, "[tidora] " + logs.lines()[0] + "\n[tidora] " + logs.lines()[1] + "\n");
}

TEST_F(ServicesTest, RandomIsReproducibleFromItsSeed) {
  // Seeding restarts the shared generator, so each call yields the first 64 draws for its seed.
  auto paint = [](std::uint64_t seed) {
    eng::Random::instance().seed(seed);
    std::vector<std::uint32_t> v;
    for (int i = 0; i < 64; ++i) v.push_back(eng::random32());
    return v;
  };
  const auto a = paint(1);
  EXPECT_EQ(paint(1), a);
  EXPECT_NE(paint(2), a);
  std::set<std::uint32_t> distinct(a.begin(), a.end());
  // A few chance repeats among the 64 draws are tolerated, but a constant or short-cycled
  // generator fails.
  EXPECT_GT(distinct.size(), 60u);
}

TEST_F(ServicesTest, HostEntriesAreCalledByNameFromAnyThread) {
  std::atomic<int> hits{0};
  eng::registerHostEntry("AppRated", [&] { ++hits; });
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([] { EXPECT_TRUE(eng::callHostEntry("AppRated")); });
  // The joins come first, so that every call has finished before the counter and the recorded
  // entries are read.
  for (auto& t : threads) t.join();
  EXPECT_EQ(hits, 4);
  EXPECT_FALSE(eng::callHostEntry("NoSuchEntry"));
  const auto names = eng::hostEntryNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "AppRated"), names.end());
  // The call to the unknown name is not reported, which leaves four entries rather than five.
  EXPECT_EQ(rec.entries.size(), 4u);
}

TEST_F(ServicesTest, StandInHostFindsOnlyDefinedMethodsUnlessAnsweringAll) {
  eng::StandInHost host;
  const std::string cls = "org/tidora/host/TidoraActivity";
  EXPECT_FALSE(host.findStaticMethod(cls, "showFullAd", "()V"));
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_FALSE(rec.calls[0].found);
  EXPECT_TRUE(rec.calls[0].args.empty());

  std::vector<eng::JavaArg> seen;
  // An empty class and an empty signature match any, so this handler answers the lookup below that
  // gives both in full.
  host.define("", "SET_GAME_SCREEN_NAME", "", [&](const std::vector<eng::JavaArg>& a) {
    seen = a;
    return 0.0f;
  });
  auto m = host.findStaticMethod(cls, "SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V");
  ASSERT_TRUE(m);
  host.callStaticVoid(*m, {eng::JavaArg::ofString("Tidora_\"Main\"\n"), eng::JavaArg::ofInt(3)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].s, "Tidora_\"Main\"\n");
  const auto& call = rec.calls.back();
  EXPECT_TRUE(call.found);
  EXPECT_EQ(call.method, "SET_GAME_SCREEN_NAME");
  // The handler received the raw string, while observers get it quoted and escaped; the integer
  // stays bare.
  EXPECT_EQ(call.args, (std::vector<std::string>{"\"Tidora_\\\"Main\\\"\\n\"", "3"}));

  host.setAnswerAll(true, 0.9f);
  auto scale = host.findStaticMethod(cls, "getScaleLevel", "()F");
  ASSERT_TRUE(scale);
  EXPECT_EQ(host.callStaticFloat(*scale, {}), 0.9f);
  // The handle was looked up before this handler existed, yet the next call reaches it: handlers
  // are chosen at call time, not at lookup.
  host.define(cls, "getScaleLevel", "()F", [](const auto&) { return 0.5f; });
  EXPECT_EQ(host.callStaticFloat(*scale, {}), 0.5f);  // a handler wins over the blanket answer

  // The blanket answer has to go off first, or the lookup would still succeed after the handler is
  // removed.
  host.setAnswerAll(false);
  host.undefine(cls, "getScaleLevel", "()F");
  EXPECT_FALSE(host.findStaticMethod(cls, "getScaleLevel", "()F"));
  // This also drops the handler defined with an empty class and signature.
  host.undefineAll();
  EXPECT_FALSE(host.findStaticMethod(cls, "SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V"));
}

TEST_F(ServicesTest, ProcessBridgeFallsBackToTheStandIn) {
  EXPECT_NE(dynamic_cast<eng::StandInHost*>(&eng::javaBridge()), nullptr);
  auto host = std::make_unique<eng::StandInHost>();
  host->setAnswerAll(true);
  eng::setJavaBridge(std::move(host));
  EXPECT_TRUE(eng::javaBridge().findStaticMethod("a/B", "moreGames", "()V"));
  eng::setJavaBridge(nullptr);
  EXPECT_FALSE(eng::javaBridge().findStaticMethod("a/B", "moreGames", "()V"));
}

}  // namespace
