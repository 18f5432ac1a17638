/*
 * Replaces part of a skeleton's animation with physics bodies and blends the bones towards them.
 * Apply finds the root bone, lets Build create one body per listed bone going down the tree, sets
 * masses and hinges, and then hooks FollowBodies into the skeleton's local update. links_ holds
 * the bodies with parents before children, and linkOfBone_ maps a bone index to its place there,
 * or -1. mix sets how strongly the bodies win over the animated pose; SmoothMix eases it over
 * time. Remove undoes the build, and Apply calls it first when a ragdoll is already active.
 */
#include "actors/bone_ragdoll.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "engine/skeleton/skeleton.hpp"

namespace game {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An angle in degrees brought into [-180, 180].
float WrapDegrees(float degrees) { return std::remainder(degrees, 360.0f); }

float AngleOf(engine::Vector2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }

// The space a bone's local position and rotation are given in: its parent's bone space, or for
// the top bone the skeleton's own scale.
engine::Affine2 ParentSpace(const engine::Bone& bone) {
  if (const engine::Bone* parent = bone.parent()) return parent->world();
  return {bone.skeleton().scaleX(), 0.0f, 0.0f, bone.skeleton().scaleY(), {}};
}

float SmoothStep(float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

// Game time adds up frame by frame in doubles; an ease of whole frames must end on its last
// frame rather than one later because of rounding.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

void BoneRagdoll::Start() {
  if (applyOnStart) StartCoroutine(ApplyNextFrame());
}

engine::Routine BoneRagdoll::ApplyNextFrame() {
  // Waiting a frame can outlast the component, so the Ref is checked before Apply touches it.
  engine::Ref<BoneRagdoll> self(this);
  co_await engine::NextFrame{};
  if (self) Apply();
}

void BoneRagdoll::Apply() {
  if (isActive_) Remove();
  if (!animation_) animation_ = GetComponent<engine::SkeletonAnimation>();
  engine::SkeletonAnimation* animation = animation_.Get();
  engine::Skeleton* skeleton = animation != nullptr ? animation->skeleton() : nullptr;
  if (skeleton == nullptr) {
    spdlog::debug("ragdoll '{}': no skeleton to build from", gameObject().name());
    return;
  }
  engine::Bone* root = skeleton->FindBone(rootBoneName);
  if (root == nullptr) {
    spdlog::debug("ragdoll '{}': no root bone '{}'", gameObject().name(), rootBoneName);
    return;
  }
  isActive_ = true;
  mix = 1.0f;
  builtFor_ = skeleton;
  linkOfBone_.assign(skeleton->bones().size(), -1);

  const engine::Affine2 skeletonToWorld = animation->SkeletonToWorld();
  engine::GameObject* holder = engine::GameObject::Create("RagdollRoot");
  holder->SetLayer(colliderLayer);
  holder->transform().SetPosition(skeletonToWorld.Apply(skeleton->root().worldPosition()));
  ragdollRoot_ = holder;
  Build(*root, -1, skeletonToWorld);
  // Build returns without adding a link when the root isn't listed or is a stop bone. Remove then
  // clears isActive_ and destroys the empty holder.
  if (links_.empty()) {
    spdlog::debug("ragdoll '{}': root bone '{}' is not a ragdoll bone", gameObject().name(), rootBoneName);
    Remove();
    return;
  }

  for (const std::string& name : startBoneNames) {
    const int link = FindLink(name);
    if (link < 0) {
      spdlog::error("ragdoll '{}': start bone '{}' has no body", gameObject().name(), name);
      continue;
    }
    engine::Rigidbody2D* body = links_[static_cast<std::size_t>(link)].body.Get();
    // Start bodies are remembered so that JoinToParents keeps this mass instead of deriving one
    // from the parent.
    body->SetMass(startMass);
    startBodies_.emplace_back(body);
  }

  engine::Rigidbody2D* rootBody = links_.front().body.Get();
  rootBody_ = rootBody;
  if (pinStartBone) rootBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // Written after the start bones, so the root has rootMass even if it's listed among them. It
  // must be set before JoinToParents, which passes it down the links.
  rootBody->SetMass(rootMass);
  rootOffset_ = rootBody->transform().position().xy() - holder->transform().position().xy();
  JoinToParents(skeletonToWorld);

  // One ragdoll never collides with itself, whichever bodies are hinged together.
  std::vector<engine::Collider2D*> shapes;
  for (const Link& link : links_)
    for (engine::Collider2D* c : link.body->gameObject().GetComponents<engine::Collider2D>()) shapes.push_back(c);
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j) engine::Physics2D::IgnoreCollision(*shapes[i], *shapes[j]);

  following_ = animation->OnUpdateLocal([this](engine::Skeleton& s) { FollowBodies(s); });
}

void BoneRagdoll::Build(engine::Bone& bone, int parent, const engine::Affine2& skeletonToWorld) {
  // A refused bone ends its branch: its children aren't visited, even if they're listed.
  if (!Contains(ragdollBones, bone.name()) || Contains(stopBoneNames, bone.name())) return;
  if (linkOfBone_[static_cast<std::size_t>(bone.data().index)] >= 0) return;

  // The bone's frame in the world: its x axis gives the angle, a mirrored frame (a flipped
  // skeleton) a negative y scale so the shapes mirror with the drawing.
  const engine::Affine2 frame = skeletonToWorld * bone.world();
  const float scaleX = std::hypot(frame.m00, frame.m10);
  // The determinant carries the mirroring: an x axis of (-1, 0) with y axis (0, 1) gives angle
  // 180, scaleX 1 and scaleY -1. A zero x axis gives scaleY 0 instead of a division by zero.
  const float scaleY = scaleX > 0.0f ? frame.Determinant() / scaleX : 0.0f;
  engine::GameObject* object = engine::GameObject::Create(bone.name(), &ragdollRoot_->transform());
  object->SetLayer(colliderLayer);
  object->transform().SetPosition(frame.translation);
  object->transform().SetRotation(AngleOf({frame.m00, frame.m10}));
  object->transform().SetLocalScale({scaleX, scaleY, 1.0f});
  AddShapes(bone, *object);
  auto* body = object->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
  body->SetGravityScale(gravityScale);
  body->SetContinuous(false);
  body->SetSleepingAllowed(false);

  const int index = static_cast<int>(links_.size());
  // Added before the recursion, so a parent's index is below its children's and the root is link
  // 0. JoinToParents and FollowBodies depend on that.
  links_.push_back({bone.name(), &bone, body, parent});
  linkOfBone_[static_cast<std::size_t>(bone.data().index)] = index;
  for (engine::Bone& child : bone.skeleton().bones())
    if (child.parent() == &bone) Build(child, index, skeletonToWorld);
}

void BoneRagdoll::AddShapes(const engine::Bone& bone, engine::GameObject& object) {
  // Bounding boxes attached to the bone's slots take precedence. Without one, a bone with length
  // gets a box from its origin to its tip, and a bone of zero length a circle with thickness as
  // its diameter.
  bool boxed = false;
  for (const engine::Slot& slot : bone.skeleton().slots()) {
    const engine::Attachment* a = slot.attachment();
    if (&slot.bone() != &bone || a == nullptr || a->type != engine::Attachment::Type::BoundingBox) continue;
    // Outlines are in bone space, which is the body object's local space.
    object.AddComponent<engine::PolygonCollider2D>(a->points);
    boxed = true;
  }
  if (boxed) return;
  const float length = bone.data().length;
  if (length > 0.0f) {
    auto* box = object.AddComponent<engine::BoxCollider2D>(engine::Vector2{length, thickness});
    box->SetOffset({length * 0.5f, 0.0f});
  } else {
    object.AddComponent<engine::CircleCollider2D>(thickness * 0.5f);
  }
}

void BoneRagdoll::JoinToParents(const engine::Affine2& skeletonToWorld) {
  // Link 0 has no parent, so the loop starts at 1. Going in order means the parent's mass is final
  // before it's used: root mass 4 and factor 0.5 would give 2 for a child and 1 for a grandchild.
  for (std::size_t i = 1; i < links_.size(); ++i) {
    const Link& link = links_[i];
    const Link& parent = links_[static_cast<std::size_t>(link.parent)];
    engine::Rigidbody2D* body = link.body.Get();
    engine::Rigidbody2D* parentBody = parent.body.Get();
    const bool isStart = std::find(startBodies_.begin(), startBodies_.end(), link.body) != startBodies_.end();
    if (!isStart) body->SetMass(parentBody->mass() * massFalloffFactor);

    // The hinge measures its angle from the pose it is made in (this one); the limits keep the
    // bone within rotationLimit of its rest angle to its parent, which a mirrored parent turns
    // the other way.
    const engine::Affine2 parentFrame = skeletonToWorld * parent.bone->world();
    const float rest =
        parentFrame.Determinant() < 0.0f ? -link.bone->data().setup.rotation : link.bone->data().setup.rotation;
    const float now = body->rotation() - parentBody->rotation();
    // For a rest angle of 30 and a current 50, centre is -20; a rotationLimit of 20 then allows
    // -40 to 0 from this pose, which is 10 to 50 relative to the parent.
    const float centre = WrapDegrees(rest - now);
    auto* hinge = body->gameObject().AddComponent<engine::HingeJoint2D>();
    hinge->SetConnectedBody(parentBody);
    hinge->SetLimits({centre - rotationLimit, centre + rotationLimit});
    hinge->SetUseLimits(!Contains(notUseLimitBones, link.bone->name()));
  }
}

void BoneRagdoll::FollowBodies(engine::Skeleton& skeleton) {
  // The links hold pointers and indices from one skeleton, so a replaced one is left to its
  // animation.
  if (&skeleton != builtFor_ || linkOfBone_.size() != skeleton.bones().size() || mix <= 0.0f) return;
  const engine::SkeletonAnimation* animation = animation_.Get();
  if (animation == nullptr) return;
  const auto worldToSkeleton = animation->SkeletonToWorld().Inverse();
  if (!worldToSkeleton) return;
  // Parents first, so each bone reads its parent's pose of this frame.
  for (engine::Bone& bone : skeleton.bones()) {
    const int index = linkOfBone_[static_cast<std::size_t>(bone.data().index)];
    const engine::Rigidbody2D* body = index >= 0 ? links_[static_cast<std::size_t>(index)].body.Get() : nullptr;
    // Empty when the bone has no body or its parent space can't be inverted; the bone then keeps
    // its animated pose.
    const auto toLocal = body != nullptr ? ParentSpace(bone).Inverse() : std::nullopt;
    // The root link follows its body's position, the others follow rotation alone, so the joints
    // keep the skeleton's own distances.
    if (toLocal && index == 0) {
      const engine::Vector2 target = toLocal->Apply(worldToSkeleton->Apply(body->position()));
      bone.pose.x += (target.x - bone.pose.x) * mix;
      bone.pose.y += (target.y - bone.pose.y) * mix;
    } else if (toLocal) {
      const float radians = body->rotation() * kDegToRad;
      const engine::Vector2 axis = worldToSkeleton->ApplyVector({std::cos(radians), std::sin(radians)});
      float target = AngleOf(toLocal->ApplyVector(axis));
      // A negative scaleX points the drawn x axis opposite to the bone's rotation, hence the half
      // turn.
      if (bone.pose.scaleX < 0.0f) target += 180.0f;
      // Wrapping takes the short way round: from 170 to -170 is +20, not -340, so mix 0.5 lands on
      // 180.
      bone.pose.rotation += WrapDegrees(target - bone.pose.rotation) * mix;
    }
    bone.UpdateWorldTransform();
  }
}

engine::Routine BoneRagdoll::SmoothMix(float target, float duration) {
  engine::Ref<BoneRagdoll> self(this);
  const double startTime = engine::Time::time();
  const float startMix = mix;
  // Nothing runs if mix is already 0, so this can't ease a ragdoll back in from there.
  while (self && mix > 0.0f) {
    // FollowBodies blends from the pose it finds, so bones that no animation sets would otherwise
    // start from last frame's blended result.
    if (engine::SkeletonAnimation* animation = animation_.Get();
        animation != nullptr && animation->skeleton() != nullptr)
      animation->skeleton()->SetBonesToSetupPose();
    const double elapsed = engine::Time::time() - startTime;
    // A duration of 0 or less jumps to target at once, which also keeps the division below from a
    // zero divisor.
    const bool over = duration <= 0.0f || elapsed + kTimeTolerance >= static_cast<double>(duration);
    mix = over ? target : SmoothStep(startMix, target, static_cast<float>(elapsed / static_cast<double>(duration)));
    if (over) co_return;
    co_await engine::NextFrame{};
  }
}

void BoneRagdoll::Remove() {
  isActive_ = false;
  // Disconnected first, so FollowBodies isn't called while the links are being cleared.
  following_.Disconnect();
  // The holder takes its children with it; a body that game code moved elsewhere goes on its own.
  if (engine::GameObject* holder = ragdollRoot_.Get()) engine::GameObject::Destroy(holder);
  for (const Link& link : links_)
    if (engine::Rigidbody2D* body = link.body.Get()) engine::GameObject::Destroy(&body->gameObject());
  links_.clear();
  linkOfBone_.clear();
  startBodies_.clear();
  rootBody_.Reset();
  ragdollRoot_.Reset();
  builtFor_ = nullptr;
}

engine::Rigidbody2D* BoneRagdoll::GetRigidbody(std::string_view boneName) const {
  const int link = FindLink(boneName);
  return link >= 0 ? links_[static_cast<std::size_t>(link)].body.Get() : nullptr;
}

int BoneRagdoll::FindLink(std::string_view boneName) const {
  for (std::size_t i = 0; i < links_.size(); ++i)
    if (links_[i].name == boneName) return static_cast<int>(i);
  return -1;
}

}  // namespace game
