// The settings store: typed reads, the file format, corrupt files, crashes mid-flush and
// concurrent writers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "eng/services.h"
#include "support/LogLines.h"

namespace {

namespace fs = std::filesystem;

struct Listener : eng::Observer {
  std::mutex m;
  std::vector<std::pair<std::string, std::string>> writes;
  void onSetting(const std::string& k, const std::string& v) override {
    std::lock_guard l(m);
    writes.emplace_back(k, v);
  }
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tidora-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/settings.txt";
    eng::addObserver(&listener);
  }
  void TearDown() override {
    eng::removeObserver(&listener);
    store().clearForTests();
    fs::remove_all(dir);
  }
  static eng::Settings& store() { return eng::Settings::instance(); }
  void writeRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::string dir, path;
  Listener listener;
  testkit::LogLines logs;
};

TEST_F(SettingsTest, TypedReadsWithAndWithoutDefaultsSurviveReopen) {
  store().open(path);  // missing file: a first run, silently empty
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(store().intValue("temp"), 0);
  EXPECT_EQ(store().intValue("temp", 7), 7);
  EXPECT_FALSE(store().boolValue("Rate_Once"));
  EXPECT_TRUE(store().boolValue("IS_VFX_Sound", true));

  store().storeInt("temp", 1);
  store().storeInt("Winning_score", -2147483647 - 1);
  store().storeBool("IS_VFX_Sound", false);
  store().storeBool("Rate_Once", true);
  ASSERT_TRUE(store().flush());
  store().open(path);
  EXPECT_EQ(store().intValue("temp", 9), 1);
  EXPECT_EQ(store().intValue("Winning_score"), -2147483647 - 1);
  EXPECT_FALSE(store().boolValue("IS_VFX_Sound", true));
  EXPECT_TRUE(store().boolValue("Rate_Once"));
  // A value of the other type reads as missing.
  EXPECT_EQ(store().intValue("Rate_Once", 5), 5);
  EXPECT_TRUE(store().boolValue("temp", true));
  EXPECT_TRUE(logs.empty());
}

TEST_F(SettingsTest, KeysWithAnyCharacterRoundTrip) {
  const std::vector<std::string> keys = {"plain", "with space", "x int 5",   "back\\slash",
                                         "\\s",   "new\nline",  "tab\there", "\r\x01\x7f",
                                         "",      "ünïcode",    " lead",     "trail "};
  store().open(path);
  for (std::size_t i = 0; i < keys.size(); ++i)
    store().storeInt(keys[i].c_str(), static_cast<int>(i) * 11 - 3);
  ASSERT_TRUE(store().flush());
  const auto before = store().snapshot();
  store().open(path);
  EXPECT_EQ(store().snapshot(), before);
  EXPECT_EQ(store().snapshot().size(), keys.size());
  EXPECT_TRUE(logs.empty());
}

TEST_F(SettingsTest, WritesNotifyObserversWithJsonValues) {
  store().open(path);
  store().storeInt("temp", 12);
  store().storeInt("neg", -3);
  store().storeBool("on", true);
  store().storeBool("off", false);
  using W = std::pair<std::string, std::string>;
  EXPECT_EQ(listener.writes,
            (std::vector<W>{{"temp", "12"}, {"neg", "-3"}, {"on", "true"}, {"off", "false"}}));
}

TEST_F(SettingsTest, CorruptOrUnreadableFileReadsEmptyWithALogLine) {
  const std::string good = "tidora-settings 1\ntemp int 1\nend\n";
  static const char kBinary[] = "tidora-settings 1\n\0\xff\xfe int 1\nend\n";
  const std::string binary(kBinary, sizeof kBinary - 1);
  const std::vector<std::string> corrupt = {
      "",                                                // empty
      "garbage\n",                                       // no header
      "tidora-settings 1\ntemp int 1\n",                 // cut before the end line
      "tidora-settings 1\ntemp int 1\nend",              // end line without newline
      "tidora-settings 1\ntemp int\nend\n",              // torn line
      "tidora-settings 1\ntemp int 99999999999\nend\n",  // out of range
      "tidora-settings 1\ntemp int 1x\nend\n",
      "tidora-settings 1\nflag bool yes\nend\n",
      "tidora-settings 1\nk\\q int 1\nend\n",   // unknown escape
      "tidora-settings 1\nk\\x4 int 1\nend\n",  // short hex escape
      "tidora-settings 1\ntemp float 1\nend\n",
      good + "extra int 2\n",  // text after the end line
      binary,
  };
  for (const std::string& text : corrupt) {
    SCOPED_TRACE(text);
    writeRaw(good);
    store().open(path);
    ASSERT_EQ(store().intValue("temp"), 1);
    writeRaw(text);
    logs.clear();
    store().open(path);
    EXPECT_TRUE(store().snapshot().empty());
    EXPECT_EQ(logs.size(), 1u);
    std::ifstream aside(path + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
  }
  // A folder where the file should be: unreadable, empty, logged.
  fs::remove(path);
  fs::create_directory(path);
  logs.clear();
  store().open(path);
  EXPECT_TRUE(store().snapshot().empty());
  EXPECT_EQ(logs.size(), 1u);
}

TEST_F(SettingsTest, FailedFlushReturnsFalseLogsAndKeepsValues) {
  EXPECT_FALSE(store().flush());  // no file opened yet
  store().open(dir + "/missing-folder/settings.txt");
  store().storeBool("Lock_Level_13_open", true);
  logs.clear();
  EXPECT_FALSE(store().flush());
  EXPECT_EQ(logs.size(), 1u);
  EXPECT_TRUE(store().boolValue("Lock_Level_13_open"));
}

// A child flushes in a loop, each flush a consistent generation of every key; it is killed at
// random moments. The file must always read as one whole generation.
TEST_F(SettingsTest, KillDuringFlushLeavesOldOrNewFileNeverTorn) {
  constexpr int kKeys = 200;
  constexpr int kRounds = 40;
  auto fill = [](int generation) {
    for (int k = 0; k < kKeys; ++k)
      store().storeInt(("key " + std::to_string(k)).c_str(), generation * 1000 + k);
  };
  store().open(path);
  // Kill moments are spread over a few flushes, however slow this build is.
  const auto t0 = std::chrono::steady_clock::now();
  fill(0);
  ASSERT_TRUE(store().flush());
  const auto oneFlush =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  const unsigned spread = static_cast<unsigned>(std::max<long long>(2000, 4 * oneFlush));

  std::minstd_rand rng(12345);
  int lastGeneration = 0;
  int changes = 0;
  for (int round = 0; round < kRounds; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::removeObserver(&listener);
      close(ready[0]);
      if (write(ready[1], "r", 1) != 1) _exit(1);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      for (int g = (round + 1) * 10000; std::chrono::steady_clock::now() < deadline; ++g) {
        fill(g);
        store().flush();
      }
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(rng() % spread));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    store().open(path);
    const auto snap = store().snapshot();
    ASSERT_EQ(snap.size(), static_cast<std::size_t>(kKeys)) << "round " << round;
    const int generation = store().intValue("key 0") / 1000;
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(store().intValue(("key " + std::to_string(k)).c_str()), generation * 1000 + k)
          << "torn file in round " << round;
    changes += generation != lastGeneration;
    lastGeneration = generation;
  }
  EXPECT_TRUE(logs.empty());
  EXPECT_GT(changes, 0);  // the children did get flushes through
}

TEST_F(SettingsTest, ConcurrentWritersAndReaders) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 40;
  store().open(path);
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop) {
      store().intValue("t0 k0", 0);
      store().boolValue("IS_VFX_Sound", true);
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int k = 0; k < kPerThread; ++k) {
        const std::string key = "t" + std::to_string(t) + " k" + std::to_string(k);
        store().storeInt(key.c_str(), t * 1000 + k);
        EXPECT_TRUE(store().flush());
      }
    });
  }
  for (auto& w : writers) w.join();
  stop = true;
  reader.join();
  store().open(path);
  EXPECT_EQ(store().snapshot().size(), static_cast<std::size_t>(kThreads * kPerThread));
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kPerThread; ++k) {
      const std::string key = "t" + std::to_string(t) + " k" + std::to_string(k);
      EXPECT_EQ(store().intValue(key.c_str()), t * 1000 + k);
    }
  EXPECT_EQ(listener.writes.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

}  // namespace
