/*
 * Links the cinematics component on this object to the level. The hero's entry into the trigger
 * only plays the cinematic; the hero and the path are stopped and released by its started and
 * finished signals. A cinematic played by other means therefore halts the level in the same way.
 */
#include "level/camera_cinema.hpp"

#include "actors/character_trigger.hpp"
#include "actors/player.hpp"
#include "actors/str_tag.hpp"
#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "level/map_manager.hpp"

namespace game {

void CameraCinema::Start() {
  cinematics = gameObject().GetComponent<engine::CameraCinematics>();
  if (engine::CameraCinematics* c = cinematics.Get()) {
    started_ = c->onCinematicStarted.Connect([this] { OnStart(); });
    reached_ = c->onCinematicTargetReached.Connect([this](int index) { OnTargetReached(index); });
    finished_ = c->onCinematicFinished.Connect([this] { OnFinished(); });
  }
}

void CameraCinema::OnTriggerEnter2D(engine::Collider2D& other) {
  // The tag alone is not enough: the collider must also be one that sets off triggers.
  if (other.gameObject().tag() != StrTag::Player || !CharacterTrigger::SetsOffTriggers(other)) return;
  if (engine::CameraCinematics* c = cinematics.Get()) c->Play();
}

void CameraCinema::OnStart() {
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  if (Player* hero = level->player.Get()) hero->OnIdle();
  if (MapManager* maps = level->mapManager.Get()) maps->Pause(true);
}

void CameraCinema::OnTargetReached(int) {}

void CameraCinema::OnFinished() {
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  // Undoes both halves of OnStart; a hero or map manager that is absent is skipped.
  if (Player* hero = level->player.Get()) hero->OnRun();
  if (MapManager* maps = level->mapManager.Get()) maps->Pause(false);
}

}  // namespace game
