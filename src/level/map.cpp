/*
 * Moves the hero along a level's paths one after another and answers questions about where he is.
 * Init rewinds every follower, listens for its completion and collects the checkpoints; until then
 * OnUpdate does nothing. Each update drives just the follower at currentPath_, and a completion
 * either steps that index on or wins the level. Position queries go through a follower and fall
 * back to the map's own transform when there is none.
 */
#include "level/map.hpp"

#include "core/game_manager.hpp"
#include "level/check_point.hpp"
#include "level/map_manager.hpp"
#include "level/path_follow.hpp"
#include "profile/current_user.hpp"

namespace game {

// Gives null for an index out of range as well as for a reference whose object is gone, so callers
// test one result for both.
PathFollow* Map::follower(int index) {
  if (index < 0 || index >= static_cast<int>(pathFollows.size())) return nullptr;
  return pathFollows[static_cast<std::size_t>(index)].Get();
}

void Map::Init(float speed) {
  ResetMap();
  for (const auto& ref : pathFollows) {
    if (PathFollow* path = ref.Get()) {
      path->eventComplete.AddListener([this] { OnTweenPathComplete(); });
      path->Init(speed, 0.0f);
    }
  }
  // Cleared first so that a repeated Init does not list a checkpoint twice. Inactive ones are left
  // out and so do not count in totalCheckPoint.
  checkPoints.clear();
  for (CheckPoint* point : gameObject().GetComponentsInChildren<CheckPoint>()) {
    if (point->gameObject().activeInHierarchy()) checkPoints.emplace_back(point);
  }
  isInit = true;
}

void Map::ResetMap() {
  currentPath_ = 0;
  for (const auto& ref : pathFollows) {
    if (PathFollow* path = ref.Get()) path->Clear();
  }
}

void Map::OnUpdate() {
  if (!isInit) return;
  if (PathFollow* path = follower(currentPath_)) path->OnUpdate();
}

engine::Vector3 Map::currentPos() {
  PathFollow* path = follower(currentPath_);
  return path != nullptr ? path->position : transform().position();
}

engine::Vector3 Map::startPos() {
  PathFollow* path = follower(0);
  return path != nullptr ? path->startPosition() : transform().position();
}

engine::Vector3 Map::endPos() {
  PathFollow* path = follower(0);
  return path != nullptr ? path->endPos() : transform().position();
}

int Map::totalCheckPoint() const {
  if (!isInit) return 1;
  return checkPoints.empty() ? 1 : static_cast<int>(checkPoints.size()) + 1;
}

engine::Vector3 Map::NextPos(float nextTime) {
  PathFollow* path = follower(currentPath_);
  return path != nullptr ? path->NextPosition(nextTime) : currentPos();
}

// The first checkpoint with the saved id wins. Without a match, a follower or a path source it
// returns startPos and leaves the follower where it was, even when changeMoveTime is set.
engine::Vector3 Map::GetCheckPointPos(bool changeMoveTime) {
  const int saved = CurrentUser::main() != nullptr ? CurrentUser::main()->GetCheckPoint() : 0;
  CheckPoint* found = nullptr;
  for (const auto& ref : checkPoints) {
    if (CheckPoint* point = ref.Get(); point != nullptr && point->id == saved) {
      found = point;
      break;
    }
  }
  PathFollow* path = follower(currentPath_);
  if (found == nullptr || path == nullptr || !path->pathSource) return startPos();
  const engine::Vector3 revive = found->revisePosition();
  engine::VertexPath& vertices = path->pathSource->path();
  const engine::Vector3 p = vertices.GetClosestPointOnPath(revive);
  if (changeMoveTime) {
    const MapManager* maps = GameManager::Maps();
    const float speed = maps != nullptr && maps->speed > 0.0f ? maps->speed : path->speed;
    // Distance along the path becomes running time: 30 units at speed 6 give 5 seconds.
    path->MoveTime = vertices.GetClosestDistanceAlongPath(revive) / speed;
    path->position = p;
  }
  return p;
}

void Map::OnTweenPathComplete() {
  // With three paths, indices 0 and 1 step on and 2 wins. The size is cast before subtracting, so
  // an empty list gives -1 instead of wrapping.
  if (currentPath_ < static_cast<int>(pathFollows.size()) - 1) {
    ++currentPath_;
    return;
  }
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  if (level->State() != GameManager::GameState::Win) level->ChangeState(GameManager::GameState::Win);
}

float Map::Progress() {
  PathFollow* path = follower(currentPath_);
  return path != nullptr ? path->Progress() : 0.0f;
}

engine::Vector3 Map::GetStartPointOfPath(int index) {
  PathFollow* path = follower(index);
  return path != nullptr ? path->startPosition() : transform().position();
}

void Map::ShowCheckPoint() {
  const int saved = CurrentUser::main() != nullptr ? CurrentUser::main()->GetCheckPoint() : 0;
  for (const auto& ref : checkPoints) {
    if (CheckPoint* point = ref.Get(); point != nullptr && point->id == saved) point->Show();
  }
}

}  // namespace game
