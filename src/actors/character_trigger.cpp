/*
 * Relays what reaches a hit shape to the body it belongs to, filtering hits by passHits and ray
 * notices by raycastTrigger.
 */
#include "actors/character_trigger.hpp"

namespace game {

void CharacterTrigger::OnContact(ContactParams& contactParams) {
  // The message's runtime type decides: with passHits off an AttackParams stops here, while a
  // PlayerStateParams still reaches the body.
  if (!passHits && dynamic_cast<AttackParams*>(&contactParams) != nullptr) return;
  if (Character* body = character.Get()) body->Contact(contactParams);
}

bool CharacterTrigger::SetsOffTriggers(const engine::Collider2D& shape) {
  const auto* trigger = shape.GetComponent<CharacterTrigger>();
  return trigger == nullptr || trigger->setsOffTriggers;
}

void CharacterTrigger::OnRaycastIn() {
  if (Character* body = character.Get(); body != nullptr && raycastTrigger) body->RaycastIn();
}

void CharacterTrigger::OnRaycastOut() {
  if (Character* body = character.Get(); body != nullptr && raycastTrigger) body->RaycastOut();
}

void CharacterTrigger::OnRaycastLock() {
  if (Character* body = character.Get(); body != nullptr && raycastTrigger) body->RaycastLock();
}

}  // namespace game
