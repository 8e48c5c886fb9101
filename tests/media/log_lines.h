// Collects the engine's log lines during a test.
#pragma once

#include <string>
#include <vector>

#include "eng/services.h"

struct LogLines : eng::Observer {
  std::vector<std::string> lines;
  void onLog(const std::string& t) override { lines.push_back(t); }
  std::size_t mentioning(const std::string& s) const {
    std::size_t n = 0;
    for (const std::string& l : lines) n += l.find(s) != std::string::npos;
    return n;
  }
};
