// The slot table behind node handles. A slot keeps the node that holds it and a generation; a
// handle answers only while its generation is the slot's, and both leaving the tree and being
// freed move the generation on.
#include "eng/node_ref.h"

#include <vector>

#include "eng/node.h"

namespace eng {

namespace {

struct Slot {
  Node* node = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is no node's: empty handles
  std::vector<std::uint32_t> unused;
};

// Never freed, so that nodes still alive at exit can give their slots back.
SlotTable& table() {
  static SlotTable* t = new SlotTable();
  return *t;
}

}  // namespace

NodeHandle::NodeHandle(const Node* node) {
  if (node == nullptr || node->handleSlot_ == 0) return;
  slot_ = node->handleSlot_;
  generation_ = table().slots[slot_].generation;
}

Node* NodeHandle::get() const {
  if (slot_ == 0) return nullptr;
  const Slot& s = table().slots[slot_];
  return s.generation == generation_ ? s.node : nullptr;
}

namespace detail {

std::uint32_t takeHandleSlot(Node* node) {
  SlotTable& t = table();
  std::uint32_t slot = 0;
  if (!t.unused.empty()) {
    slot = t.unused.back();
    t.unused.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot].node = node;
  return slot;
}

void expireHandles(std::uint32_t slot) {
  if (slot != 0) ++table().slots[slot].generation;
}

void freeHandleSlot(std::uint32_t slot) {
  if (slot == 0) return;
  SlotTable& t = table();
  t.slots[slot].node = nullptr;
  ++t.slots[slot].generation;
  t.unused.push_back(slot);
}

}  // namespace detail

}  // namespace eng
