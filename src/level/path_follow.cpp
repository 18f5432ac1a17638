/*
 * Moves a point along a path as a function of elapsed time. Init sets the time and speed, then
 * each OnUpdate adds the frame time and derives distance, point and rotation from the total. The
 * position queries read that state without changing it, and without a path they return the last
 * point.
 */
#include "level/path_follow.hpp"

#include "core/game_manager.hpp"
#include "core/input_manager.hpp"
#include "engine/core/time.hpp"

namespace game {

engine::VertexPath* PathFollow::vertexPath() {
  engine::PathCreator* creator = pathSource.Get();
  return creator != nullptr ? &creator->path() : nullptr;
}

void PathFollow::Init(float runSpeed, float startTime) {
  MoveTime = startTime;
  speed = runSpeed;
  engine::VertexPath* path = vertexPath();
  if (path == nullptr) return;
  pathChanged_ = pathSource->pathUpdated.Connect([this] { OnPathChanged(); });
  // The point starts at the head of the path whatever startTime is; the first OnUpdate takes it to
  // the distance for that time.
  position = path->GetPointAtDistance(0.0f, endOfPathInstruction);
}

void PathFollow::OnUpdate() {
  engine::VertexPath* path = vertexPath();
  if (path == nullptr) return;
  const GameManager* level = GameManager::Existing();
  const InputManager* input = level != nullptr ? level->inputManager.Get() : nullptr;
  MoveTime += input != nullptr ? input->deltaTime : engine::Time::deltaTime();
  // Computed from the whole time rather than added up, so a new speed moves the point at once: 2 s
  // at speed 5 is 10 units, at 6 it is 12.
  distanceTravelled = MoveTime * speed;
  position = path->GetPointAtDistance(distanceTravelled, endOfPathInstruction);
  rotation = path->GetRotationAtDistance(distanceTravelled, endOfPathInstruction);
  // Only the runner himself ends a path: look-aheads and start queries reach past the end
  // without moving the map on. Every frame spent at the end reports it again.
  const bool atEnd = path->length() > 0.0f ? distanceTravelled >= path->length() : distanceTravelled > 0.0f;
  // A path of zero length counts as ended as soon as the distance is above zero.
  if (endOfPathInstruction == engine::EndOfPathInstruction::Stop && atEnd) eventComplete.Invoke();
}

void PathFollow::Clear() {
  MoveTime = 0.0f;
  distanceTravelled = 0.0f;
  if (engine::VertexPath* path = vertexPath()) position = path->GetPointAtDistance(0.0f, endOfPathInstruction);
}

engine::Vector3 PathFollow::NextPosition(float nextTime) {
  engine::VertexPath* path = vertexPath();
  if (path == nullptr) return position;
  return path->GetPointAtDistance(distanceTravelled + speed * nextTime, endOfPathInstruction);
}

engine::Vector3 PathFollow::startPosition() {
  engine::VertexPath* path = vertexPath();
  return path != nullptr ? path->GetPointAtDistance(MoveTime * speed, endOfPathInstruction) : position;
}

engine::Vector3 PathFollow::endPos() {
  engine::VertexPath* path = vertexPath();
  return path != nullptr ? path->GetPointAtTime(1.0f, endOfPathInstruction) : position;
}

float PathFollow::Progress() {
  engine::VertexPath* path = vertexPath();
  return path != nullptr ? path->GetClosestTimeOnPath(position) : 0.0f;
}

void PathFollow::OnPathChanged() {
  if (engine::VertexPath* path = vertexPath()) distanceTravelled = path->GetClosestDistanceAlongPath(transform().position());
}

}  // namespace game
