/*
 * Loads an actor's rig through RigReader and hands its tables to the code that drives the body.
 * Load wraps Read with the game's own content folder and folds the fault list into one text. The
 * lookups answer a missing entry with an empty string, and AddRagdoll copies the ragdoll table
 * onto new components of a body.
 */
#include "actors/actor_rig.hpp"

#include <algorithm>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/rig_reader.hpp"
#include "actors/str_layer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/platform/content_directory.hpp"

namespace game {

std::optional<ActorRig> ActorRig::Load(const std::string& file, std::string& error) {
  std::vector<std::string> faults;
  std::optional<ActorRig> rig = Read(engine::ContentDirectory::path(), file, faults);
  error.clear();
  // The line break goes in front of the second and later faults, so the text has none at its end.
  for (const std::string& line : faults) error += (error.empty() ? "" : "\n") + line;
  if (!faults.empty()) return std::nullopt;
  return rig;
}

std::optional<ActorRig> ActorRig::Read(const std::filesystem::path& contentDir, const std::string& file,
                                       std::vector<std::string>& faults) {
  ActorRig rig;
  if (!RigReader::Read(contentDir, file, RigReader::Format{}, rig, faults)) return std::nullopt;
  return rig;
}

const std::string& ActorRig::Animation(std::size_t index) const {
  // A static empty string gives the returned reference something to point at after the call ends.
  static const std::string none;
  return index < animAssets.size() ? animAssets[index] : none;
}

const std::string& ActorRig::Bone(const std::string& role) const {
  static const std::string none;
  const auto it = bones.find(role);
  return it == bones.end() ? none : it->second;
}

RaggedySpine* ActorRig::AddRagdoll(engine::GameObject& body) const {
  if (ragdoll.ragdollBones.empty()) return nullptr;
  auto* limbs = body.AddComponent<BoneRagdoll>();
  limbs->rootBoneName = ragdoll.rootBoneName;
  limbs->ragdollBones = ragdoll.ragdollBones;
  limbs->notUseLimitBones = ragdoll.notUseLimitBones;
  limbs->stopBoneNames = ragdoll.stopBoneNames;
  limbs->rotationLimit = ragdoll.rotationLimit;
  limbs->gravityScale = ragdoll.gravityScale;
  limbs->thickness = ragdoll.thickness;
  // NameToLayer's result is floored at 0, so a negative answer never becomes the colliders' layer.
  limbs->colliderLayer = std::max(0, engine::LayerMask::NameToLayer(StrLayer::Ragdoll));
  auto* raggedy = body.AddComponent<RaggedySpine>();
  raggedy->boneHeadName = Bone("head");
  raggedy->boneBodyName = Bone("body");
  raggedy->ragdoll = limbs;
  return raggedy;
}

}  // namespace game
