// Weak handles to nodes. The tree owns every node, so code that runs later (a timer, a chain's
// call-back, a widget remembering its press) must not keep a plain pointer: the node may have
// been removed and freed by then. A handle is a slot and a generation; it goes empty once its
// node is removed from the tree (when the node's timers, actions and listeners stop) or freed,
// and a slot's next node never answers an old handle.
//
//   eng::NodeRef hand(hint_hand);  // NodeRef<Sprite>
//   layer->animate(inOrder(pauseFor(1.0f), callBack([hand] {
//     if (eng::Sprite* h = hand.get()) h->setShown(true);
//   })));
//
// Handles are two words, cheap to copy; capture them by value. Frame thread only.
#pragma once

#include <cstdint>
#include <type_traits>

namespace eng {

class Node;

// The untyped handle every NodeRef holds.
class NodeHandle {
 public:
  NodeHandle() = default;
  explicit NodeHandle(const Node* node);
  // The node, or null once it has been removed from the tree or freed.
  Node* get() const;
  bool operator==(const NodeHandle&) const = default;

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

template <class T = Node>
class NodeRef {
 public:
  NodeRef() = default;
  // Made from a node pointer (null gives an empty handle).
  NodeRef(T* node) : handle_(node) {}  // NOLINT: implicit on purpose, so a pointer can be kept
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  NodeRef(const NodeRef<U>& other) : handle_(other.handle()) {}  // NOLINT: widening, as pointers

  T* get() const { return static_cast<T*>(handle_.get()); }
  explicit operator bool() const { return handle_.get() != nullptr; }
  void reset() { handle_ = NodeHandle(); }
  const NodeHandle& handle() const { return handle_; }
  template <class U>
  bool operator==(const NodeRef<U>& other) const {
    return handle_ == other.handle();
  }

 private:
  NodeHandle handle_;
};

template <class T>
NodeRef(T*) -> NodeRef<T>;

namespace detail {
// Engine side: every node holds a slot from its construction to its destruction.
std::uint32_t takeHandleSlot(Node* node);
// The node has left the tree: handles made before now go empty.
void expireHandles(std::uint32_t slot);
void freeHandleSlot(std::uint32_t slot);
}  // namespace detail

}  // namespace eng
