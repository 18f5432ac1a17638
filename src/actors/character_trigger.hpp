#pragma once

#include <string>

#include "actors/character.hpp"
#include "actors/contact_interface.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/collider_2d.hpp"

namespace game {

// Sits on a body part's hit shape: hands contacts, and (when `raycastTrigger` is set) the aim
// line's and bullets' ray notices, to the body it belongs to.
class CharacterTrigger : public engine::Component, public ContactInterface, public RaycastInterface {
 public:
  // The body this shape belongs to; may be absent (then nothing is passed on).
  engine::Ref<Character> character;
  // Pass ray notices on as well as contacts.
  bool raycastTrigger = false;
  // The bone this shape sits on: arrows stuck in it ride that bone. Empty: they ride the body's
  // tfParentBulletClone as it is.
  std::string bone;
  // Pass hits (AttackParams) on; off for a shape that only takes orders.
  bool passHits = true;
  // The shape sets off the level's triggers (path nodes, checkpoints, camera cinematics, the
  // see-through foreground). The hero's body box does not: the sensor at his feet does, on the
  // path, so the levels' triggers fire where they were laid whatever his pose.
  bool setsOffTriggers = true;

  // False for a shape whose CharacterTrigger has setsOffTriggers off; true for every other shape.
  static bool SetsOffTriggers(const engine::Collider2D& shape);

  void OnContact(ContactParams& contactParams) override;
  void OnRaycastIn() override;
  void OnRaycastOut() override;
  void OnRaycastLock() override;
};

}  // namespace game
