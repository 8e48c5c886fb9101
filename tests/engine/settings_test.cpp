// The settings store: typed reads, the file format, damaged files and what is not a file, links,
// values stored before the file opens, crashes mid-flush and concurrent writers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "eng/services.h"
#include "support/LogLines.h"

// Every fsync of this program comes here, so that a test can hold a flush inside its sync.
namespace {
std::mutex g_syncHookMutex;
std::function<void()> g_syncHook;
void setSyncHook(std::function<void()> hook) {
  std::lock_guard lock(g_syncHookMutex);
  g_syncHook = std::move(hook);
}
}  // namespace

extern "C" int fsync(int fd) {
  std::function<void()> hook;
  {
    std::lock_guard lock(g_syncHookMutex);
    hook = g_syncHook;
  }
  if (hook) hook();
  return static_cast<int>(syscall(SYS_fsync, fd));
}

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
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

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

// A damaged file keeps every line that parses; the whole file goes aside once, and the file is
// written back clean at once, so the next start reads it with no complaint.
TEST_F(SettingsTest, DamagedFileKeepsEveryGoodLineAndSetsTheWholeAside) {
  using Values = std::map<std::string, std::string>;
  const Values one = {{"temp", "i:1"}};
  const Values two = {{"temp", "i:1"}, {"Lock_Level_13_open", "b:1"}};
  static const char kBinary[] = "tidora-settings 1\n\0\xff\xfe int 1\ntemp int 1\nend\n";
  struct Case {
    std::string text;
    Values kept;
  };
  const Case cases[] = {
      {"", {}},
      {"garbage\n", {}},
      {"tidora-settings 1\ntemp int 1\n", one},              // cut before the end line
      {"tidora-settings 1\ntemp int 1\nend", one},           // end line without newline
      {"tidora-settings 1\ntemp int 1\nLock_Level_1", one},  // torn last line
      {"tidora-settings 1\ntemp int 1\nLock_Level_13_open bool tr", one},
      {"tidora-settings 1\ntemp int\nend\n", {}},              // torn line
      {"tidora-settings 1\ntemp int 99999999999\nend\n", {}},  // out of range
      {"tidora-settings 1\ntemp int 1x\nLock_Level_13_open bool true\nend\n",
       {{"Lock_Level_13_open", "b:1"}}},
      {"tidora-settings 1\ntemp int 1\nflag bool yes\nLock_Level_13_open bool true\nend\n", two},
      {"tidora-settings 1\nk\\q int 1\ntemp int 1\nend\n", one},   // unknown escape
      {"tidora-settings 1\nk\\x4 int 1\ntemp int 1\nend\n", one},  // short hex escape
      {"tidora-settings 1\ntemp float 1\nend\n", {}},
      {"tidora-settings 1\ntemp int 1\n\nend\n", one},                              // an empty line
      {"tidora-settings 1\ntemp int 1\nend\nLock_Level_13_open bool true\n", two},  // after end
      {"temp int 1\nLock_Level_13_open bool true\nend\n", two},                     // no header
      {"tidora-settings 1\ntemp int 5\ntemp int 1\nzz\nend\n", one},  // the later line wins
      {std::string(kBinary, sizeof kBinary - 1), one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove(path + ".corrupt");
    writeRaw(c.text);
    logs.clear();
    store().open(path);
    EXPECT_EQ(store().snapshot(), c.kept);
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(slurp(path + ".corrupt"), c.text);
    logs.clear();
    store().open(path);
    EXPECT_EQ(store().snapshot(), c.kept);
    EXPECT_TRUE(logs.empty()) << logs.lines().front();
  }
}

TEST_F(SettingsTest, CrlfLineEndingsReadAsTheSameFile) {
  writeRaw("tidora-settings 1\r\ntemp int 1\r\nIS_VFX_Sound bool false\r\nend\r\n");
  store().open(path);
  EXPECT_EQ(store().intValue("temp"), 1);
  EXPECT_FALSE(store().boolValue("IS_VFX_Sound", true));
  EXPECT_TRUE(logs.empty());
  EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

// Every damaged file gets a kept copy of its own; a later one never replaces an earlier one.
TEST_F(SettingsTest, ASecondDamagedFileDoesNotOverwriteTheFirstKeptCopy) {
  const std::string first = "tidora-settings 1\nLock_Level_12_open bool true\nbad\nend\n";
  const std::string second = "tidora-settings 1\ntemp int 1\nworse\nend\n";
  const std::string third = "junk\n";
  for (const std::string& text : {first, second, third}) {
    writeRaw(text);
    store().open(path);
  }
  EXPECT_EQ(slurp(path + ".corrupt"), first);
  EXPECT_EQ(slurp(path + ".corrupt-2"), second);
  EXPECT_EQ(slurp(path + ".corrupt-3"), third);
}

// A FIFO would block an open for reading until a writer came; a folder or a device is no file of
// ours. Each is read as empty, said once, and never written over.
TEST_F(SettingsTest, NotAFileAtThePathIsNeitherWaitedOnNorWrittenOver) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    bool (*still)(const fs::path&);
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
      {"a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
       [](const fs::path& p) { return fs::is_character_file(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path);
    c.make(path);
    logs.clear();
    alarm(20);  // a hang fails the test instead of stalling the run
    store().open(path);
    alarm(0);
    EXPECT_TRUE(store().snapshot().empty());
    EXPECT_EQ(logs.mentioning(c.what), 1u);
    store().storeInt("temp", 1);
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_TRUE(c.still(path));
  }
}

// Written through a link to the link's target: the link stays a link.
TEST_F(SettingsTest, WritesGoThroughASymbolicLinkToItsTarget) {
  fs::create_directory(dir + "/real");
  const std::string target = dir + "/real/settings.txt";
  std::ofstream(target) << "tidora-settings 1\ntemp int 1\nend\n";
  fs::create_symlink("real/settings.txt", path);
  store().open(path);
  EXPECT_EQ(store().intValue("temp"), 1);
  store().storeBool("Lock_Level_14_open", true);
  ASSERT_TRUE(store().flush());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(slurp(target), "tidora-settings 1\nLock_Level_14_open bool true\ntemp int 1\nend\n");

  // A link to a file not there yet: the first write makes the target.
  fs::remove(path);
  fs::create_symlink(dir + "/real/later.txt", path);
  store().open(path);
  store().storeInt("temp", 1);
  ASSERT_TRUE(store().flush());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(slurp(dir + "/real/later.txt"), "tidora-settings 1\ntemp int 1\nend\n");
  EXPECT_TRUE(logs.empty());
}

// A link that loops cannot be read: the link itself goes aside and the store starts afresh.
TEST_F(SettingsTest, AFileThatCannotBeReadIsMovedAsideNotWrittenOver) {
  fs::create_symlink("settings.txt", path);
  store().open(path);
  EXPECT_TRUE(store().snapshot().empty());
  EXPECT_EQ(logs.mentioning("kept as " + path + ".corrupt"), 1u);
  EXPECT_TRUE(fs::is_symlink(path + ".corrupt"));
  store().storeInt("temp", 1);
  EXPECT_TRUE(store().flush());
}

// Without read permission (as a user whom permissions bind; the test drops root for it).
TEST_F(SettingsTest, AFileWithoutReadPermissionIsKeptAsideOrLeftAlone) {
  const std::string text = "tidora-settings 1\nLock_Level_12_open bool true\nend\n";
  writeRaw(text);
  constexpr uid_t kNobody = 65534;
  if (getuid() == 0) {
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  // In a child, as nobody: once with a writable folder (the file moves aside), once without
  // (nothing may be written over it).
  auto asNobody = [&](bool folderWritable) {
    ASSERT_EQ(chmod(dir.c_str(), folderWritable ? 0755 : 0555), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::removeObserver(&listener);
      if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(10);
      store().open(path);
      if (!store().snapshot().empty()) _exit(11);
      store().storeBool("Lock_Level_12_open", false);
      const bool wrote = store().flush();
      _exit(wrote == folderWritable ? 0 : 12);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (folderWritable ? "writable folder" : "read-only folder");
  };
  asNobody(false);
  EXPECT_EQ(slurp(path), text);
  EXPECT_FALSE(fs::exists(path + ".corrupt"));
  asNobody(true);
  EXPECT_EQ(slurp(path + ".corrupt"), text);
  EXPECT_EQ(slurp(path), "tidora-settings 1\nLock_Level_12_open bool false\nend\n");
}

// A reward reported before the store has a file: kept over the file's values and written out.
TEST_F(SettingsTest, ValuesStoredBeforeAnyFileIsOpenedSurviveTheOpen) {
  writeRaw("tidora-settings 1\ntemp int 1\nLock_Level_13_open bool false\nend\n");
  store().clearForTests();
  store().storeBool("Lock_Level_13_open", true);
  EXPECT_FALSE(store().flush());
  EXPECT_FALSE(store().flush());
  EXPECT_EQ(logs.size(), 1u);  // said once
  store().open(path);
  EXPECT_TRUE(store().boolValue("Lock_Level_13_open"));
  EXPECT_EQ(store().intValue("temp"), 1);
  EXPECT_EQ(slurp(path), "tidora-settings 1\nLock_Level_13_open bool true\ntemp int 1\nend\n");
  // Later opens read the file only.
  store().storeBool("Lock_Level_13_open", false);
  store().open(path);
  EXPECT_TRUE(store().boolValue("Lock_Level_13_open"));
}

// A read on the frame thread does not wait for a flush's sync: the sync below is held until a
// read from another thread has come back.
TEST_F(SettingsTest, AReadDoesNotWaitForAFlushToSync) {
  store().open(path);
  store().storeInt("temp", 1);
  std::promise<void> readDone;
  std::future<void> readBack = readDone.get_future();
  std::thread reader;
  bool readWhileSyncing = false;
  setSyncHook([&] {
    setSyncHook({});  // only the first sync
    reader = std::thread([&] {
      (void)store().intValue("temp");
      readDone.set_value();
    });
    readWhileSyncing = readBack.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  });
  ASSERT_TRUE(store().flush());
  setSyncHook({});
  reader.join();
  EXPECT_TRUE(readWhileSyncing);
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
