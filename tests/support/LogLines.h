// The engine's log lines during a test: listens from its making to its end. Lines may arrive from
// host threads, so every access takes the lock.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "eng/services.h"

namespace testkit {

class LogLines : public eng::Observer {
 public:
  LogLines() { eng::addObserver(this); }
  ~LogLines() override { eng::removeObserver(this); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  void onLog(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(text);
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  std::size_t size() const { return lines().size(); }
  bool empty() const { return lines().empty(); }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }
  // How many lines hold `part`.
  std::size_t mentioning(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& l : lines()) n += l.find(part) != std::string::npos;
    return n;
  }
  bool has(const std::string& part) const { return mentioning(part) > 0; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace testkit
