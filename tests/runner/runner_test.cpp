// The runner as a user starts it: a script drives it headless, its trace and screenshots come
// out the same on every run, and bad input is refused with a clear message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves it to the program to declare this; run() copies the child's environment from it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Reads in binary, so screenshots can be compared byte for byte. A file that is not there gives an
// empty string, which the callers' checks then catch.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The code stays -1 if the runner could not be started; err is what it wrote to standard error.
struct Outcome {
  int code = -1;
  std::string err;
};

// Each test gets a folder of its own, which is also the working directory of the runners it
// starts, so scripts, traces and screenshots can be named by relative paths.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test's name keeps
    // tests within one program apart.
    dir_ = fs::temp_directory_path() /
           ("runner_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left files behind, and a stale trace would
    // spoil the checks that none was written.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // runner is started.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  // Runs the runner with the given arguments; `env` entries replace or add variables. A
  // cross-built runner runs under its emulator.
  Outcome run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), TIDORA_RUNNER);
    // Put in front after the runner, so the order becomes emulator, runner, arguments.
    if (*TIDORA_RUNNER_EMULATOR) args.insert(args.begin(), TIDORA_RUNNER_EMULATOR);
    // These pointers lead into the strings of args, which must not change until the spawn; the
    // null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = env;
    for (char** e = environ; *e; ++e) {
      const std::string var(*e);
      // The name keeps its '=', so that "DISPLAY=" matches an entry for DISPLAY but not one for a
      // longer name that starts the same. An inherited "DISPLAY=:0" is thus dropped when env holds
      // "DISPLAY=".
      const std::string name = var.substr(0, var.find('=') + 1);
      bool replaced = false;
      for (const std::string& mine : env) replaced = replaced || mine.rfind(name, 0) == 0;
      if (!replaced) envs.push_back(var);
    }
    // Taken once envs is complete, since adding to it could move the strings these point to.
    std::vector<char*> envp;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string errPath = (dir_ / "stderr.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Standard output is thrown away; messages are checked on standard error, which goes to a file
    // that each run starts afresh.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
    pid_t pid = 0;
    Outcome r;
    // posix_spawn returns an error number rather than setting errno, and takes argv[0] as a path
    // without searching PATH.
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      // Waiting comes before reading the error file, which is complete only once the child has
      // ended.
      waitpid(pid, &status, 0);
      // Death by a signal is told as shells do it: signal 11 gives 139, so a crash never passes
      // for success.
      r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.err = slurp(errPath);
    return r;
  }

  // The tag names the script, the trace and the screenshot folder, so several runs in one test do
  // not overwrite each other.
  Outcome runScript(const std::string& script, const std::string& tag,
                    std::vector<std::string> extra = {}) {
    write(tag + ".txt", script);
    fs::create_directories(dir_ / (tag + "_shots"));
    std::vector<std::string> args = {"--headless",   "--script",   tag + ".txt",  "--trace",
                                     tag + ".jsonl", "--shot-dir", tag + "_shots"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args);
  }

  std::vector<std::string> trace(const std::string& tag) {
    return lines(slurp(dir_ / (tag + ".jsonl")));
  }
  // Counts lines that hold the text, not occurrences: a line holding it twice counts once.
  static std::size_t count(const std::vector<std::string>& t, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& l : t) n += l.find(text) != std::string::npos;
    return n;
  }

  fs::path dir_;
};

const char* kScript =
    "# the loading screen, a screenshot, a rating from the host\n"
    "wait 1\n"
    "tap 512 384\n"
    "shot loading\n"
    "dump\n"
    "host AppRated\n"
    "frames 2\n";

TEST_F(RunnerTest, ScriptDrivesItHeadlessAndTheTraceHoldsWhatHappened) {
  Outcome r = runScript(kScript, "a");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> t = trace("a");
  ASSERT_FALSE(t.empty());
  for (const std::string& l : t) {
    EXPECT_EQ(l.rfind("{\"f\":", 0), 0u) << l;
    EXPECT_NE(l.find("\"t\":"), std::string::npos) << l;
    EXPECT_EQ(l.back(), '}') << l;
  }
  EXPECT_EQ(count(t, "\"ev\":\"tree\",\"nodes\":[{\"kind\":\"Scene\""), 1u);
  EXPECT_NE(t.front().find("\"f\":0"), std::string::npos);
  EXPECT_EQ(count(t, "\"ev\":\"scene\",\"name\":\"Loading_Screen\""), 1u);
  EXPECT_GE(count(t, "\"ev\":\"sound\",\"op\":\"music\",\"file\":\"Tidora_BG.mp3\",\"loop\":true"),
            1u);
  EXPECT_GE(count(t,
                  "\"ev\":\"host\",\"method\":\"getScaleLevel\",\"sig\":\"()F\",\"args\":[],"
                  "\"found\":true"),
            1u);
  EXPECT_EQ(count(t, "\"ev\":\"entry\",\"name\":\"AppRated\""), 1u);
  EXPECT_GE(count(t, "\"ev\":\"setting\",\"key\":\"Rate_Once\",\"value\":true"), 1u);
  const std::string png = slurp(dir_ / "a_shots" / "loading.png");
  // Also guards the next line, as substr would throw on an empty string.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");

  // The same script again: the same trace and the same pixels.
  Outcome again = runScript(kScript, "b");
  ASSERT_EQ(again.code, 0) << again.err;
  // The traces are compared whole, so anything that varies from run to run, such as a time of day
  // or an output path, would break this if it were traced.
  EXPECT_EQ(trace("b"), t);
  EXPECT_EQ(slurp(dir_ / "b_shots" / "loading.png"), png);
}

TEST_F(RunnerTest, HostModeDecidesWhichHostMethodsExist) {
  const char* script = "frames 3\n";
  ASSERT_EQ(runScript(script, "none", {"--host", "none"}).code, 0);
  std::vector<std::string> none = trace("none");
  EXPECT_GE(count(none, "\"method\":\"getScaleLevel\",\"sig\":\"()F\",\"args\":[],\"found\":false"),
            1u);
  // Checked both ways: with none no method at all may be found, and with record none may be
  // missing.
  EXPECT_EQ(count(none, "\"found\":true"), 0u);

  ASSERT_EQ(runScript(script, "record").code, 0);  // the default with a script
  std::vector<std::string> record = trace("record");
  EXPECT_GE(
      count(record, "\"method\":\"getScaleLevel\",\"sig\":\"()F\",\"args\":[],\"found\":true"), 1u);
  EXPECT_EQ(count(record, "\"found\":false"), 0u);
}

TEST_F(RunnerTest, BadScriptLineGivesItsLineNumberAndRunsNothing) {
  struct Case {
    std::string script;
    const char* where;
  };
  using namespace std::string_literals;
  for (const Case& c :
       {Case{"frames 2\nbogus 1\n", "s.txt:2:"}, Case{"# ok\n\ntap 10\n", "s.txt:3:"},
        Case{"wait -1\n", "s.txt:1:"}, Case{"host Nobody\n", "s.txt:1:"},
        Case{"frames 1\nshot ../escape\n", "s.txt:2:"}, Case{"drag 1 2 3 1e40\n", "s.txt:1:"},
        Case{"frames 1\ntap 10\0junk 20\n"s, "s.txt:2: holds a NUL byte"},
        Case{"frames 3\0\n"s, "s.txt:1:"}, Case{"# note\0\n"s, "s.txt:1:"},
        Case{"frames 99999999999999999999\n", "s.txt:1:"}}) {
    write("s.txt", c.script);
    Outcome r = run({"--headless", "--script", "s.txt", "--trace", "t.jsonl"});
    EXPECT_NE(r.code, 0) << c.script;
    EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "t.jsonl")) << "nothing runs before the script is read";
  }
  // A missing assets folder is said once and the game plays on with placeholders.
  write("s.txt", "wait 1\nshot a\n");
  // Without --shot-dir the screenshot lands in the working directory, hence a.png directly in the
  // test's folder.
  Outcome noAssets = run({"--headless", "--script", "s.txt", "--assets", "no-such-folder"});
  EXPECT_EQ(noAssets.code, 0) << noAssets.err;
  EXPECT_NE(noAssets.err.find("no assets folder no-such-folder"), std::string::npos)
      << noAssets.err;
  EXPECT_TRUE(fs::exists(dir_ / "a.png"));
  Outcome missing = run({"--headless", "--script", "nowhere.txt"});
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.err.find("nowhere.txt"), std::string::npos) << missing.err;
  // A folder would read as an empty script and play nothing.
  fs::create_directories(dir_ / "scripts");
  Outcome folder = run({"--headless", "--script", "scripts"});
  EXPECT_NE(folder.code, 0);
  EXPECT_NE(folder.err.find("scripts: is a folder, not a script"), std::string::npos) << folder.err;
}

TEST_F(RunnerTest, BadOptionsAndNoDisplayAreRefusedClearly) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Zero lies outside the scale's range and 1 inside it. 1e39 is too large for a float, and nan
  // compares false with both bounds, so a test for "too small or too large" alone would let it
  // through.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--headless", "--script"}, "--script needs a value"},
      {{"--headless", "--host", "maybe"}, "--host needs auto, record or none"},
      {{"--headless", "--seed", "-3"}, "--seed needs a whole number"},
      {{"--headless", "--scale", "wide"}, "--scale needs a number in (0, 1]"},
      {{"--headless", "--scale", "0"}, "--scale needs a number in (0, 1], not '0'"},
      {{"--headless", "--scale", "-0.5"}, "--scale needs a number in (0, 1]"},
      {{"--headless", "--scale", "inf"}, "--scale needs a number in (0, 1]"},
      {{"--headless", "--scale", "1e39"}, "--scale needs a number in (0, 1]"},
      {{"--headless", "--scale", "1.5"}, "--scale needs a number in (0, 1]"},
      {{"--headless", "--scale", "nan"}, "--scale needs a number in (0, 1]"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    // Bad options exit with 2, which sets them apart from the 1 of a window that cannot open.
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // A window with no display to open it on points to --headless.
  Outcome r = run({}, {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
