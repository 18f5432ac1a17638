/*
 * Names the physics layers as string constants in a struct that holds no state; Thung::Create
 * turns one into a layer number through LayerMask::NameToLayer.
 */
#pragma once

namespace game {

// The physics layer names of the game's objects.
struct StrLayer {
  static constexpr const char* Default = "Default";
  static constexpr const char* TransparentFX = "TransparentFX";
  // Written with a space, unlike the underscores of Bullet_Player.
  static constexpr const char* IgnoreRaycast = "Ignore Raycast";
  static constexpr const char* Water = "Water";
  static constexpr const char* UI = "UI";
  static constexpr const char* Iris = "Iris";
  static constexpr const char* Player = "Player";
  static constexpr const char* Enemy = "Enemy";
  static constexpr const char* Bullet_Player = "Bullet_Player";
  static constexpr const char* Bullet_Enemy = "Bullet_Enemy";
  static constexpr const char* Node_Map = "Node_Map";
  static constexpr const char* Ragdoll = "Ragdoll";
};

}  // namespace game
