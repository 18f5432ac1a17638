/*
 * Reads the whole content folder once and gathers what is wrong with it into one list of fault
 * lines. Run opens each configuration file as a File, turns it into its asset with Read, and
 * passes it to a Check function only if it was read without a fault. Checks that span several
 * files wait until those files have been read. The templates and rigs read on the way are kept in
 * the caller's registry, and a summary line closes the run.
 */
#include "config/content_check.hpp"

#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "actors/actor_rig.hpp"
#include "actors/hero_rig.hpp"
#include "config/config_data_manager.hpp"
#include "config/daily_quest_data_manager.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/content_registry.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"
#include "fx/fx_templates.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user.hpp"
#include "weapons/bullet_templates.hpp"

namespace game {

namespace {

using DailyQuestType = DailyQuestData::DailyQuestType;
using WeaponGroupID = WeaponGroup::WeaponGroupID;

std::string JsonFile(const char* assetPath) { return std::string(assetPath) + ".json"; }

// One content file: its JSON and the reader that names it in faults.
struct File {
  // Must stay declared before json: members are initialised in declaration order, and json is
  // filled by calling this reader.
  engine::JsonReader reader;
  std::optional<engine::JsonValue> json;
  // Read without a fault: what was read is the whole of what the file says. Checks across
  // files use only such files, so one fault is not echoed by every check that reads its file.
  bool clean = false;

  // Read from `dir` as given: the content folder in use may be another one.
  File(const std::filesystem::path& dir, const std::string& relative, std::vector<std::string>& faults)
      : reader(faults), json(reader.Load(dir / relative)) {}
};

// Turns the file into its asset, or into a default one when there is no JSON, and settles whether
// the file is clean.
template <class Asset>
Asset Read(File& file) {
  Asset asset = file.json ? Asset::FromJson(*file.json) : Asset{};
  // Decided here, before a Check function reports through the same reader. A weapon in the wrong
  // group is a fault, yet the weapon file stays clean and the checks that depend on it still run.
  file.clean = file.json.has_value() && file.reader.faultCount() == 0;
  return asset;
}

// "key[index]" and "path.key" as fault lines write them.
std::string At(const std::string& path, std::size_t index) { return engine::JsonValue::At(path, index); }
std::string Field(const std::string& path, std::string_view key) { return engine::JsonValue::Join(path, key); }

bool IsEnemyGroup(WeaponGroupID id) { return id == WeaponGroupID::EnemyBow || id == WeaponGroupID::BossBow; }
// Weapons from 900 up are carried by enemies and bosses.
bool IsEnemyWeapon(ItemID id) { return ItemIDValue(id) >= 900 && id != ItemID::None; }
// Counters the profile keeps for the game's own use: never given as a reward.
bool IsCounter(ItemID id) { return id == ItemID::VIDEO_ADS || id == ItemID::DAY || id == ItemID::None; }

void CheckFeatures(const FeatureUnlockConfig& features, File& file) {
  // Serves both loops: a failed insert marks a repeated row in the first, and a feature absent
  // from the set has no row in the second.
  std::set<FeatureUnlockConfig::FeatureID> seen;
  for (std::size_t i = 0; i < features.featureUnlocks.size(); ++i)
    if (!seen.insert(features.featureUnlocks[i].featureID).second)
      file.reader.Fault(At("featureUnlocks", i),
                        std::string(FeatureUnlockConfig::FeatureName(features.featureUnlocks[i].featureID)) +
                            " is listed twice; only the first row counts");
  for (FeatureUnlockConfig::FeatureID id : FeatureUnlockConfig::AllFeatures())
    if (!seen.contains(id))
      file.reader.Fault("featureUnlocks", "no row for " + std::string(FeatureUnlockConfig::FeatureName(id)));
}

void CheckWeapons(const GunDataManager& weapons, File& file) {
  for (std::size_t g = 0; g < weapons.weaponGroups.size(); ++g) {
    const WeaponGroup& group = weapons.weaponGroups[g];
    for (std::size_t w = 0; w < group.weaponDataCollection.size(); ++w) {
      const GunData& gun = group.weaponDataCollection[w];
      // Comparing the two answers catches both mistakes at once. A weapon numbered 905 in a hero's
      // group gives true against false and is a fault; in an EnemyBow group both are true and it
      // passes.
      if (IsEnemyWeapon(gun.id) != IsEnemyGroup(group.groupID))
        file.reader.Fault(Field(At(Field(At("weaponGroups", g), "weaponDataCollection"), w), "id"),
                          std::string(ItemIDName(gun.id)) + (IsEnemyGroup(group.groupID)
                                                                 ? " is a hero's weapon in an enemy group"
                                                                 : " is an enemy's weapon in a hero's group"));
    }
  }
  // Pairs each list with its field name so that one loop body checks all three and names the right
  // one in its faults. The lists are held by pointer, so none is copied.
  for (const auto& [list, field] :
       {std::pair{&weapons.freeGroupIDs, "freeGroupIDs"}, std::pair{&weapons.buyCoinGroupIDs, "buyCoinGroupIDs"},
        std::pair{&weapons.spinGemGroupIDs, "spinGemGroupIDs"}}) {
    if (list->empty()) file.reader.Fault(field, "names no group: that offer would never have a weapon");
    for (std::size_t i = 0; i < list->size(); ++i)
      if (IsEnemyGroup((*list)[i])) file.reader.Fault(At(field, i), "enemy weapons cannot be offered to the player");
  }
  // Goes the other way round, from the known item ids to the catalogue, to find weapons that no
  // group lists.
  for (ItemID id : AllItemIDs())
    if (IsWeapon(id) && id != ItemID::None && weapons.Find(id) == nullptr)
      file.reader.Fault("weaponGroups", std::string(ItemIDName(id)) + " is in no group");
}

// Asks that wins have a group to draw from and that each known outfit id can be found in the
// catalogue.
void CheckOutfits(const OutfitDataManager& outfits, File& file) {
  if (outfits.levelRewardIDs.empty()) file.reader.Fault("levelRewardIDs", "names no group: wins would earn nothing");
  for (ItemID id : AllItemIDs())
    if (IsOutfit(id) && outfits.Find(id) == nullptr)
      file.reader.Fault("outfitGroups", std::string(ItemIDName(id)) + " is in no group");
}

void CheckGifts(const DailyGiftDataManager& gifts, File& file) {
  const std::size_t days = gifts.dailyGiftDataCollection.size();
  if (days != DailyGiftDataManager::kGiftDays)
    file.reader.Fault("dailyGiftDataCollection", "holds " + std::to_string(days) + " days; the calendar has " +
                                                     std::to_string(DailyGiftDataManager::kGiftDays));
  // Runs over the days actually present, so a calendar of the wrong length still has its items
  // checked.
  for (std::size_t d = 0; d < days; ++d) {
    const auto& items = gifts.dailyGiftDataCollection[d].items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (IsCounter(items[i]))
        file.reader.Fault(At(Field(At("dailyGiftDataCollection", d), "items"), i),
                          std::string(ItemIDName(items[i])) + " cannot be given as a gift");
  }
}

// Walks the rows once, checking each on its own while noting what the two checks after the loop
// need: whether a Complete_All_Missions row exists and which other types are open at level 1.
void CheckMissions(const DailyQuestDataManager& missions, File& file) {
  const std::int32_t questCount = DailyQuestManager::kQuestCount;
  const auto& rows = missions.dailyQuestDatas;
  bool hasAll = false;
  std::set<DailyQuestType> firstDayTypes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string path = At("dailyQuestDatas", i);
    const DailyQuestData& row = rows[i];
    if (row.type == DailyQuestType::Complete_All_Missions) {
      // It counts the day's other completed missions, so its target is at most their number.
      if (!hasAll && row.targetCount > questCount - 1)
        file.reader.Fault(Field(path, "targetCount"), "Complete_All_Missions can count at most " +
                                                          std::to_string(questCount - 1) + " completed missions a day");
      // Set after the target test above, so only the first such row has its target checked. With a
      // quest count of 5, say, a target of 4 passes and 5 is a fault.
      hasAll = true;
    } else if (row.unlockLevel <= 1) {
      // A set, so two rows of one type count as a single mission. With a quest count of 5, say,
      // four different types pass the check after the loop and three do not.
      firstDayTypes.insert(row.type);
    }
    if (row.type == DailyQuestType::Fire_Pistols_Bullets)
      file.reader.Fault(Field(path, "type"), "nothing in the game counts Fire_Pistols_Bullets");
    if (IsCounter(row.rewardID))
      file.reader.Fault(Field(path, "rewardID"),
                        std::string(ItemIDName(row.rewardID)) + " cannot be given as a reward");
  }
  if (!hasAll) file.reader.Fault("dailyQuestDatas", "no Complete_All_Missions row");
  // The first day's missions are drawn at level 1: that day's list should be full too.
  if (firstDayTypes.size() + 1 < static_cast<std::size_t>(questCount))
    file.reader.Fault("dailyQuestDatas", "rows unlocked at level 1 give " + std::to_string(firstDayTypes.size()) +
                                             " mission types besides Complete_All_Missions; a day needs " +
                                             std::to_string(questCount - 1));
}

// `catalogues` false: the weapon or outfit catalogue had faults of its own, so an item missing
// from it says nothing about the starting inventory.
void CheckStartingInventory(File& file, const GunDataManager& weapons, const OutfitDataManager& outfits,
                            bool catalogues) {
  if (!file.json) return;
  const std::optional<std::vector<InitialItem>> items = ProfileAssistant::ParseFirstStartInventory(*file.json);
  // Without a parsed list there is nothing to look up, and going on would wrongly report the worn
  // items as not owned.
  if (!items) return;
  std::map<ItemID, std::int32_t> first;
  // emplace keeps the first row of a repeated item: counts of 0 and then 5 leave 0, and a worn
  // item is then reported as not owned.
  for (const InitialItem& item : *items) first.emplace(item.type, item.initialCount);
  for (std::size_t i = 0; i < items->size(); ++i) {
    const ItemID id = (*items)[i].type;
    const std::string path = Field(At("firstStartInventory", i), "type");
    // Ends only the catalogue lookups. The ownership check below needs no catalogue and still
    // runs.
    if (!catalogues) break;
    if (IsWeapon(id) && weapons.Find(id) == nullptr)
      file.reader.Fault(path, std::string(ItemIDName(id)) + " is not in the weapon catalogue");
    if (IsOutfit(id) && outfits.Find(id) == nullptr)
      file.reader.Fault(path, std::string(ItemIDName(id)) + " is not in the outfit catalogue");
  }
  // A new profile wears these: the player must own them from the first start.
  const User fresh;
  // The worn items are taken from a default-built User, so a change to its defaults is checked
  // here without further edits.
  for (ItemID worn : {fresh.outfit, fresh.weapon}) {
    // An item that is missing and one listed with a count below 1 are the same fault.
    const auto it = first.find(worn);
    if (it == first.end() || it->second < 1)
      file.reader.Fault("firstStartInventory",
                        "a new profile wears " + std::string(ItemIDName(worn)) + " but does not start owning it");
  }
}

// Every item that a screen can show needs an icon: currencies, outfits, the player's weapons and
// every gift and mission reward.
void CheckIcons(const SpriteManager& sprites, const GunDataManager& weapons, const OutfitDataManager& outfits,
                const DailyGiftDataManager& gifts, const DailyQuestDataManager& missions, File& file) {
  // Maps each item to the reason it is shown. emplace keeps the first reason, so a coin that is
  // also a daily gift is reported as a currency, and an item needed in several places is reported
  // once.
  std::map<ItemID, std::string> shown;
  shown.emplace(ItemID::COIN, "a currency");
  shown.emplace(ItemID::GEM, "a currency");
  for (const OutfitGroup& group : outfits.outfitGroups)
    for (const OutfitData& outfit : group.outfitDataCollection) shown.emplace(outfit.id, "an outfit");
  // Enemy groups are skipped, so their weapons need no icon unless a gift or mission gives one.
  for (const WeaponGroup& group : weapons.weaponGroups)
    if (!IsEnemyGroup(group.groupID))
      for (const GunData& gun : group.weaponDataCollection) shown.emplace(gun.id, "a player's weapon");
  for (const auto& day : gifts.dailyGiftDataCollection)
    for (ItemID id : day.items) shown.emplace(id, "a daily gift");
  for (const DailyQuestData& row : missions.dailyQuestDatas) shown.emplace(row.rewardID, "a mission reward");

  // Must be complete before the last loop looks for gaps. Filling it also finds items that have
  // two icons.
  std::set<ItemID> drawn;
  for (std::size_t i = 0; i < sprites.itemSprites.size(); ++i)
    if (!drawn.insert(sprites.itemSprites[i].ID).second)
      file.reader.Fault(Field(At("itemSprites", i), "ID"),
                        std::string(ItemIDName(sprites.itemSprites[i].ID)) + " has an icon already");
  for (const auto& [id, why] : shown)
    if (!drawn.contains(id))
      file.reader.Fault("itemSprites", "no icon for " + std::string(ItemIDName(id)) + " (" + why + ")");
}

}  // namespace

// Runs `read` and turns a JSON library exception into a fault line for `file`, so the caller can
// carry on. Exceptions of other kinds pass through.
void ContentCheck::Guard(const std::filesystem::path& file, std::vector<std::string>& faults,
                         const std::function<void()>& read) {
  try {
    read();
  } catch (const nlohmann::json::exception& e) {
    // The library's message without its "[json.exception.type_error.302] " tag.
    std::string what = e.what();
    // Cuts through the first "] " and only when the known prefix is there:
    // "[json.exception.parse_error.101] parse error" becomes "parse error", and other messages are
    // kept whole.
    if (const auto bracket = what.find("] "); what.starts_with("[json.exception.") && bracket != std::string::npos)
      what.erase(0, bracket + 2);
    faults.push_back(file.string() + ": " + what);
  }
}

// The order is a contract with Run, which picks the names by index from 0 to 7. Moving an entry
// here means changing its index there, or a file would be read as the wrong asset.
std::vector<std::string> ContentCheck::Files() {
  return {JsonFile(ConfigDataManager::kGameConfigPath),    JsonFile(ConfigDataManager::kFeatureUnlockConfigPath),
          JsonFile(ConfigDataManager::kWeaponConfigPath),  JsonFile(ConfigDataManager::kOutfitConfigPath),
          JsonFile(ConfigDataManager::kSpriteManagerPath), JsonFile(ConfigDataManager::kDailyGiftDataManagerPath),
          JsonFile(DailyQuestManager::kTablePath),         ProfileAssistant::kContentFile};
}

// Carries on after a fault, so one run reports as much as it can. The registry is filled along the
// way even when faults are found, so a caller should look at the faults before using it.
ContentCheck::Result ContentCheck::Run(const std::filesystem::path& contentDir, std::span<const Extra> extra,
                                       ContentRegistry* loaded) {
  Result result;
  ContentRegistry scratch;
  // Without a registry from the caller, the templates and rigs are still read for their faults and
  // then dropped with the scratch one.
  ContentRegistry& into = loaded != nullptr ? *loaded : scratch;
  // Every reader below writes to this one list, which is why the summary can count all the faults
  // at the end.
  std::vector<std::string>& faults = result.faults;
  const std::vector<std::string> names = Files();
  // Files are read in the order above so faults come out grouped by file.
  File gameFile(contentDir, names[0], faults);
  // The asset itself is dropped: no rule here goes beyond its fields, so reading it is the whole
  // check.
  Read<GameConfig>(gameFile);
  File featureFile(contentDir, names[1], faults);
  const FeatureUnlockConfig features = Read<FeatureUnlockConfig>(featureFile);
  if (featureFile.clean) CheckFeatures(features, featureFile);
  File weaponFile(contentDir, names[2], faults);
  const GunDataManager weapons = Read<GunDataManager>(weaponFile);
  if (weaponFile.clean) CheckWeapons(weapons, weaponFile);
  // The shots the weapons fire: the templates file itself and every weapon's `bullet` in it.
  into.bullets = BulletTemplates::Read(contentDir, weaponFile.clean ? weapons : GunDataManager{}, faults);
  File outfitFile(contentDir, names[3], faults);
  const OutfitDataManager outfits = Read<OutfitDataManager>(outfitFile);
  if (outfitFile.clean) CheckOutfits(outfits, outfitFile);
  // Read here to keep its place in the order, but checked further down, because the icon check
  // also needs the gifts and missions.
  File spriteFile(contentDir, names[4], faults);
  const SpriteManager sprites = Read<SpriteManager>(spriteFile);
  File giftFile(contentDir, names[5], faults);
  const DailyGiftDataManager gifts = Read<DailyGiftDataManager>(giftFile);
  if (giftFile.clean) CheckGifts(gifts, giftFile);
  File missionFile(contentDir, names[6], faults);
  const DailyQuestDataManager missions = Read<DailyQuestDataManager>(missionFile);
  if (missionFile.clean) CheckMissions(missions, missionFile);
  // Only opened, not passed through Read: CheckStartingInventory parses the JSON itself. Its clean
  // flag therefore stays false and must not be relied on.
  File startFile(contentDir, names[7], faults);
  // When false, the inventory lookups and the icon check are skipped and the hero's rig is read
  // against empty catalogues, so a fault in one catalogue is not repeated as missing weapons or
  // outfits.
  const bool catalogues = weaponFile.clean && outfitFile.clean;
  CheckStartingInventory(startFile, weapons, outfits, catalogues);
  // All the files the icon check draws on must be clean. A half-read gift file, for instance,
  // would hide items that need an icon.
  if (spriteFile.clean && catalogues && giftFile.clean && missionFile.clean)
    CheckIcons(sprites, weapons, outfits, gifts, missions, spriteFile);
  // The hero's rig must dress him in every outfit and arm him with every weapon read above.
  into.heroRig = HeroRig::Read(contentDir, HeroRig::kShippedFile, catalogues ? weapons : GunDataManager{},
                               catalogues ? outfits : OutfitDataManager{}, faults);
  // The level's effects: every one the effects manager asks for, each system within its budget.
  into.effects = FxTemplates::Read(contentDir, faults);
  // The rig tables of the other animated bodies.
  for (const char* file : ActorRig::kShippedFiles)
    if (std::optional<ActorRig> rig = ActorRig::Read(contentDir, file, faults)) into.rigs[file] = std::move(*rig);

  // Extra checks add to the same list, so they must run before the summary counts it. Empty
  // functions are skipped.
  for (const Extra& check : extra)
    if (check) check(contentDir, faults);

  // The totals count what was read, even from a file with faults; a file that could not be read
  // adds whatever its default asset holds.
  std::size_t weaponCount = 0;
  for (const WeaponGroup& group : weapons.weaponGroups) weaponCount += group.weaponDataCollection.size();
  std::size_t outfitCount = 0;
  for (const OutfitGroup& group : outfits.outfitGroups) outfitCount += group.outfitDataCollection.size();
  // Ends in "missions: ok" when the list is empty, or in a count such as "missions: 3 faults".
  result.summary = "content " + contentDir.string() + ": " + std::to_string(names.size()) + " configuration files, " +
                   std::to_string(weaponCount) + " weapons in " + std::to_string(weapons.weaponGroups.size()) +
                   " groups, " + std::to_string(outfitCount) + " outfits, " +
                   std::to_string(sprites.itemSprites.size()) + " icons, " +
                   std::to_string(gifts.dailyGiftDataCollection.size()) + " gift days, " +
                   std::to_string(missions.dailyQuestDatas.size()) +
                   " missions: " + (faults.empty() ? "ok" : std::to_string(faults.size()) + " faults");
  return result;
}

}  // namespace game
