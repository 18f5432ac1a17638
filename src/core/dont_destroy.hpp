#pragma once

#include "engine/core/component.hpp"

namespace game {

// Keeps its object alive across scene loads.
class DontDestroy : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
