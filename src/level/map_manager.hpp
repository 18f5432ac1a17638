#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/update_mono_beha.hpp"
#include "engine/core/ref.hpp"
#include "level/chapter.hpp"

namespace game {

class Map;

// The catalogue of levels, grouped in chapters, and the map being played. It writes the
// level's record into the profile at checkpoints, at a loss, at a win and at a skip.
class MapManager : public UpdateMonoBeha {
 public:
  // The catalogue file, relative to the content folder.
  static constexpr const char* kChaptersFile = "levels/chapters.json";

  bool isInit = false;
  // The hero's running speed along the paths, world units per second of game time.
  static constexpr float kRunSpeed = 3.2f;
  float speed = kRunSpeed;
  // The catalogue, in order (the ContentRegistry's unless the scene set its own).
  std::vector<Chapter> chapters;
  // The map being played, or none.
  engine::Ref<Map> current;
  // The last checkpoint reached in this attempt (0 at level start).
  std::int32_t current_checkpoint = 0;
  // The map's checkpoint total.
  std::int32_t total_checkpoint = 1;

  // Reads the catalogue and every level file it names: the chapters, with each fault as
  // "file: field: what is wrong" in `faults` (an entry at fault is left out).
  static std::vector<Chapter> LoadChapters(std::vector<std::string>& faults);

  // Number of levels: the maps of every chapter.
  int levelCount() const;
  // Loads and sets up the map of the profile's level.
  virtual void Init();
  // Advances the map unless paused.
  void OnUpdate() override;
  // Stops or resumes the map.
  void Pause(bool pause) { _pause = pause; }
  bool paused() const { return _pause; }
  // Replaces the current map by a new copy of the profile's level (the last one beyond the end).
  void LoadMap();
  // The first chapter holding map `mapID`, or null.
  const Chapter* GetChapter(int mapID) const { return GetChapter(chapters, mapID); }
  // The first chapter of `catalogue` holding map `mapID`, or null.
  static const Chapter* GetChapter(const std::vector<Chapter>& catalogue, int mapID);
  // The template of map `mapID`, or null.
  const LevelData* GetMap(int mapID) const;
  // The attempt ends: writes the reached checkpoint, counting a failure short of the end.
  void UpdateLevelStatistic();
  // A checkpoint is reached: records it and saves.
  void UpdateLevelStatistic(int checkpoint);
  // Marks the level complete after a paid skip (one more failure counted).
  void SkipLevel();
  // Makes `level` the current level and reloads the main scene.
  void SelectLevel(int level);

  // The map being played; null before Init.
  Map* currentMap() const { return current.Get(); }

  void Awake() override;

 private:
  bool _pause = false;
};

}  // namespace game
