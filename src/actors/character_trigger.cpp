#include "actors/character_trigger.hpp"

namespace game {

void CharacterTrigger::OnContact(ContactParams& contactParams) {
  if (Character* body = character.Get()) body->Contact(contactParams);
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
