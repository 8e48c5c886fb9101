// What the desktop's stand-in host does on its own in `auto` mode, as a real host would: a
// watched rewarded video answers with callCppMethod 2 s (120 frames) later, and the rating
// dialog with AppRated at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "eng/services.h"

namespace runner {

class AutoHost : public eng::Observer {
 public:
  void onHostCall(const std::string& method, const std::string& sig,
                  const std::vector<std::string>& args, bool found) override;
  // Host entries due by the current frame, in the order they were asked for; each is handed
  // out once.
  std::vector<std::string> due();

 private:
  struct Pending {
    std::uint64_t frame = 0;
    std::string entry;
  };
  std::mutex mutex_;
  std::vector<Pending> pending_;
};

}  // namespace runner
