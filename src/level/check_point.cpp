/*
 * Takes the flag from lowered to flying when a collider that sets off triggers touches it. The
 * touch also plays a sound, shows the effect at the revive point and reports the id to the map
 * manager, then turns off this object's colliders so that it cannot fire twice.
 */
#include "level/check_point.hpp"

#include <spdlog/spdlog.h>

#include "actors/character_trigger.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/physics/collider_2d.hpp"
#include "fx/fx_manager.hpp"
#include "level/map_manager.hpp"

namespace game {

engine::Vector3 CheckPoint::revisePosition() const {
  return tfRevise != nullptr ? tfRevise->position() : transform().position();
}

// Goes straight to the flying look, without sound, effect or record, and leaves the colliders as
// they are.
void CheckPoint::Show() {
  if (FlagAnimation* flag = skeletonAnimation.Get()) flag->SetAnimation(0, "check3", false);
}

void CheckPoint::Start() {
  if (FlagAnimation* flag = skeletonAnimation.Get()) flag->SetAnimation(0, "check1", false);
}

void CheckPoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!CharacterTrigger::SetsOffTriggers(other)) return;
  AudioManager::Instance()->PlaySound("Check_Point");
  if (FlagAnimation* flag = skeletonAnimation.Get()) {
    flag->SetAnimation(0, "check2", false);
    flag->AddAnimation(0, "check3", false, 0.0f);
  }
  FxManager::Instance()->CreateFxCheckPoint(revisePosition(), true);
  if (MapManager* maps = GameManager::Maps()) maps->UpdateLevelStatistic(id);
  // Once per scene load: a revive does not re-arm it.
  for (engine::Collider2D* area : gameObject().GetComponents<engine::Collider2D>()) area->SetEnabled(false);
}

}  // namespace game
