/*
 * Queues the host's replies to certain game calls and releases each one when its frame comes.
 * onHostCall stores an entry name with a due frame, and due, polled between frames, removes and
 * returns the ones that are ready. Both take the mutex, since they share the queue.
 */
#include "auto_host.h"

#include <algorithm>

#include "eng/runtime.h"

namespace runner {

void AutoHost::onHostCall(const std::string& method, const std::string&,
                          const std::vector<std::string>&, bool found) {
  if (!found) return;  // a host without the method shows nothing to answer
  const std::uint64_t now = eng::Runtime::instance()->frameCount();
  std::lock_guard lock(mutex_);
  if (method == "callRewardedVideo") pending_.push_back({now + 120, "callCppMethod"});
  if (method == "showRatingBarDialog") pending_.push_back({now, "AppRated"});
}

std::vector<std::string> AutoHost::due() {
  const std::uint64_t now = eng::Runtime::instance()->frameCount();
  std::lock_guard lock(mutex_);
  // Entries still waiting move to the front and due ones to the back, each group in its old order,
  // so the tail can be copied out and erased in one piece.
  auto later = std::stable_partition(pending_.begin(), pending_.end(),
                                     [&](const Pending& p) { return p.frame > now; });
  std::vector<std::string> out;
  for (auto it = later; it != pending_.end(); ++it) out.push_back(it->entry);
  pending_.erase(later, pending_.end());
  return out;
}

}  // namespace runner
