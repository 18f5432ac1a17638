#pragma once

#include <functional>

#include "engine/core/transform.hpp"

namespace game {

// A template of a pooled object (a bullet, an effect): its id and how to build a copy.
// Copies carry the template's id, so a stored copy matches the template it came from.
template <class T>
struct Prefab {
  int id = 0;
  // Builds a new copy under `parent` and returns its component; never null.
  std::function<T*(engine::Transform& parent)> build;

  // A new copy under `parent`, with this template's id.
  T* Instantiate(engine::Transform& parent) const {
    T* made = build(parent);
    made->id = id;
    return made;
  }
};

}  // namespace game
