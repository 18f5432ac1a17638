#pragma once

#include <typeindex>
#include <vector>

#include "core/prefab.hpp"
#include "core/singleton.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace game {

// The scene's store of reusable bullets and effects. Entries match a template when they are of
// the same class and carry the same id.
class PoolManager : public SingleMonobeha<PoolManager> {
 public:
  // One stored object.
  struct Entry {
    engine::Ref<engine::Component> object;
    std::type_index type;
    int id;
  };

  // Everything stored and not yet taken back, in the order stored (destroyed entries stay).
  std::vector<Entry> pools;

  // A stored copy of `t` taken out of the pool as it was stored, or a new copy made under the
  // pool manager. Destroyed entries are passed over.
  template <class T>
  T* New(const Prefab<T>& t) {
    for (auto it = pools.begin(); it != pools.end(); ++it) {
      if (it->type != std::type_index(typeid(T)) || it->id != t.id) continue;
      engine::Component* alive = it->object.Get();
      if (alive == nullptr) continue;
      pools.erase(it);
      return static_cast<T*>(alive);
    }
    return t.Instantiate(transform());
  }

  // Keeps `obj` for reuse under the pool manager; hiding and resetting it is the caller's job.
  template <class T>
  void Store(T* obj) {
    pools.push_back({engine::Ref<engine::Component>(obj), std::type_index(typeid(*obj)), obj->id});
    obj->transform().SetParent(&transform());
  }
};

}  // namespace game
