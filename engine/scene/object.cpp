#include "engine/scene/object.h"

namespace nw {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeList;
};
// Never destroyed: objects held by other statics (cached assets, templates) may outlive any static table.
HandleTable& table() {
  static auto* t = new HandleTable;
  return *t;
}
}  // namespace

Object::Object() {
  auto& t = table();
  if (!t.freeList.empty()) {
    index_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index_].object = this;
  generation_ = t.slots[index_].generation;
}

Object::~Object() {
  auto& t = table();
  Slot& s = t.slots[index_];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // 0 means "never assigned" in a Ref
  t.freeList.push_back(index_);
}

namespace detail {
Object* resolveHandle(uint32_t index, uint32_t generation) {
  auto& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace nw
