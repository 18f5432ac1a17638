#pragma once

#include "engine/core/component.hpp"

namespace game {

// Base of every gameplay component the level controller drives: it moves only when the
// controller calls OnUpdate, once per frame, in the order of the update list.
class UpdateMonoBeha : public engine::Component {
 public:
  // One frame of this object's gameplay; empty here.
  virtual void OnUpdate() {}
};

}  // namespace game
