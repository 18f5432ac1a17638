#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actors/actor_rig.hpp"
#include "actors/player_e_state.hpp"
#include "actors/player_outfit.hpp"
#include "actors/spine_weapon.hpp"
#include "profile/item_id.hpp"

namespace game {

class GunDataManager;
class OutfitDataManager;

// The hero's rig table (content/skeletons/hero_rig.json): the common rig, with the animation
// behind each Player::EState by name, plus the skin of every outfit and the attachments of every
// weapon. Read by RigReader and checked against the skeleton and the weapon and outfit
// catalogues, so a broken hero is refused before the level starts.
class HeroRig : public ActorRig {
 public:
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

  using ActorRig::Animation;
  // The animation name behind `state`; empty when the table has none for it.
  const std::string& Animation(PlayerEState state) const;
  // The outfit entry for item `id`, or nullptr.
  const PlayerOutfit* FindOutfit(ItemID id) const;
  // The weapon entry for item `id`, or nullptr.
  const SpineWeapon* FindWeapon(ItemID id) const;

  std::vector<PlayerOutfit> listPlayerOutfit;
  std::vector<SpineWeapon> listSpineWeapon;
  // The bones of the table's "bones" roles, by the names the hero's code gives them.
  std::string strBoneGun1;    // "gun1": rear of the weapon
  std::string strBoneGun2;    // "gun2": muzzle: shots leave here, aim direction is gun2 - gun1
  std::string strBoneOrigin;  // "origin": centre of the body, where enemies aim
  std::string strBoneHead;    // "head": head shots throw the ragdoll from here
  std::string strBoneBody;    // "body": other deaths throw it from here
};

}  // namespace game
