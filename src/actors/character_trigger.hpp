#pragma once

#include "actors/character.hpp"
#include "actors/contact_interface.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

// Sits on a body part's hit shape: hands contacts, and (when `raycastTrigger` is set) the aim
// line's and bullets' ray notices, to the body it belongs to.
class CharacterTrigger : public engine::Component, public ContactInterface, public RaycastInterface {
 public:
  // The body this shape belongs to; may be absent (then nothing is passed on).
  engine::Ref<Character> character;
  // Pass ray notices on as well as contacts.
  bool raycastTrigger = false;

  void OnContact(ContactParams& contactParams) override;
  void OnRaycastIn() override;
  void OnRaycastOut() override;
  void OnRaycastLock() override;
};

}  // namespace game
