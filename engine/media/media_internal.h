// What the picture and text readers share: looking for a file, and saying a failure only once.
#pragma once

#include <string>

namespace eng::media {

bool fileExists(const std::string& path);
// Logs `line` the first time `key` is given, from any thread.
void logOnce(const std::string& key, const std::string& line);

}  // namespace eng::media
