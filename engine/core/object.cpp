#include "engine/core/object.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Everything runs on the main thread, so the registry needs no lock.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // index 0 is reserved so a default id never resolves
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  std::uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = registry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Generation 0 is reserved for "never alive"; skip it on wrap-around.
  if (++slot.generation == 0) slot.generation = 1;
  r.freeSlots.push_back(id_.index);
  --r.live;
}

Object* Object::Find(ObjectId id) {
  const Registry& r = registry();
  if (id.generation == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return registry().live; }

void Object::AbortDeadRef() {
  std::fputs("Ref used after its target was destroyed\n", stderr);
  std::abort();
}

}  // namespace engine
