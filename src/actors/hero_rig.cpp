#include "actors/hero_rig.hpp"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace game {

namespace {

using WeaponGroupID = WeaponGroup::WeaponGroupID;

// Played by the hero's own code, not only by path nodes: the hero cannot do without them.
constexpr PlayerEState kOwnStates[] = {PlayerEState::Idle, PlayerEState::Run, PlayerEState::Attack,
                                       PlayerEState::Idle2};
// Aiming while running: each opens the slow-motion window with "one" and must close it with "off".
constexpr PlayerEState kAimStates[] = {PlayerEState::AttackLv4_1, PlayerEState::AttackLv6_1, PlayerEState::AttackLv6_2,
                                       PlayerEState::AttackLv9_2};

// Reads the rig's fields, checking every name against the skeleton as it goes.
class RigReader {
 public:
  RigReader(const engine::SkeletonData* skeleton, std::string skeletonFile)
      : skeleton_(skeleton), skeletonFile_(std::move(skeletonFile)) {}

  void Animations(const engine::JsonValue& doc, HeroRig& rig) {
    rig.animAssets.assign(HeroRig::kAnimationCount, std::string());
    const std::optional<engine::JsonValue> table = doc.Object("animations");
    if (!table) return;
    for (const auto& [key, value] : table->Members()) {
      const std::optional<PlayerEState> state = PlayerEStateFromName(key);
      if (!state || *state == PlayerEState::None) {
        value.Fault("no hero state is called \"" + key + "\"");
        continue;
      }
      if (!value.IsString() || value.AsText(true)->empty()) {
        value.Fault("must name an animation (a non-empty string)");
        continue;
      }
      const std::string name = *value.AsText(true);
      const engine::Animation* animation = skeleton_ != nullptr ? skeleton_->FindAnimation(name) : nullptr;
      if (skeleton_ != nullptr && animation == nullptr) {
        value.Fault("\"" + name + "\" is not an animation of " + skeletonFile_);
        continue;
      }
      rig.animAssets[static_cast<std::size_t>(*state)] = name;
      if (animation != nullptr) AimWindow(*animation, *state, value);
    }
    for (PlayerEState state : kOwnStates)
      if (rig.Animation(state).empty())
        table->Fault("no animation for " + std::string(PlayerEStateName(state)) + " (the hero plays it himself)");
  }

  void Outfits(const engine::JsonValue& doc, HeroRig& rig) {
    rig.listPlayerOutfit = doc.ObjectList<PlayerOutfit>("outfits", [&](const engine::JsonValue& o) {
      o.OnlyKnown({"id", "name"});
      const std::optional<ItemID> id = o.Named<ItemID>("id", "an item", ItemIDFromName);
      if (id && !IsOutfit(*id)) o.FaultAt("id", std::string(ItemIDName(*id)) + " is not an outfit");
      const std::optional<std::string> name = o.Text("name");
      if (name && skeleton_ != nullptr && skeleton_->FindSkin(*name) == nullptr)
        o.FaultAt("name", "\"" + *name + "\" is not a skin of " + skeletonFile_);
      return id && name ? std::optional<PlayerOutfit>(PlayerOutfit{*name, *id}) : std::nullopt;
    });
  }

  void Weapons(const engine::JsonValue& doc, HeroRig& rig) {
    rig.listSpineWeapon = doc.ObjectList<SpineWeapon>("weapons", [&](const engine::JsonValue& w) {
      w.OnlyKnown({"name", "weaponId", "attackments"});
      SpineWeapon weapon;
      const std::optional<std::string> name = w.Text("name");
      const std::optional<ItemID> id = w.Named<ItemID>("weaponId", "an item", ItemIDFromName);
      if (id && !IsWeapon(*id)) w.FaultAt("weaponId", std::string(ItemIDName(*id)) + " is not a weapon");
      weapon.attackments =
          w.ObjectList<WeaponAttackment>("attackments", [&](const engine::JsonValue& a) { return Attackment(a); });
      if (!name || !id) return std::optional<SpineWeapon>();
      weapon.name = *name;
      weapon.weaponId = *id;
      return std::optional<SpineWeapon>(std::move(weapon));
    });
  }

  void Bones(const engine::JsonValue& doc, HeroRig& rig) {
    const std::optional<engine::JsonValue> bones = doc.Object("bones");
    if (!bones) return;
    bones->OnlyKnown({"gun1", "gun2", "origin", "head", "body"});
    for (auto [key, out] : {std::pair{"gun1", &rig.strBoneGun1}, std::pair{"gun2", &rig.strBoneGun2},
                            std::pair{"origin", &rig.strBoneOrigin}, std::pair{"head", &rig.strBoneHead},
                            std::pair{"body", &rig.strBoneBody}})
      if (std::optional<std::string> name = BoneName(*bones, key)) *out = *name;
  }

  void Ragdoll(const engine::JsonValue& doc, HeroRig::Ragdoll& out) {
    const std::optional<engine::JsonValue> ragdoll = doc.Object("ragdoll");
    if (!ragdoll) return;
    ragdoll->OnlyKnown({"rootBoneName", "ragdollBones", "notUseLimitBones", "stopBoneNames", "rotationLimit",
                        "gravityScale", "thickness"});
    if (std::optional<std::string> root = BoneName(*ragdoll, "rootBoneName")) out.rootBoneName = *root;
    out.ragdollBones = BoneList(*ragdoll, "ragdollBones");
    if (out.ragdollBones.empty() && ragdoll->Has("ragdollBones"))
      ragdoll->FaultAt("ragdollBones", "names no bone: the hero would fall as nothing");
    out.notUseLimitBones = BoneList(*ragdoll, "notUseLimitBones");
    out.stopBoneNames = BoneList(*ragdoll, "stopBoneNames");
    if (!out.rootBoneName.empty() && !out.ragdollBones.empty() &&
        std::find(out.ragdollBones.begin(), out.ragdollBones.end(), out.rootBoneName) == out.ragdollBones.end())
      ragdoll->FaultAt("rootBoneName", "\"" + out.rootBoneName + "\" is not in ragdollBones");
    if (auto v = ragdoll->Float("rotationLimit", 0.0f, 180.0f)) out.rotationLimit = *v;
    if (auto v = ragdoll->Float("gravityScale", -10.0f, 10.0f)) out.gravityScale = *v;
    if (auto v = ragdoll->Float("thickness", 0.001f, 1.0f)) out.thickness = *v;
  }

 private:
  // A string field that must name a bone of the skeleton.
  std::optional<std::string> BoneName(const engine::JsonValue& parent, std::string_view key) {
    std::optional<std::string> name = parent.Text(key);
    if (name && !IsBone(*name)) {
      parent.FaultAt(key, NotABone(*name));
      return std::nullopt;
    }
    return name;
  }

  std::vector<std::string> BoneList(const engine::JsonValue& parent, std::string_view key) {
    std::vector<std::string> names;
    const std::optional<engine::JsonValue> list = parent.Array(key);
    if (!list) return names;
    for (const engine::JsonValue& value : list->Elements()) {
      if (!value.IsString())
        value.Fault("must be a bone name (a string)");
      else if (!IsBone(*value.AsText(true)))
        value.Fault(NotABone(*value.AsText(true)));
      else
        names.push_back(*value.AsText(true));
    }
    return names;
  }

  std::optional<WeaponAttackment> Attackment(const engine::JsonValue& a) {
    a.OnlyKnown({"slot", "attackment"});
    const std::optional<std::string> slot = a.Text("slot");
    // Empty clears the slot: a gun hides the bow, a bow hides the gun.
    const std::optional<std::string> attachment = a.Text("attackment", true);
    if (!slot || !attachment) return std::nullopt;
    if (skeleton_ != nullptr) {
      const int index = skeleton_->FindSlot(*slot);
      if (index < 0) {
        a.FaultAt("slot", "\"" + *slot + "\" is not a slot of " + skeletonFile_);
        return std::nullopt;
      }
      const bool found = std::any_of(skeleton_->skins.begin(), skeleton_->skins.end(),
                                     [&](const engine::Skin& s) { return s.Find(index, *attachment) != nullptr; });
      if (!attachment->empty() && !found) {
        a.FaultAt("attackment", "\"" + *attachment + "\" is in no skin for slot \"" + *slot + "\"");
        return std::nullopt;
      }
    }
    return WeaponAttackment{*slot, *attachment};
  }

  // An animation that opens the aim window must close it later, or slow motion would never end;
  // the running-aim states exist for that window and must open it.
  void AimWindow(const engine::Animation& animation, PlayerEState state, const engine::JsonValue& at) {
    const auto named = [&](const char* name, float after) {
      return std::find_if(animation.events.begin(), animation.events.end(),
                          [&](const engine::Event& e) { return e.name() == name && e.time >= after; });
    };
    const auto one = named("one", 0.0f);
    const bool isAim = std::find(std::begin(kAimStates), std::end(kAimStates), state) != std::end(kAimStates);
    if (one == animation.events.end()) {
      if (isAim) at.Fault("\"" + animation.name + "\" never fires \"one\": its aim window would not open");
      return;
    }
    if (named("off", one->time) == animation.events.end())
      at.Fault("\"" + animation.name + "\" fires \"one\" with no \"off\" after it: slow motion would not end");
  }

  bool IsBone(const std::string& name) const { return skeleton_ == nullptr || skeleton_->FindBone(name) >= 0; }
  std::string NotABone(const std::string& name) const { return "\"" + name + "\" is not a bone of " + skeletonFile_; }

  const engine::SkeletonData* skeleton_;  // null when it could not be read: names are then not checked
  std::string skeletonFile_;
};

// Every outfit of the catalogue and every weapon of the player's groups must be drawable.
void CheckCatalogues(const HeroRig& rig, const GunDataManager& weapons, const OutfitDataManager& outfits,
                     const engine::JsonValue& r) {
  for (const OutfitGroup& group : outfits.outfitGroups)
    for (const OutfitData& outfit : group.outfitDataCollection)
      if (rig.FindOutfit(outfit.id) == nullptr)
        r.FaultAt("outfits", "no entry for " + std::string(ItemIDName(outfit.id)) + " (in the outfit catalogue)");
  for (const WeaponGroup& group : weapons.weaponGroups) {
    if (group.groupID == WeaponGroupID::EnemyBow || group.groupID == WeaponGroupID::BossBow) continue;
    for (const GunData& gun : group.weaponDataCollection) {
      // An enemy's weapon filed in a hero's group is the catalogue's fault, reported there.
      if (ItemIDValue(gun.id) >= 900) continue;
      if (rig.FindWeapon(gun.id) == nullptr)
        r.FaultAt("weapons", "no entry for " + std::string(ItemIDName(gun.id)) + " (a weapon of the " +
                                 std::string(WeaponGroup::GroupName(group.groupID)) + " group)");
    }
  }
  std::set<ItemID> seen;
  for (std::size_t i = 0; i < rig.listPlayerOutfit.size(); ++i)
    if (!seen.insert(rig.listPlayerOutfit[i].id).second)
      r.reader().Fault(engine::JsonValue::At("outfits", i), std::string(ItemIDName(rig.listPlayerOutfit[i].id)) +
                                                                " is listed twice; only the first entry counts");
  for (std::size_t i = 0; i < rig.listSpineWeapon.size(); ++i)
    if (!seen.insert(rig.listSpineWeapon[i].weaponId).second)
      r.reader().Fault(engine::JsonValue::At("weapons", i), std::string(ItemIDName(rig.listSpineWeapon[i].weaponId)) +
                                                                " is listed twice; only the first entry counts");
}

template <class Asset>
Asset ReadCatalogue(const char* assetPath, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc =
      reader.Load(engine::ContentDirectory::Resolve(std::string(assetPath) + ".json"));
  return doc ? Asset::FromJson(*doc) : Asset{};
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
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Load(rigPath);
  if (!doc || !doc->ExpectObject()) return std::nullopt;
  doc->OnlyKnown({"skeleton", "animations", "outfits", "weapons", "bones", "ragdoll"});

  HeroRig rig;
  // The skeleton file is named relative to the rig's own folder.
  const std::optional<std::string> skeletonName = doc->Text("skeleton");
  if (skeletonName) rig.skeletonData = engine::SkeletonJson::Read(rigPath.parent_path() / *skeletonName, faults);
  RigReader rigReader(rig.skeletonData.get(), skeletonName.value_or("the skeleton"));
  rigReader.Animations(*doc, rig);
  rigReader.Outfits(*doc, rig);
  rigReader.Weapons(*doc, rig);
  rigReader.Bones(*doc, rig);
  rigReader.Ragdoll(*doc, rig.ragdoll);
  // An entry left out for its own fault would be missed by the catalogue check as well.
  if (faults.size() == before) CheckCatalogues(rig, weapons, outfits, *doc);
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
