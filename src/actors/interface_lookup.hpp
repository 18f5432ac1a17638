#pragma once

#include "engine/core/game_object.hpp"

namespace game {

// An object "carries" an interface (RaycastInterface, ContactInterface) when one of its
// components implements it. The first such component in the object's component order, or
// nullptr when none does (the caller then leaves the object alone).
template <class I>
I* FindInterface(const engine::GameObject& object) {
  return object.GetComponent<I>();
}

}  // namespace game
