/*
 * Loads the hero's rig table and refuses it when, among other faults, a catalogue outfit or player
 * weapon has no entry in it. Load reads both catalogues, then Read runs the common rig reader,
 * whose callback lets HeroFields check the animations and add outfits and weapons before
 * CheckCatalogues compares the result with the catalogues. Faults are gathered in one shared list
 * instead of stopping at the first, and a single one makes Load return nothing. The lookups at the
 * end serve the finished rig.
 */
#include "actors/hero_rig.hpp"

#include <algorithm>
#include <set>

#include "actors/rig_reader.hpp"
#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

using WeaponGroupID = WeaponGroup::WeaponGroupID;

// Played by the hero's own code, not only by path nodes: the hero cannot do without them.
constexpr PlayerEState kOwnStates[] = {PlayerEState::Idle, PlayerEState::Run, PlayerEState::Attack,
                                       PlayerEState::Idle2};
// Aiming while running: each opens the slow-motion window with "one" and must close it with "off".
constexpr PlayerEState kAimStates[] = {PlayerEState::AttackLv4_1, PlayerEState::AttackLv6_1, PlayerEState::AttackLv6_2,
                                       PlayerEState::AttackLv9_2};

// Reads the fields the hero adds to the common rig, checking every name against the skeleton.
class HeroFields {
 public:
  // Borrows the skeleton and the file name from the reader, so it must not outlive it.
  explicit HeroFields(const RigReader& reader) : skeleton_(reader.skeleton()), skeletonFile_(reader.skeletonFile()) {}

  // The animations the common reader took: the hero's own states are there, and every aim
  // window opens and closes.
  void Animations(const engine::JsonValue& doc, const HeroRig& rig) const {
    const std::optional<engine::JsonValue> table = doc.OptionalField("animations");
    if (!table || !table->IsObject()) return;
    // Only entries that name a state and whose animation is found in the skeleton go on to the
    // window check; the rest are passed over here without a fault.
    for (const auto& [key, value] : table->Members()) {
      const std::optional<PlayerEState> state = PlayerEStateFromName(key);
      if (!state || skeleton_ == nullptr || rig.Animation(*state).empty()) continue;
      if (const engine::Animation* animation = skeleton_->FindAnimation(rig.Animation(*state)))
        AimWindow(*animation, *state, value);
    }
    // Looks at what the rig ended up with, not at the table's keys, so a key that is present but
    // left its state without an animation is reported too.
    for (PlayerEState state : kOwnStates)
      if (rig.Animation(state).empty())
        table->Fault("no animation for " + std::string(PlayerEStateName(state)) + " (the hero plays it himself)");
  }

  void Outfits(const engine::JsonValue& doc, HeroRig& rig) const {
    rig.listPlayerOutfit = doc.ObjectList<PlayerOutfit>("outfits", [&](const engine::JsonValue& o) {
      o.OnlyKnown({"id", "name"});
      const std::optional<ItemID> id = o.Named<ItemID>("id", "an item", ItemIDFromName);
      // A wrong kind of item is reported but the entry is kept; only a missing id or name drops
      // it. The fault alone is enough to make Load fail.
      if (id && !IsOutfit(*id)) o.FaultAt("id", std::string(ItemIDName(*id)) + " is not an outfit");
      const std::optional<std::string> name = o.Text("name");
      if (name && skeleton_ != nullptr && skeleton_->FindSkin(*name) == nullptr)
        o.FaultAt("name", "\"" + *name + "\" is not a skin of " + skeletonFile_);
      return id && name ? std::optional<PlayerOutfit>(PlayerOutfit{*name, *id}) : std::nullopt;
    });
  }

  void Weapons(const engine::JsonValue& doc, HeroRig& rig) const {
    rig.listSpineWeapon = doc.ObjectList<SpineWeapon>("weapons", [&](const engine::JsonValue& w) {
      w.OnlyKnown({"name", "weaponId", "attackments"});
      SpineWeapon weapon;
      const std::optional<std::string> name = w.Text("name");
      const std::optional<ItemID> id = w.Named<ItemID>("weaponId", "an item", ItemIDFromName);
      if (id && !IsWeapon(*id)) w.FaultAt("weaponId", std::string(ItemIDName(*id)) + " is not a weapon");
      // Read before the test for name and id, so faults inside the list are reported even when the
      // weapon itself is left out.
      weapon.attackments =
          w.ObjectList<WeaponAttackment>("attackments", [&](const engine::JsonValue& a) { return Attackment(a); });
      if (!name || !id) return std::optional<SpineWeapon>();
      weapon.name = *name;
      weapon.weaponId = *id;
      return std::optional<SpineWeapon>(std::move(weapon));
    });
  }

 private:
  // Gives nothing for an entry with a missing field, an unknown slot or an attachment that no skin
  // has. Without a skeleton neither name can be checked, and the pair is taken as written.
  std::optional<WeaponAttackment> Attackment(const engine::JsonValue& a) const {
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
      // Searches across the skins, since the one the hero will wear is not known here; a single
      // skin holding the attachment in this slot is enough.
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
  void AimWindow(const engine::Animation& animation, PlayerEState state, const engine::JsonValue& at) const {
    // Finds the first event of that name at or after the given time. With "one" at 0.2 and "off"
    // at 0.1 and 0.6, the search for "off" from 0.2 finds 0.6; with the one at 0.1 alone it finds
    // nothing.
    const auto named = [&](const char* name, float after) {
      return std::find_if(animation.events.begin(), animation.events.end(),
                          [&](const engine::Event& e) { return e.name() == name && e.time >= after; });
    };
    const auto one = named("one", 0.0f);
    const bool isAim = std::find(std::begin(kAimStates), std::end(kAimStates), state) != std::end(kAimStates);
    // Other animations may go without "one"; for those in kAimStates its absence is a fault.
    if (one == animation.events.end()) {
      if (isAim) at.Fault("\"" + animation.name + "\" never fires \"one\": its aim window would not open");
      return;
    }
    if (named("off", one->time) == animation.events.end())
      at.Fault("\"" + animation.name + "\" fires \"one\" with no \"off\" after it: slow motion would not end");
  }

  const engine::SkeletonData* skeleton_;  // null when it could not be read: names are then not checked
  const std::string& skeletonFile_;
};

// Every outfit of the catalogue and every weapon of the player's groups must be drawable.
void CheckCatalogues(const HeroRig& rig, const GunDataManager& weapons, const OutfitDataManager& outfits,
                     const engine::JsonValue& r) {
  // Runs from the catalogue to the rig, so an outfit added to the catalogue needs a rig entry
  // before the hero loads again. Rig entries that the catalogue lacks are not reported.
  for (const OutfitGroup& group : outfits.outfitGroups)
    for (const OutfitData& outfit : group.outfitDataCollection)
      if (rig.FindOutfit(outfit.id) == nullptr)
        r.FaultAt("outfits", "no entry for " + std::string(ItemIDName(outfit.id)) + " (in the outfit catalogue)");
  for (const WeaponGroup& group : weapons.weaponGroups) {
    // HeroBuilder passes over the same two groups when it gives the hero his guns; the two tests
    // must stay in step.
    if (group.groupID == WeaponGroupID::EnemyBow || group.groupID == WeaponGroupID::BossBow) continue;
    for (const GunData& gun : group.weaponDataCollection) {
      // An enemy's weapon filed in a hero's group is the catalogue's fault, reported there.
      if (ItemIDValue(gun.id) >= 900) continue;
      if (rig.FindWeapon(gun.id) == nullptr)
        r.FaultAt("weapons", "no entry for " + std::string(ItemIDName(gun.id)) + " (a weapon of the " +
                                 std::string(WeaponGroup::GroupName(group.groupID)) + " group)");
    }
  }
  // One set serves both lists, which relies on no id being both an outfit and a weapon: a shared
  // id would be reported as a repeat among the weapons.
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

// Falls back to an empty catalogue when the file cannot be read, so loading goes on and the rig's
// own faults are gathered in the same run.
template <class Asset>
Asset ReadCatalogue(const char* assetPath, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc =
      reader.Load(engine::ContentDirectory::Resolve(std::string(assetPath) + ".json"));
  return doc ? Asset::FromJson(*doc) : Asset{};
}

}  // namespace

// On success error is empty; otherwise it holds one fault per line, those of the catalogues first.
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

// Appends to faults without clearing them, and withholds the rig only when the common reader
// fails. A returned rig may therefore still have faults, so a caller must look at the list as
// well.
std::optional<HeroRig> HeroRig::Read(const std::filesystem::path& contentDir, const std::string& file,
                                     const GunDataManager& weapons, const OutfitDataManager& outfits,
                                     std::vector<std::string>& faults) {
  RigReader::Format format;
  format.moreFields = {"outfits", "weapons"};
  // The state's number is its slot in animAssets, and Animation relies on the same mapping. None
  // gets no slot.
  format.animationIndex = [](std::string_view name) -> std::optional<std::size_t> {
    const std::optional<PlayerEState> state = PlayerEStateFromName(name);
    if (!state || *state == PlayerEState::None) return std::nullopt;
    return static_cast<std::size_t>(*state);
  };
  format.animationCount = kAnimationCount;
  format.stateKind = "hero state";
  // These words are looked up again with rig.Bone after the read, so both places must spell them
  // alike.
  format.boneRoles = {"gun1", "gun2", "origin", "head", "body"};
  format.needsRagdoll = true;
  format.hasHitShapes = false;

  HeroRig rig;
  // Counted after the catalogues were read, so their faults do not hold back the comparison below;
  // only those added from here on do.
  const std::size_t before = faults.size();
  const bool read = RigReader::Read(contentDir, file, format, rig, faults,
                                    [&](const engine::JsonValue& doc, const RigReader& reader) {
                                      const HeroFields fields(reader);
                                      fields.Animations(doc, rig);
                                      fields.Outfits(doc, rig);
                                      fields.Weapons(doc, rig);
                                      // An entry left out for its own fault would be missed by the
                                      // catalogue check as well.
                                      if (faults.size() == before) CheckCatalogues(rig, weapons, outfits, doc);
                                    });
  if (!read) return std::nullopt;
  rig.strBoneGun1 = rig.Bone("gun1");
  rig.strBoneGun2 = rig.Bone("gun2");
  rig.strBoneOrigin = rig.Bone("origin");
  rig.strBoneHead = rig.Bone("head");
  rig.strBoneBody = rig.Bone("body");
  return rig;
}

// None, or a state past the end of the table, gives a static empty string. The returned reference
// is therefore valid in these cases too, and callers test it with empty().
const std::string& HeroRig::Animation(PlayerEState state) const {
  static const std::string none;
  const auto index = static_cast<std::size_t>(state);
  return state == PlayerEState::None || index >= animAssets.size() ? none : animAssets[index];
}

// The first match wins, and null means no entry. The pointer leads into the rig's own list, so it
// holds only while that list is unchanged.
const PlayerOutfit* HeroRig::FindOutfit(ItemID id) const {
  const auto it = std::find_if(listPlayerOutfit.begin(), listPlayerOutfit.end(),
                               [id](const PlayerOutfit& o) { return o.id == id; });
  return it == listPlayerOutfit.end() ? nullptr : &*it;
}

// As with FindOutfit, the pointer leads into the list and null means no such weapon.
const SpineWeapon* HeroRig::FindWeapon(ItemID id) const {
  const auto it = std::find_if(listSpineWeapon.begin(), listSpineWeapon.end(),
                               [id](const SpineWeapon& w) { return w.weaponId == id; });
  return it == listSpineWeapon.end() ? nullptr : &*it;
}

}  // namespace game
