#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/player_e_state.hpp"
#include "actors/player_outfit.hpp"
#include "actors/spine_weapon.hpp"
#include "engine/core/game_object.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "profile/item_id.hpp"

namespace game {

class GunDataManager;
class RaggedySpine;
class OutfitDataManager;

// The hero's rig table (content/skeletons/hero_rig.json): his skeleton, the animation behind
// each Player::EState, the skin of every outfit, the attachments of every weapon, the bones
// the game reads and the ragdoll settings. Loaded once and checked against the skeleton and
// the weapon and outfit catalogues, so a broken hero is refused before the level starts.
class HeroRig {
 public:
  // What the hero's ragdoll is built from when he dies (bone names of his skeleton).
  struct Ragdoll {
    std::string rootBoneName;
    std::vector<std::string> ragdollBones;
    std::vector<std::string> notUseLimitBones;
    std::vector<std::string> stopBoneNames;
    float rotationLimit = 20.0f;  // degrees either side of the rest angle
    float gravityScale = 1.0f;
    float thickness = 0.125f;  // world units
  };

  // Size of the animation table: one entry per Player::EState value from 0 to Idle2.
  static constexpr std::size_t kAnimationCount = 112;
  // The rig table the level scene reads, relative to the content folder.
  static constexpr const char* kShippedFile = "skeletons/hero_rig.json";

  // Reads `file` (relative to the content folder) with its skeleton and checks it against the
  // catalogues in ConfigData; absent with every fault, one "file: field: what" per line, in `error`.
  static std::optional<HeroRig> Load(const std::string& file, std::string& error);
  // The same for a content folder `contentDir` and catalogues already read; faults are appended
  // to `faults` with the file named as `contentDir / file`. Absent when any fault was found.
  static std::optional<HeroRig> Read(const std::filesystem::path& contentDir, const std::string& file,
                                     const GunDataManager& weapons, const OutfitDataManager& outfits,
                                     std::vector<std::string>& faults);

  // Adds to `body` a BoneRagdoll built from `settings` on the Ragdoll layer and the RaggedySpine
  // that throws it from `headBone` or `bodyBone`; both belong to `body`. Every rig's bodies use it.
  static RaggedySpine* AddRagdoll(engine::GameObject& body, const Ragdoll& settings, const std::string& headBone,
                                  const std::string& bodyBone);
  // The animation name behind `state`; empty when the table has none for it.
  const std::string& Animation(PlayerEState state) const;
  // The outfit entry for item `id`, or nullptr.
  const PlayerOutfit* FindOutfit(ItemID id) const;
  // The weapon entry for item `id`, or nullptr.
  const SpineWeapon* FindWeapon(ItemID id) const;

  std::shared_ptr<const engine::SkeletonData> skeletonData;  // shared by every hero made from it
  std::vector<std::string> animAssets;                       // indexed by Player::EState value, size kAnimationCount
  std::vector<PlayerOutfit> listPlayerOutfit;
  std::vector<SpineWeapon> listSpineWeapon;
  std::string strBoneGun1;    // rear of the weapon
  std::string strBoneGun2;    // muzzle: shots leave here, aim direction is gun2 - gun1
  std::string strBoneOrigin;  // centre of the body, where enemies aim
  std::string strBoneHead;    // head shots throw the ragdoll from here
  std::string strBoneBody;    // other deaths throw it from here
  Ragdoll ragdoll;
};

}  // namespace game
