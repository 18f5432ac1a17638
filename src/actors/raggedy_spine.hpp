#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actors/bone_ragdoll.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/vector2.hpp"

namespace game {

// What a character holds to fall as a ragdoll when it dies and to stand up again on revive:
// it builds the character's BoneRagdoll, throws it with a short decaying push, and later blends
// the body back into its animated pose and removes the bodies.
class RaggedySpine : public engine::Component {
 public:
  // Speed of the push per unit of the push vector, world units per second.
  static constexpr float kPushSpeed = 50.0f;

  // Head bone: head shots throw the body from here.
  std::string boneHeadName;
  // Body bone: other deaths throw it from here.
  std::string boneBodyName;
  // The skeleton's ragdoll builder; may be absent (a scene error: nothing is thrown).
  engine::Ref<BoneRagdoll> ragdoll;
  // True while the body is a ragdoll. Cleared when the object starts.
  bool IsDie = false;
  // Seconds of game time the blend back to the animated pose takes.
  float restoreDuration = 1.0f;

  // A routine for the caller to start on the character: builds the ragdoll with
  // `startBoneName` receiving the throw and pushes those bodies at 50 x `moveVec` scaled by
  // cos 0, 10, ..., 80 degrees on the nine frames after the build. Does nothing when the body
  // is already a ragdoll.
  engine::Routine Launch(std::vector<std::string> startBoneName, engine::Vector2 moveVec);
  // Starts, on this object, the blend back to the animated pose over restoreDuration; then
  // removes the bodies, calls `done` (may be empty) and clears IsDie.
  void Reborn(std::function<void()> done = nullptr);

  void Start() override { IsDie = false; }

 private:
  engine::Routine RebornRoutine(std::function<void()> done);
};

}  // namespace game
