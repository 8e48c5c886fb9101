// The settings store and its file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "eng/services.h"
#include "internal.h"

namespace eng {

namespace {

constexpr std::string_view kHeader = "tidora-settings 1";
constexpr std::string_view kEnd = "end";
// Copies set aside beside the file; past this many a bad file is left as it is instead.
constexpr int kKeptCopies = 100;
constexpr int kMaxLinkHops = 40;

std::string escapeKey(const std::string& key) {
  return detail::backslashEscape(key, "\\\\ s\nn\rr\tt", "\\x%02x");
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescapeKey(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '\\') {
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      out += c;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hexDigit(s[i + 1]);
        const int lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// One "<key> <int|bool> <value>" line as (key, stored value); nullopt when it does not parse.
std::optional<std::pair<std::string, std::string>> parseEntry(std::string_view line) {
  const std::size_t s1 = line.find(' ');
  if (s1 == std::string_view::npos) return std::nullopt;
  const std::size_t s2 = line.find(' ', s1 + 1);
  if (s2 == std::string_view::npos) return std::nullopt;
  const auto key = unescapeKey(line.substr(0, s1));
  const std::string_view type = line.substr(s1 + 1, s2 - s1 - 1);
  const std::string value(line.substr(s2 + 1));
  if (!key) return std::nullopt;
  if (type == "int") {
    if (value.empty() || value.size() > 11 || std::isspace(static_cast<unsigned char>(value[0])))
      return std::nullopt;
    char* endp = nullptr;
    errno = 0;
    const long long v = std::strtoll(value.c_str(), &endp, 10);
    if (errno != 0 || endp != value.c_str() + value.size() || v < INT32_MIN || v > INT32_MAX)
      return std::nullopt;
    return std::pair{*key, "i:" + std::to_string(v)};
  }
  if (type == "bool" && (value == "true" || value == "false"))
    return std::pair{*key, std::string(value == "true" ? "b:1" : "b:0")};
  return std::nullopt;
}

bool writeAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string parentDir(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names once its symbolic links are followed (a dangling link: the path it
// points to, which a write then makes).
std::string followLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::array<char, 4096> to{};
    const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) return path;
    const std::string link(to.data(), static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : parentDir(path) + "/" + link;
  }
  return path;
}

// Writes a fresh file and syncs it; the name must not exist yet (a kept copy never replaces an
// earlier one, and a link planted at the temporary name is not followed). 0 or the errno.
int writeNewFile(const std::string& path, std::string_view data) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
  if (fd < 0) return errno;
  int err = 0;
  if (!writeAll(fd, data) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

void syncFolderOf(const std::string& path) {
  const int dfd = ::open(parentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Writes path.tmp, syncs it, renames it over path and syncs the folder. Returns an error text
// on failure.
std::optional<std::string> replaceFileAtomically(const std::string& path, std::string_view data) {
  const std::string tmp = path + ".tmp";
  ::unlink(tmp.c_str());  // left by a writer killed mid-flush
  if (const int err = writeNewFile(tmp, data))
    return "cannot write " + tmp + ": " + std::strerror(err);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string err = std::strerror(errno);
    ::unlink(tmp.c_str());
    return "cannot replace " + path + ": " + err;
  }
  // The rename is only durable once the folder is synced; the new content is in place either
  // way, so a failure here is not reported as a lost write.
  syncFolderOf(path);
  return std::nullopt;
}

std::string keptName(const std::string& path, int n) {
  return path + (n == 1 ? ".corrupt" : ".corrupt-" + std::to_string(n));
}

// A copy of what was read, under the first free kept name.
std::optional<std::string> copyAside(const std::string& path, std::string_view data) {
  for (int n = 1; n <= kKeptCopies; ++n) {
    const std::string aside = keptName(path, n);
    const int err = writeNewFile(aside, data);
    if (err == 0) {
      syncFolderOf(aside);
      return aside;
    }
    if (err != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The file itself moved to the first free kept name (what cannot be read cannot be copied).
std::optional<std::string> moveAside(const std::string& path) {
  for (int n = 1; n <= kKeptCopies; ++n) {
    const std::string aside = keptName(path, n);
    // A hard link never replaces an existing name; a file system without them gets a checked
    // rename.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        ::unlink(aside.c_str());
        return std::nullopt;
      }
      syncFolderOf(path);
      return aside;
    }
    if (errno == EEXIST) continue;
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    syncFolderOf(path);
    return aside;
  }
  return std::nullopt;
}

const char* typeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

struct FileRead {
  enum class Kind { Missing, NotAFile, Unreadable, Read } kind = Kind::Missing;
  std::string data;
  std::string why;
};

// The type is checked before anything is opened (a FIFO would block the open), and again on the
// open file, which is opened without blocking in case it was swapped meanwhile.
FileRead readSettingsFile(const std::string& path) {
  using Kind = FileRead::Kind;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? FileRead{} : FileRead{Kind::Unreadable, {}, std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) return {Kind::NotAFile, {}, typeName(st.st_mode)};
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return errno == ENOENT ? FileRead{} : FileRead{Kind::Unreadable, {}, std::strerror(errno)};
  FileRead r{Kind::Read, {}, {}};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r = {Kind::NotAFile, {}, typeName(st.st_mode)};
  } else {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r = {Kind::Unreadable, {}, std::strerror(errno)};
        break;
      }
      if (n == 0) break;
      r.data.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return r;
}

void notifySetting(const std::string& key, const std::string& json) {
  forEachObserver([&](Observer& o) { o.onSetting(key, json); });
}

// A stored value of the other type reads as missing.
template <class T>
T readTyped(std::mutex& m, const std::map<std::string, std::string>& values, const char* key,
            T fallback) {
  if (!key) return fallback;
  std::lock_guard lock(m);
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  const std::string& v = it->second;
  if constexpr (std::is_same_v<T, bool>) {
    if (v.rfind("b:", 0) != 0) return fallback;
    return v == "b:1";
  } else {
    if (v.rfind("i:", 0) != 0) return fallback;
    return static_cast<int>(std::strtol(v.c_str() + 2, nullptr, 10));
  }
}

}  // namespace

Settings::Text Settings::parseText(std::string_view text) {
  Text out;
  bool header = false;
  bool end = false;
  bool afterEnd = false;
  bool first = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      ++out.badLines;  // a file cut short: its last line may be torn
      break;
    }
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::exchange(first, false) && line == kHeader) {
      header = true;
      continue;
    }
    if (line == kEnd && !end) {
      end = true;
      continue;
    }
    afterEnd = afterEnd || end;
    if (auto entry = parseEntry(line)) {
      out.values[entry->first] = std::move(entry->second);
    } else {
      ++out.badLines;
    }
  }
  out.whole = header && end && !afterEnd && out.badLines == 0;
  return out;
}

std::string Settings::formatText(const std::map<std::string, std::string>& values) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [key, v] : values) {
    out += escapeKey(key);
    if (v.rfind("b:", 0) == 0)
      out += v == "b:1" ? " bool true\n" : " bool false\n";
    else
      out += " int " + v.substr(2) + "\n";
  }
  out += std::string(kEnd) + "\n";
  return out;
}

Settings& Settings::instance() {
  static Settings s;
  return s;
}

void Settings::open(const std::string& path) {
  std::lock_guard file(fileMutex_);
  using Kind = FileRead::Kind;
  const std::string target = followLinks(path);
  const FileRead read = readSettingsFile(target);
  Text loaded;
  bool writable = true;
  bool rewrite = false;
  std::string problem;
  switch (read.kind) {
    case Kind::Missing:  // a first run
      break;
    case Kind::NotAFile:
      writable = false;
      problem = "settings: " + path + " is " + read.why + ": read as empty, never written over";
      break;
    case Kind::Unreadable:
      if (auto aside = moveAside(target)) {
        problem = "settings: cannot read " + path + " (" + read.why + "): kept as " + *aside +
                  ", starting empty";
      } else {
        writable = false;
        problem = "settings: cannot read " + path + " (" + read.why +
                  "): starting empty, never written over";
      }
      break;
    case Kind::Read:
      loaded = parseText(read.data);
      if (loaded.whole) break;
      // What parses is kept and written back at once, so the next start finds a clean file and
      // does not set the same lines aside again.
      if (auto aside = copyAside(target, read.data)) {
        rewrite = true;
        problem = "settings: " + path + " is damaged (" + std::to_string(loaded.badLines) +
                  " bad lines): " + std::to_string(loaded.values.size()) +
                  " values kept, the whole file kept as " + *aside;
      } else {
        writable = false;
        problem = "settings: " + path +
                  " is damaged and no copy could be kept: " + std::to_string(loaded.values.size()) +
                  " values read, never written over";
      }
      break;
  }
  {
    std::lock_guard lock(mutex_);
    path_ = path;
    target_ = target;
    writable_ = writable;
    values_ = std::move(loaded.values);
    // Stored before the store had a file (a reward reported right after the library loaded):
    // newer than anything the file holds.
    for (auto& [key, value] : pending_) values_[key] = std::move(value);
    rewrite = rewrite || !pending_.empty();
    pending_.clear();
  }
  lastProblem_.clear();
  if (!problem.empty()) say(problem);
  if (rewrite) writeHoldingFileLock();
}

int Settings::intValue(const char* key) {
  return intValue(key, 0);
}
int Settings::intValue(const char* key, int defaultValue) {
  return readTyped<int>(mutex_, values_, key, defaultValue);
}
bool Settings::boolValue(const char* key) {
  return boolValue(key, false);
}
bool Settings::boolValue(const char* key, bool defaultValue) {
  return readTyped<bool>(mutex_, values_, key, defaultValue);
}

void Settings::storeInt(const char* key, int value) {
  if (!key) return;
  {
    std::lock_guard lock(mutex_);
    values_[key] = "i:" + std::to_string(value);
    if (path_.empty()) pending_[key] = values_[key];
  }
  notifySetting(key, std::to_string(value));
}

void Settings::storeBool(const char* key, bool value) {
  if (!key) return;
  {
    std::lock_guard lock(mutex_);
    values_[key] = value ? "b:1" : "b:0";
    if (path_.empty()) pending_[key] = values_[key];
  }
  notifySetting(key, value ? "true" : "false");
}

bool Settings::flush() {
  std::lock_guard file(fileMutex_);
  return writeHoldingFileLock();
}

// The values are copied under their lock and written without it, so reads on the frame thread
// never wait for a sync. Writers queue on the file lock, each writing what was stored by then.
bool Settings::writeHoldingFileLock() {
  std::string target;
  std::string text;
  bool writable = true;
  {
    std::lock_guard lock(mutex_);
    target = target_;
    writable = writable_;
    text = formatText(values_);
  }
  std::optional<std::string> error;
  if (target.empty()) {
    error = "settings: flush failed: no file opened";
  } else if (!writable) {
    // Said when the file was opened; repeating it on every write helps no one.
    return false;
  } else if (auto why = replaceFileAtomically(target, text)) {
    error = "settings: flush failed: " + *why;
  }
  if (!error) {
    lastProblem_.clear();
    return true;
  }
  say(*error);
  return false;
}

void Settings::say(const std::string& problem) {
  if (problem == lastProblem_) return;
  lastProblem_ = problem;
  log(problem.c_str());
}

std::map<std::string, std::string> Settings::snapshot() {
  std::lock_guard lock(mutex_);
  return values_;
}

void Settings::clearForTests() {
  std::lock_guard file(fileMutex_);
  std::lock_guard lock(mutex_);
  values_.clear();
  pending_.clear();
  path_.clear();
  target_.clear();
  writable_ = true;
  lastProblem_.clear();
}

}  // namespace eng
