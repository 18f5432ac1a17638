#include "actors/ta_bay_chong.hpp"

#include "actors/contact_interface.hpp"
#include "actors/interface_lookup.hpp"
#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"

namespace game {

namespace {

// True when `other` is this trigger's object or one it hangs under: the trap's own hit box
// overlaps the teeth while the block hangs, and must not set the trap off from inside.
bool IsOwnTrap(const engine::Transform& self, const engine::GameObject& other) {
  for (const engine::Transform* t = &self; t != nullptr; t = t->parent())
    if (&t->gameObject() == &other) return true;
  return false;
}

}  // namespace

void TaBayChong::OnTriggerEnter2D(engine::Collider2D& other) {
  if (IsOwnTrap(transform(), other.gameObject())) return;
  attackParams.damge = kDamage;
  attackParams.direct = -transform().up();
  const engine::Vector3 at = transform().position();
  attackParams.local = {at.x, at.y};
  if (auto* target = FindInterface<ContactInterface>(other.gameObject())) target->OnContact(attackParams);
  AudioManager::Instance()->PlaySound("Bay_Chong_Roi");
}

}  // namespace game
