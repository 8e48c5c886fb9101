// The trace: what happens, as one JSON object a line, each with the frame number "f" and the
// seconds since launch "t".
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "eng/node.h"
#include "eng/services.h"

namespace runner {

std::string jsonString(const std::string& s);
std::string jsonNumber(double v);
// A node and its subtree: kind, class, picture, text or file where it has one, tag, position,
// scale, rotation, visibility, opacity, z and children.
std::string jsonTree(const eng::Node* n);

class Trace : public eng::Observer {
 public:
  ~Trace() override;
  // Writes to `path` (replacing it); with an empty path to standard output.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return out_ != nullptr; }
  // A line of this event with its own fields (a JSON object body without braces).
  void event(const std::string& ev, const std::string& fields);
  void tree(const eng::Node* root);

  void onSound(const eng::SoundEvent& e) override;
  void onSetting(const std::string& key, const std::string& value) override;
  void onLog(const std::string& text) override;
  void onLink(const std::string& url) override;
  void onHostCall(const std::string& method, const std::string& sig,
                  const std::vector<std::string>& args, bool found) override;
  void onHostEntry(const std::string& name) override;
  void onSceneRunning(const std::string& name) override;
  void onBurst(const std::string& file, float x, float y) override;

 private:
  std::mutex mutex_;
  std::FILE* out_ = nullptr;
  bool ownsFile_ = false;
};

}  // namespace runner
