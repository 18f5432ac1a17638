#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/connection.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/skeleton/skeleton_animation.hpp"

namespace game {

// Turns the skeleton of the SkeletonAnimation on its object into a chain of physics bodies, one
// per listed bone, joined by hinges, and poses the bones from those bodies until removed.
//
// The bodies live in world space under a "RagdollRoot" object (a scene root, so moving the
// character does not drag a lying body along). Their shapes are the bone's bounding-box
// attachments, else a box `thickness` wide along the bone, else (a bone of length 0) a circle
// `thickness` across; none of them touches another body of the same ragdoll.
//
// Our skeletons have no inverse-kinematics, transform or path constraints, so `disableIK` and
// `disableOtherConstraints` are kept as settings but change nothing. Our bone followers carry no
// "utility" marking either, so no follower object is ever removed from the skeleton object.
// Our rigid bodies offer no interpolation; the bodies are otherwise dynamic, discrete and never
// sleep.
class BoneRagdoll : public engine::Component {
 public:
  // Only bones named here get bodies.
  std::vector<std::string> ragdollBones;
  // Bones whose hinge turns freely (no angle limits).
  std::vector<std::string> notUseLimitBones;
  // The bone the chain starts from.
  std::string rootBoneName;
  // The bones that receive the throw (RaggedySpine sets them before each build).
  std::vector<std::string> startBoneNames;
  // The chain stops before these bones: they and the bones below them get no body.
  std::vector<std::string> stopBoneNames;
  // Build the ragdoll one frame after the object starts.
  bool applyOnStart = false;
  // Kept for scenes; see the class comment.
  bool disableIK = true;
  bool disableOtherConstraints = false;
  // The root body is kinematic (pinned where it was built).
  bool pinStartBone = false;
  // Gravity scale of every body.
  float gravityScale = 1.0f;
  // Width of the box (or diameter of the circle) that stands in for a bone without bounding
  // boxes, in the bone's units.
  float thickness = 0.125f;
  // Hinge limit in degrees either side of the bone's rest angle relative to its parent.
  float rotationLimit = 20.0f;
  // Mass of the root body, kilograms.
  float rootMass = 20.0f;
  // Mass of each body of `startBoneNames`, kilograms.
  float startMass = 50.0f;
  // A child body weighs its parent body times this.
  float massFalloffFactor = 0.4f;
  // Physics layer of every generated body.
  int colliderLayer = 0;
  // How far the bodies override the animated pose, 0 (not at all) to 1 (fully).
  float mix = 1.0f;

  // True from Apply until Remove.
  bool isActive() const { return isActive_; }

  // Builds the bodies from the skeleton's current pose and starts posing the bones from them;
  // a ragdoll already built is removed first. Builds nothing (and logs) without a skeleton or
  // root bone.
  void Apply();
  // A routine that eases `mix` to `target` over `duration` seconds of game time, putting the
  // bones back to their setup pose each frame first; it ends when `mix` reaches 0 or the ease
  // is over. Start it on a component or await it from another routine.
  engine::Routine SmoothMix(float target, float duration);
  // Destroys the bodies and the "RagdollRoot" object (at the end of the frame) and stops
  // posing the bones.
  void Remove();

  // The body made for a bone, or nullptr when that bone has none (or none is built).
  engine::Rigidbody2D* GetRigidbody(std::string_view boneName) const;
  // The bodies that receive the throw; entries read as empty once the bodies are gone.
  const std::vector<engine::Ref<engine::Rigidbody2D>>& startBodies() const { return startBodies_; }
  // The body of the root bone, or nullptr.
  engine::Rigidbody2D* rootBody() const { return rootBody_.Get(); }
  // The object every body sits under, or nullptr while no ragdoll is built.
  engine::GameObject* ragdollRoot() const { return ragdollRoot_.Get(); }
  // Where the root body was built relative to the "RagdollRoot" object, world units.
  engine::Vector2 rootOffset() const { return rootOffset_; }

  void Start() override;
  void OnDestroy() override { Remove(); }

 private:
  // One bone that has a body, and the link of its parent bone.
  struct Link {
    std::string name;
    engine::Bone* bone = nullptr;  // read while building only: the skeleton may be rebuilt later
    engine::Ref<engine::Rigidbody2D> body;
    int parent = -1;  // index in links_, -1 for the root
  };

  engine::Routine ApplyNextFrame();
  // Builds the body of `bone` and then those of its children; `parent` is the parent's link.
  void Build(engine::Bone& bone, int parent, const engine::Affine2& skeletonToWorld);
  // The collision shapes of one bone on its body object.
  void AddShapes(const engine::Bone& bone, engine::GameObject& object);
  // Hinge and mass of every body but the root; limits around the bone's rest angle.
  void JoinToParents(const engine::Affine2& skeletonToWorld);
  // Poses the bones from their bodies; runs after each local update of the skeleton.
  void FollowBodies(engine::Skeleton& skeleton);
  int FindLink(std::string_view boneName) const;

  engine::Ref<engine::SkeletonAnimation> animation_;
  const engine::Skeleton* builtFor_ = nullptr;  // the skeleton the bones in links_ belong to
  std::vector<Link> links_;                     // parents before children
  std::vector<int> linkOfBone_;                 // per bone index: its index in links_, or -1
  std::vector<engine::Ref<engine::Rigidbody2D>> startBodies_;
  engine::Ref<engine::Rigidbody2D> rootBody_;
  engine::Ref<engine::GameObject> ragdollRoot_;
  engine::Vector2 rootOffset_;
  engine::Connection following_;
  bool isActive_ = false;
};

}  // namespace game
