/*
 * Names the object tags as string constants in a struct that holds no state; Thung::Create sets
 * one on the barrel it builds.
 */
#pragma once

namespace game {

// The tag names of the game's objects.
struct StrTag {
  static constexpr const char* Untagged = "Untagged";
  static constexpr const char* Respawn = "Respawn";
  static constexpr const char* Finish = "Finish";
  static constexpr const char* EditorOnly = "EditorOnly";
  static constexpr const char* MainCamera = "MainCamera";
  static constexpr const char* Player = "Player";
  static constexpr const char* Enemy = "Enemy";
  static constexpr const char* GameController = "GameController";
  // Lower case, unlike the layer of the same name, so the two constants cannot be swapped.
  static constexpr const char* Iris = "iris";
  static constexpr const char* Ground = "Ground";
  static constexpr const char* FxTemporaire = "FxTemporaire";
  static constexpr const char* Trap = "Trap";
};

}  // namespace game
