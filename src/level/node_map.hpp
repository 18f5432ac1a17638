#pragma once

#include <cstdint>

#include "actors/contact_params.hpp"
#include "engine/core/component.hpp"

namespace game {

// A trigger area on a path that hands the hero an order as he runs through it. Ordered nodes
// fire only in strict succession, once each, across the whole run of the game.
class NodeMap : public engine::Component {
 public:
  // Number of the last ordered node that fired; kept for the whole run.
  static inline std::int32_t oldNodeId = 0;

  // The order handed to the hero.
  PlayerStateParams stateParams;
  // This node belongs to the ordered sequence, at number nodeId.
  bool followNodeId = false;
  std::int32_t nodeId = 0;
  // This node (re)starts the sequence at its own number.
  bool resetFollowNode = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
