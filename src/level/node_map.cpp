/*
 * Gives a node's order to the ContactInterface that enters, if an ordered node's turn has come.
 */
#include "level/node_map.hpp"

#include "actors/character_trigger.hpp"
#include "actors/contact_interface.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider_2d.hpp"

namespace game {

void NodeMap::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!CharacterTrigger::SetsOffTriggers(other)) return;
  if (followNodeId) {
    // With nodeId 4 this stores 3, so the succession test passes.
    if (resetFollowNode) oldNodeId = nodeId - 1;
    if (nodeId != oldNodeId + 1) return;
    oldNodeId = nodeId;
  }
  if (auto* receiver = other.gameObject().GetComponent<ContactInterface>()) receiver->OnContact(stateParams);
}

}  // namespace game
