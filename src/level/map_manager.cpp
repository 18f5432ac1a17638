/*
 * Reads the level catalogue from JSON, builds the map for the profile's level, and writes how far
 * each attempt got back into the profile. The catalogue is held by value, and lookups hand out
 * pointers into it, so changing the list makes them dangle. Init runs LoadMap, which takes the
 * level number from the current user, then resets the checkpoint counters and lets OnUpdate drive
 * the map. The counters are shared state: a reached checkpoint sets them, and the end of an
 * attempt copies them into the level's record.
 */
#include "level/map_manager.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "core/content_registry.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"
#include "level/map.hpp"
#include "level/map_builder.hpp"
#include "profile/current_user.hpp"
#include "profile/profile_assistant.hpp"

namespace game {

std::vector<Chapter> MapManager::LoadChapters(std::vector<std::string>& faults) {
  std::vector<Chapter> out;
  // The caller's list may already hold faults, so the numbering check below compares with this
  // count and reacts only to faults added by this call.
  const std::size_t before = faults.size();
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Load(engine::ContentDirectory::Resolve(kChaptersFile));
  if (!doc || !doc->ExpectObject()) return out;
  doc->OnlyKnown({"chapters"});
  const std::optional<engine::JsonValue> list = doc->Array("chapters");
  if (!list) return out;
  if (list->size() == 0) {
    list->Fault("lists no chapter");
    return out;
  }
  std::vector<int> seen;
  for (const engine::JsonValue& item : list->Elements()) {
    if (!item.ExpectObject()) continue;
    item.OnlyKnown({"name", "icon", "maps", "look"});
    Chapter chapter;
    // A missing text becomes an empty string and reading goes on, so the chapter's later fields
    // are still checked in the same pass.
    chapter.name = item.Text("name").value_or("");
    chapter.icon = item.Text("icon").value_or("");
    if (const std::optional<engine::JsonValue> look = item.OptionalField("look"); look && look->ExpectObject()) {
      look->OnlyKnown(WorldLook::kFields);
      WorldLook::ReadInto(*look, chapter.look.emplace(), true);
    }
    const std::optional<engine::JsonValue> maps = item.Array("maps");
    if (maps && maps->size() == 0) maps->Fault("a chapter needs at least one level");
    // Without a maps array the loop runs over an empty vector, and the chapter is still added,
    // with no levels.
    for (const engine::JsonValue& map : maps ? maps->Elements() : std::vector<engine::JsonValue>{}) {
      const std::optional<std::string> name = map.AsText();
      if (!name) continue;
      // A name with nothing behind it is the list's fault, said where the name is written.
      std::error_code missing;
      // The overload taking an error_code does not throw; a path that cannot be examined gives
      // false and is reported like an absent file.
      if (!std::filesystem::exists(engine::ContentDirectory::Resolve("levels/" + *name), missing)) {
        map.Fault("no level file \"" + *name + "\" in levels/");
        continue;
      }
      auto level = LevelData::Load("levels/" + *name, faults);
      if (!level) continue;
      // Faults from Check do not drop the level: it still joins the chapter, but the numbering
      // check is then skipped.
      for (std::string& fault : level->Check()) faults.push_back(std::move(fault));
      // The id is noted before the level is moved into the chapter on the next line.
      seen.push_back(level->id);
      chapter.maps.push_back(std::move(*level));
    }
    out.push_back(std::move(chapter));
  }
  // The catalogue holds exactly the levels 1 to levelCount, each once; while an entry or a level
  // has a fault of its own, the numbers are not all known.
  std::sort(seen.begin(), seen.end());
  // After sorting, position i must hold level i + 1. With ids 1, 2 and 4 the loop stops at i = 2,
  // where 3 was expected, and reports only that first mismatch.
  for (std::size_t i = 0; faults.size() == before && i < seen.size(); ++i) {
    if (seen[i] != static_cast<int>(i) + 1) {
      list->Fault("the levels must be numbered 1 to " + std::to_string(seen.size()) + " once each; level " +
                  std::to_string(i + 1) + (seen[i] == static_cast<int>(i) ? " is listed twice" : " is missing"));
      break;
    }
  }
  return out;
}

void MapManager::Awake() {
  // The scene may set its own catalogue; otherwise it is the game's.
  if (chapters.empty()) chapters = ContentRegistry::Get().chapters;
}

// LoadMap treats this count as the highest level id, which holds as long as the ids run from 1
// without gaps.
int MapManager::levelCount() const {
  int count = 0;
  for (const Chapter& c : chapters) count += static_cast<int>(c.maps.size());
  return count;
}

void MapManager::Init() {
  LoadMap();
  Map* map = current.Get();
  if (map == nullptr) {
    spdlog::error("no map to play: the level catalogue is empty");
    return;
  }
  map->Init(speed);
  current_checkpoint = 0;
  total_checkpoint = map->totalCheckPoint();
  _pause = false;
  // Set last, so OnUpdate does not advance a first map before its setup is complete.
  isInit = true;
}

void MapManager::OnUpdate() {
  if (!isInit || _pause) return;
  if (Map* map = current.Get()) map->OnUpdate();
}

void MapManager::LoadMap() {
  if (Map* old = current.Get()) {
    // Switched off at once, so the old map's triggers never meet the hero again.
    old->gameObject().SetActive(false);
    engine::GameObject::Destroy(&old->gameObject());
  }
  // Cleared before the lookup, so that if no template is found there is no map at all instead of
  // one already being destroyed.
  current = nullptr;
  const int level = CurrentUser::main() != nullptr ? CurrentUser::main()->level() : 1;
  // A level past the end is capped: level 12 in a catalogue of 10 builds level 10 again. An empty
  // catalogue finds no template and leaves `current` null.
  if (const LevelData* data = GetMap(std::min(level, levelCount()))) current = MapBuilder::Build(*data, nullptr);
}

const Chapter* MapManager::GetChapter(const std::vector<Chapter>& catalogue, int mapID) {
  for (const Chapter& c : catalogue) {
    for (const LevelData& m : c.maps)
      if (m.id == mapID) return &c;
  }
  return nullptr;
}

const LevelData* MapManager::GetMap(int mapID) const {
  const Chapter* chapter = GetChapter(mapID);
  if (chapter == nullptr) return nullptr;
  for (const LevelData& m : chapter->maps)
    if (m.id == mapID) return &m;
  return nullptr;
}

void MapManager::UpdateLevelStatistic() {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr) return;
  user->UpdateLevelStatistic(user->level(), [this](LevelStatistic& record) {
    record.current_checkpoint = current_checkpoint;
    record.total_checkpoint = total_checkpoint;
    // The comparison uses the values just written: ending at checkpoint 2 of 5 adds a failure,
    // ending at 5 of 5 does not.
    if (record.current_checkpoint < record.total_checkpoint) ++record.failedCount;
  });
  user->Save();
}

void MapManager::UpdateLevelStatistic(int checkpoint) {
  // Stored even without a user, because the overload that ends the attempt reads it later.
  current_checkpoint = checkpoint;
  CurrentUser* user = CurrentUser::main();
  if (user != nullptr) {
    user->UpdateLevelStatistic(user->level(), [this, checkpoint](LevelStatistic& record) {
      record.current_checkpoint = checkpoint;
      record.total_checkpoint = total_checkpoint;
    });
    user->Save();
  }
  // The scene is told after the record is updated and saved, and also when there is no profile.
  if (GameManager* level = GameManager::Existing()) {
    if (GameScene* scene = level->gameScene.Get()) scene->OnUpdateLevelProgress();
  }
  spdlog::debug("di qua checkpoint");
}

void MapManager::SkipLevel() {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr) return;
  user->UpdateLevelStatistic(user->level(), [](LevelStatistic& record) {
    // Equal numbers are what a finished attempt leaves in the record, so the map's real total is
    // not needed. The manager's own counters stay as they are.
    record.current_checkpoint = 1;
    record.total_checkpoint = 1;
    ++record.failedCount;
  });
  user->Save();
}

void MapManager::SelectLevel(int level) {
  // The profile has to change before the reload, since LoadMap takes the level from it. Without a
  // GameManager only the profile changes.
  ProfileAssistant::Ensure()->UnlockToLevel(level);
  if (GameManager* controller = GameManager::Existing()) controller->Reload();
}

}  // namespace game
