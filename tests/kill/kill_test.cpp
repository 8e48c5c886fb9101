// A writer flushing the settings store is killed at random moments, a hundred times (TIDORA_KILLS
// asks for another number). After each kill the file must be whole and hold one generation: the
// last one the writer finished, or the one it was writing. Half of the rounds write through a
// symbolic link, which must stay a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "eng/services.h"
#include "kill/kill_protocol.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Writer {
  pid_t pid = 0;
  int out = -1;  // the read end of its standard output
};

Writer spawnWriter(const std::string& file, long firstGeneration) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // A cross-built writer runs under its emulator.
  std::vector<std::string> args = {TIDORA_SETTINGS_WRITER, file, std::to_string(firstGeneration)};
  if (*TIDORA_SETTINGS_WRITER_EMULATOR) args.insert(args.begin(), TIDORA_SETTINGS_WRITER_EMULATOR);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Writer w;
  if (posix_spawn(&w.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) w.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  w.out = pipeFds[0];
  return w;
}

// Reads until `line` has come (true) or the writer's output ends (false).
bool readUntil(int fd, std::string& seen, const std::string& line) {
  char buf[4096];
  while (seen.find(line) == std::string::npos) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

// The last generation after each word ("start" or "done") in what the writer said; `fallback`
// when it said none.
long lastSaid(const std::string& said, const std::string& word, long fallback) {
  std::istringstream in(said);
  long last = fallback;
  for (std::string w; in >> w;) {
    long g = 0;
    if (!(in >> g)) break;  // a line cut by the kill
    if (w == word) last = g;
  }
  return last;
}

int killsAsked() {
  const char* env = std::getenv("TIDORA_KILLS");
  const int n = env != nullptr ? std::atoi(env) : 0;
  return n > 0 ? n : 100;
}

TEST(SettingsKill, AKilledWriterLeavesTheOldOrTheNewValues) {
  char tmpl[] = "/tmp/tidora-kill-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string real = dir + "/settings.txt";
  const std::string link = dir + "/linked.txt";
  fs::create_symlink("settings.txt", link);

  // One untimed flush sets the scale of the kill moments, however slow this build is.
  eng::setLogEcho(false);
  eng::Settings& store = eng::Settings::instance();
  store.open(real);
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < killtest::kKeys; ++k)
    store.storeInt(killtest::key(k).c_str(), killtest::value(0, k));
  ASSERT_TRUE(store.flush());
  const auto oneFlush =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  const unsigned spread = static_cast<unsigned>(std::max<long long>(3000, 6 * oneFlush));

  std::minstd_rand rng(20240521);
  const int kills = killsAsked();
  long generation = 0;  // the file's, as last read
  long written = 0;
  int caughtMidFlush = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string& path = round % 2 == 0 ? real : link;
    Writer w = spawnWriter(path, generation + 1);
    ASSERT_GT(w.pid, 0);
    std::string said;
    // Its first flush has begun: the store is open. Then a random moment within a few flushes.
    ASSERT_TRUE(readUntil(w.out, said, "start "));
    usleep(rng() % spread);
    kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    char buf[4096];
    for (ssize_t n; (n = read(w.out, buf, sizeof buf)) > 0;) said.append(buf, n);
    close(w.out);

    const long done = lastSaid(said, "done", generation);
    const long started = lastSaid(said, "start", generation);
    std::ifstream in(real, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const eng::Settings::Text file = eng::Settings::parseText(text);
    ASSERT_TRUE(file.whole) << text;
    ASSERT_EQ(file.values.size(), static_cast<std::size_t>(killtest::kKeys));
    store.open(real);
    const long now = killtest::generationOf(store.intValue(killtest::key(0).c_str()));
    for (int k = 0; k < killtest::kKeys; ++k)
      ASSERT_EQ(store.intValue(killtest::key(k).c_str()), killtest::value(now, k)) << "torn";
    ASSERT_TRUE(now == done || now == started)
        << "file holds " << now << ", the writer had done " << done << " and started " << started;
    caughtMidFlush += now != started;
    written += started - generation;
    generation = now;
    ASSERT_TRUE(fs::is_symlink(link));
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
  std::printf("kills survived: %d (generations started: %ld, kills inside a flush: %d)\n", kills,
              written, caughtMidFlush);
  RecordProperty("kills", kills);
  store.clearForTests();
  fs::remove_all(dir);
}

}  // namespace
