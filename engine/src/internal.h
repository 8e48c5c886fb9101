// Engine-internal helpers shared by the core's translation units.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Node;
namespace detail {

// The node whose code the engine is running right now (a timer's target, an action's target,
// a listener's node), so that a scene change can tell which scene asked for it.
const Node*& contextNode();

class ContextScope {
 public:
  explicit ContextScope(const Node* n) : prev_(contextNode()) { contextNode() = n; }
  ~ContextScope() { contextNode() = prev_; }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  const Node* prev_;
};

// Escapes with a backslash: `named` lists pairs of (byte, letter); other control bytes and DEL
// are written with `hexFormat`.
std::string backslashEscape(const std::string& s, std::string_view named, const char* hexFormat);

}  // namespace detail
}  // namespace eng
