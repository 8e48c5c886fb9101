/*
 * Checks for regular files without throwing, and keeps one mutex-guarded set of keys for the whole
 * process, so that a repeated failure is logged just once.
 */
#include "media_internal.h"

#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "eng/services.h"

namespace eng::media {

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void logOnce(const std::string& key, const std::string& line) {
  static std::mutex guard;
  static std::unordered_set<std::string> said;
  std::lock_guard<std::mutex> lock(guard);
  if (said.insert(key).second) log(line.c_str());
}

}  // namespace eng::media
