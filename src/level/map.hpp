#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/update_mono_beha.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "level/level_data.hpp"

namespace game {

class CheckPoint;
class PathFollow;

// One level, made from its level file: paths run in order, path nodes that give the hero his
// orders, checkpoints, ground, mirrors and the places of everything the hero meets.
class Map : public UpdateMonoBeha {
 public:
  // Level number of this map.
  std::int32_t id = 1;
  // A boss fight.
  bool isBossMap = false;
  // Hostages placed in the map.
  std::int32_t conTinNum = 0;
  bool isInit = false;
  // The paths, in running order.
  std::vector<engine::Ref<PathFollow>> pathFollows;
  // The level file this map was made from: the places of what later brings the level to life.
  std::shared_ptr<const LevelData> data;
  // Every active checkpoint below the map, in hierarchy order (filled by Init).
  std::vector<engine::Ref<CheckPoint>> checkPoints;

  // Index of the path being run.
  int currentPath() const { return currentPath_; }

  // Starts every path at `speed` from its beginning and collects the checkpoints.
  void Init(float speed);
  // Back to the first path, every follower at its start.
  void ResetMap();
  // Advances the current path.
  void OnUpdate() override;
  // Where the hero stands now.
  engine::Vector3 currentPos();
  // The first path's point at its follower's distance (its start after a reset).
  engine::Vector3 startPos();
  // The end of the first path.
  engine::Vector3 endPos();
  // 1 before Init; else the checkpoints plus 1 (1 with none).
  int totalCheckPoint() const;
  // The current path's point `nextTime` seconds ahead (a look-ahead: it completes nothing).
  engine::Vector3 NextPos(float nextTime);
  // The revive point near the saved checkpoint; moves the follower there when asked.
  engine::Vector3 GetCheckPointPos(bool changeMoveTime);
  // A path completed: the next one runs, or the level is won.
  void OnTweenPathComplete();
  // Closest time (0..1) of the current path to the follower's point.
  float Progress();
  // Start point of path `path`.
  engine::Vector3 GetStartPointOfPath(int path);
  // Plays the reached look on the saved checkpoint.
  void ShowCheckPoint();

 private:
  PathFollow* follower(int index);
  int currentPath_ = 0;
};

}  // namespace game
