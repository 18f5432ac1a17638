#include "actors/hero_rig.hpp"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "config/config_data_manager.hpp"
#include "config/content_reader.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace game {

namespace {

using nlohmann::json;
using WeaponGroupID = WeaponGroup::WeaponGroupID;

// Played by the hero's own code, not only by path nodes: the hero cannot do without them.
constexpr PlayerEState kOwnStates[] = {PlayerEState::Idle, PlayerEState::Run, PlayerEState::Attack,
                                       PlayerEState::Idle2};
// Aiming while running: each opens the slow-motion window with "one" and must close it with "off".
constexpr PlayerEState kAimStates[] = {PlayerEState::AttackLv4_1, PlayerEState::AttackLv6_1,
                                       PlayerEState::AttackLv6_2, PlayerEState::AttackLv9_2};

// A parsed file named in faults as `name`; a missing or broken file is one fault line.
std::optional<json> ReadFile(const std::filesystem::path& file, const std::string& name,
                             std::vector<std::string>& faults) {
  const std::string absolute = std::filesystem::absolute(file).string();
  std::string error;
  std::optional<json> doc = engine::ContentDirectory::ReadJson(absolute, error);
  if (!doc) {
    // The reader names the absolute path; faults name the file as the caller sees it.
    if (error.starts_with(absolute)) error = name + error.substr(absolute.size());
    faults.push_back(error);
  }
  return doc;
}

// Reads the rig's fields, checking every name against the skeleton as it goes.
class RigReader {
 public:
  RigReader(ContentReader& reader, const engine::SkeletonData* skeleton, std::string skeletonFile)
      : r_(reader), skeleton_(skeleton), skeletonFile_(std::move(skeletonFile)) {}

  void Animations(const json& doc, HeroRig& rig) {
    rig.animAssets.assign(HeroRig::kAnimationCount, std::string());
    const json* table = r_.Object(doc, "animations", "");
    if (table == nullptr) return;
    for (auto it = table->begin(); it != table->end(); ++it) {
      const std::string path = ContentReader::Field("animations", it.key());
      const std::optional<PlayerEState> state = PlayerEStateFromName(it.key());
      if (!state || *state == PlayerEState::None) {
        r_.Fault(path, "no hero state is called \"" + it.key() + "\"");
        continue;
      }
      if (!it.value().is_string() || it.value().get<std::string>().empty()) {
        r_.Fault(path, "must name an animation (a non-empty string)");
        continue;
      }
      const std::string name = it.value().get<std::string>();
      const engine::Animation* animation = skeleton_ != nullptr ? skeleton_->FindAnimation(name) : nullptr;
      if (skeleton_ != nullptr && animation == nullptr) {
        r_.Fault(path, "\"" + name + "\" is not an animation of " + skeletonFile_);
        continue;
      }
      rig.animAssets[static_cast<std::size_t>(*state)] = name;
      if (animation != nullptr) AimWindow(*animation, *state, path);
    }
    for (PlayerEState state : kOwnStates)
      if (rig.Animation(state).empty())
        r_.Fault("animations", "no animation for " + std::string(PlayerEStateName(state)) +
                                   " (the hero plays it himself)");
  }

  void Outfits(const json& doc, HeroRig& rig) {
    rig.listPlayerOutfit = r_.ObjectList<PlayerOutfit>(doc, "outfits", "", [&](const json& o, const std::string& at) {
      r_.OnlyKnown(o, at, {"id", "name"});
      const std::optional<ItemID> id = r_.Item(o, "id", at);
      if (id && !IsOutfit(*id)) r_.Fault(ContentReader::Field(at, "id"), std::string(ItemIDName(*id)) + " is not an outfit");
      const std::optional<std::string> name = r_.Text(o, "name", at);
      if (name && skeleton_ != nullptr && skeleton_->FindSkin(*name) == nullptr)
        r_.Fault(ContentReader::Field(at, "name"), "\"" + *name + "\" is not a skin of " + skeletonFile_);
      return id && name ? std::optional<PlayerOutfit>(PlayerOutfit{*name, *id}) : std::nullopt;
    });
  }

  void Weapons(const json& doc, HeroRig& rig) {
    rig.listSpineWeapon = r_.ObjectList<SpineWeapon>(doc, "weapons", "", [&](const json& w, const std::string& at) {
      r_.OnlyKnown(w, at, {"name", "weaponId", "attackments"});
      SpineWeapon weapon;
      const std::optional<std::string> name = r_.Text(w, "name", at);
      const std::optional<ItemID> id = r_.Item(w, "weaponId", at);
      if (id && !IsWeapon(*id))
        r_.Fault(ContentReader::Field(at, "weaponId"), std::string(ItemIDName(*id)) + " is not a weapon");
      weapon.attackments = r_.ObjectList<WeaponAttackment>(
          w, "attackments", at, [&](const json& a, const std::string& apath) { return Attackment(a, apath); });
      if (!name || !id) return std::optional<SpineWeapon>();
      weapon.name = *name;
      weapon.weaponId = *id;
      return std::optional<SpineWeapon>(std::move(weapon));
    });
  }

  void Bones(const json& doc, HeroRig& rig) {
    const json* bones = r_.Object(doc, "bones", "");
    if (bones == nullptr) return;
    r_.OnlyKnown(*bones, "bones", {"gun1", "gun2", "origin", "head", "body"});
    for (auto [key, out] : {std::pair{"gun1", &rig.strBoneGun1}, std::pair{"gun2", &rig.strBoneGun2},
                            std::pair{"origin", &rig.strBoneOrigin}, std::pair{"head", &rig.strBoneHead},
                            std::pair{"body", &rig.strBoneBody}})
      if (std::optional<std::string> name = BoneName(*bones, key, "bones")) *out = *name;
  }

  void Ragdoll(const json& doc, HeroRig::Ragdoll& out) {
    const json* ragdoll = r_.Object(doc, "ragdoll", "");
    if (ragdoll == nullptr) return;
    const std::string at = "ragdoll";
    r_.OnlyKnown(*ragdoll, at,
                 {"rootBoneName", "ragdollBones", "notUseLimitBones", "stopBoneNames", "rotationLimit", "gravityScale",
                  "thickness"});
    if (std::optional<std::string> root = BoneName(*ragdoll, "rootBoneName", at)) out.rootBoneName = *root;
    out.ragdollBones = BoneList(*ragdoll, "ragdollBones", at);
    if (out.ragdollBones.empty() && ragdoll->contains("ragdollBones"))
      r_.Fault(ContentReader::Field(at, "ragdollBones"), "names no bone: the hero would fall as nothing");
    out.notUseLimitBones = BoneList(*ragdoll, "notUseLimitBones", at);
    out.stopBoneNames = BoneList(*ragdoll, "stopBoneNames", at);
    if (!out.rootBoneName.empty() && !out.ragdollBones.empty() &&
        std::find(out.ragdollBones.begin(), out.ragdollBones.end(), out.rootBoneName) == out.ragdollBones.end())
      r_.Fault(ContentReader::Field(at, "rootBoneName"), "\"" + out.rootBoneName + "\" is not in ragdollBones");
    if (auto v = r_.Float(*ragdoll, "rotationLimit", at, 0.0f, 180.0f)) out.rotationLimit = *v;
    if (auto v = r_.Float(*ragdoll, "gravityScale", at, -10.0f, 10.0f)) out.gravityScale = *v;
    if (auto v = r_.Float(*ragdoll, "thickness", at, 0.001f, 1.0f)) out.thickness = *v;
  }

 private:
  // A string field that must name a bone of the skeleton.
  std::optional<std::string> BoneName(const json& parent, std::string_view key, const std::string& path) {
    std::optional<std::string> name = r_.Text(parent, key, path);
    if (name && !IsBone(*name)) {
      r_.Fault(ContentReader::Field(path, key), NotABone(*name));
      return std::nullopt;
    }
    return name;
  }

  std::vector<std::string> BoneList(const json& parent, std::string_view key, const std::string& path) {
    std::vector<std::string> names;
    const json* list = r_.Array(parent, key, path);
    if (list == nullptr) return names;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = ContentReader::At(ContentReader::Field(path, key), i);
      const json& value = (*list)[i];
      if (!value.is_string()) r_.Fault(at, "must be a bone name (a string)");
      else if (!IsBone(value.get<std::string>())) r_.Fault(at, NotABone(value.get<std::string>()));
      else names.push_back(value.get<std::string>());
    }
    return names;
  }

  std::optional<WeaponAttackment> Attackment(const json& a, const std::string& at) {
    r_.OnlyKnown(a, at, {"slot", "attackment"});
    const std::optional<std::string> slot = r_.Text(a, "slot", at);
    // Empty clears the slot: a gun hides the bow, a bow hides the gun.
    const std::optional<std::string> attachment = r_.Text(a, "attackment", at, true);
    if (!slot || !attachment) return std::nullopt;
    if (skeleton_ != nullptr) {
      const int index = skeleton_->FindSlot(*slot);
      if (index < 0) {
        r_.Fault(ContentReader::Field(at, "slot"), "\"" + *slot + "\" is not a slot of " + skeletonFile_);
        return std::nullopt;
      }
      const bool found = std::any_of(skeleton_->skins.begin(), skeleton_->skins.end(), [&](const engine::Skin& s) {
        return s.Find(index, *attachment) != nullptr;
      });
      if (!attachment->empty() && !found) {
        r_.Fault(ContentReader::Field(at, "attackment"),
                 "\"" + *attachment + "\" is in no skin for slot \"" + *slot + "\"");
        return std::nullopt;
      }
    }
    return WeaponAttackment{*slot, *attachment};
  }

  // An animation that opens the aim window must close it later, or slow motion would never end;
  // the running-aim states exist for that window and must open it.
  void AimWindow(const engine::Animation& animation, PlayerEState state, const std::string& path) {
    const auto named = [&](const char* name, float after) {
      return std::find_if(animation.events.begin(), animation.events.end(), [&](const engine::Event& e) {
        return e.name() == name && e.time >= after;
      });
    };
    const auto one = named("one", 0.0f);
    const bool isAim = std::find(std::begin(kAimStates), std::end(kAimStates), state) != std::end(kAimStates);
    if (one == animation.events.end()) {
      if (isAim) r_.Fault(path, "\"" + animation.name + "\" never fires \"one\": its aim window would not open");
      return;
    }
    if (named("off", one->time) == animation.events.end())
      r_.Fault(path, "\"" + animation.name + "\" fires \"one\" with no \"off\" after it: slow motion would not end");
  }

  bool IsBone(const std::string& name) const { return skeleton_ == nullptr || skeleton_->FindBone(name) >= 0; }
  std::string NotABone(const std::string& name) const {
    return "\"" + name + "\" is not a bone of " + skeletonFile_;
  }

  ContentReader& r_;
  const engine::SkeletonData* skeleton_;  // null when it could not be read: names are then not checked
  std::string skeletonFile_;
};

// Every outfit of the catalogue and every weapon of the player's groups must be drawable.
void CheckCatalogues(const HeroRig& rig, const GunDataManager& weapons, const OutfitDataManager& outfits,
                     ContentReader& r) {
  for (const OutfitGroup& group : outfits.outfitGroups)
    for (const OutfitData& outfit : group.outfitDataCollection)
      if (rig.FindOutfit(outfit.id) == nullptr)
        r.Fault("outfits", "no entry for " + std::string(ItemIDName(outfit.id)) + " (in the outfit catalogue)");
  for (const WeaponGroup& group : weapons.weaponGroups) {
    if (group.groupID == WeaponGroupID::EnemyBow || group.groupID == WeaponGroupID::BossBow) continue;
    for (const GunData& gun : group.weaponDataCollection) {
      // An enemy's weapon filed in a hero's group is the catalogue's fault, reported there.
      if (ItemIDValue(gun.id) >= 900) continue;
      if (rig.FindWeapon(gun.id) == nullptr)
        r.Fault("weapons", "no entry for " + std::string(ItemIDName(gun.id)) + " (a weapon of the " +
                               std::string(WeaponGroup::GroupName(group.groupID)) + " group)");
    }
  }
  std::set<ItemID> seen;
  for (std::size_t i = 0; i < rig.listPlayerOutfit.size(); ++i)
    if (!seen.insert(rig.listPlayerOutfit[i].id).second)
      r.Fault(ContentReader::At("outfits", i), std::string(ItemIDName(rig.listPlayerOutfit[i].id)) +
                                                   " is listed twice; only the first entry counts");
  for (std::size_t i = 0; i < rig.listSpineWeapon.size(); ++i)
    if (!seen.insert(rig.listSpineWeapon[i].weaponId).second)
      r.Fault(ContentReader::At("weapons", i), std::string(ItemIDName(rig.listSpineWeapon[i].weaponId)) +
                                                   " is listed twice; only the first entry counts");
}

template <class Asset>
Asset ReadCatalogue(const char* assetPath, std::vector<std::string>& faults) {
  const std::string file = std::string(assetPath) + ".json";
  std::string error;
  const std::optional<json> doc = engine::ContentDirectory::ReadJson(file, error);
  if (!doc) {
    faults.push_back(error);
    return Asset{};
  }
  ContentReader reader(engine::ContentDirectory::Resolve(file).string(), faults);
  return Asset::FromJson(*doc, reader);
}

}  // namespace

std::optional<HeroRig> HeroRig::Load(const std::string& file, std::string& error) {
  std::vector<std::string> faults;
  const GunDataManager weapons = ReadCatalogue<GunDataManager>(ConfigDataManager::kWeaponConfigPath, faults);
  const OutfitDataManager outfits = ReadCatalogue<OutfitDataManager>(ConfigDataManager::kOutfitConfigPath, faults);
  std::optional<HeroRig> rig = Read(engine::ContentDirectory::path(), file, weapons, outfits, faults);
  error.clear();
  for (const std::string& line : faults) error += (error.empty() ? "" : "\n") + line;
  if (!faults.empty()) return std::nullopt;
  return rig;
}

std::optional<HeroRig> HeroRig::Read(const std::filesystem::path& contentDir, const std::string& file,
                                     const GunDataManager& weapons, const OutfitDataManager& outfits,
                                     std::vector<std::string>& faults) {
  const std::size_t before = faults.size();
  const std::filesystem::path rigPath = contentDir / file;
  const std::optional<json> doc = ReadFile(rigPath, rigPath.string(), faults);
  if (!doc) return std::nullopt;
  ContentReader r(rigPath.string(), faults);
  if (!r.IsObject(*doc, "(top level)")) return std::nullopt;
  r.OnlyKnown(*doc, "", {"skeleton", "animations", "outfits", "weapons", "bones", "ragdoll"});

  HeroRig rig;
  // The skeleton file is named relative to the rig's own folder.
  const std::optional<std::string> skeletonName = r.Text(*doc, "skeleton", "");
  if (skeletonName) {
    const std::filesystem::path skeletonPath = rigPath.parent_path() / *skeletonName;
    if (std::optional<json> skeletonDoc = ReadFile(skeletonPath, skeletonPath.string(), faults)) {
      std::string error;
      rig.skeletonData = engine::SkeletonJson::Read(*skeletonDoc, skeletonPath.string(), error);
      if (rig.skeletonData == nullptr) faults.push_back(error);
    }
  }
  RigReader reader(r, rig.skeletonData.get(), skeletonName.value_or("the skeleton"));
  reader.Animations(*doc, rig);
  reader.Outfits(*doc, rig);
  reader.Weapons(*doc, rig);
  reader.Bones(*doc, rig);
  reader.Ragdoll(*doc, rig.ragdoll);
  CheckCatalogues(rig, weapons, outfits, r);
  if (faults.size() != before) {
    spdlog::debug("hero rig {}: {} faults", rigPath.string(), faults.size() - before);
    return std::nullopt;
  }
  return rig;
}

const std::string& HeroRig::Animation(PlayerEState state) const {
  static const std::string none;
  const auto index = static_cast<std::size_t>(state);
  return state == PlayerEState::None || index >= animAssets.size() ? none : animAssets[index];
}

const PlayerOutfit* HeroRig::FindOutfit(ItemID id) const {
  const auto it = std::find_if(listPlayerOutfit.begin(), listPlayerOutfit.end(),
                               [id](const PlayerOutfit& o) { return o.id == id; });
  return it == listPlayerOutfit.end() ? nullptr : &*it;
}

const SpineWeapon* HeroRig::FindWeapon(ItemID id) const {
  const auto it = std::find_if(listSpineWeapon.begin(), listSpineWeapon.end(),
                               [id](const SpineWeapon& w) { return w.weaponId == id; });
  return it == listSpineWeapon.end() ? nullptr : &*it;
}

RaggedySpine* HeroRig::AddRagdoll(engine::GameObject& body, const Ragdoll& settings, const std::string& headBone,
                                 const std::string& bodyBone) {
  auto* limbs = body.AddComponent<BoneRagdoll>();
  limbs->rootBoneName = settings.rootBoneName;
  limbs->ragdollBones = settings.ragdollBones;
  limbs->notUseLimitBones = settings.notUseLimitBones;
  limbs->stopBoneNames = settings.stopBoneNames;
  limbs->rotationLimit = settings.rotationLimit;
  limbs->gravityScale = settings.gravityScale;
  limbs->thickness = settings.thickness;
  limbs->colliderLayer = std::max(0, engine::LayerMask::NameToLayer(StrLayer::Ragdoll));
  auto* raggedy = body.AddComponent<RaggedySpine>();
  raggedy->boneHeadName = headBone;
  raggedy->boneBodyName = bodyBone;
  raggedy->ragdoll = limbs;
  return raggedy;
}

}  // namespace game
