#pragma once

#include "core/action_event.hpp"
#include "core/update_mono_beha.hpp"
#include "engine/core/connection.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/path/end_of_path_instruction.hpp"
#include "engine/path/path_creator.hpp"

namespace game {

// Runs along one path of a map at constant speed in game time; the hero stands at its point.
class PathFollow : public UpdateMonoBeha {
 public:
  // The path this follower runs; set in the template.
  engine::Ref<engine::PathCreator> pathSource;
  engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Stop;
  // Raised on every update that finds the follower at or past the end of the path (Stop only).
  ActionEvent eventComplete;
  // The follower's point and the path's direction there (degrees).
  engine::Vector3 position;
  float rotation = 0.0f;
  // Game time run on this path, seconds.
  float MoveTime = 0.0f;
  // World units per second.
  float speed = 5.0f;
  float distanceTravelled = 0.0f;

  // Starts at `startTime` seconds along at `speed`.
  void Init(float speed, float startTime);
  // Advances by the input manager's frame time, takes the point there, and raises eventComplete
  // once at or past the end.
  void OnUpdate() override;
  // Back to the start of the path.
  void Clear();
  // The point `nextTime` seconds ahead; never completes the path.
  engine::Vector3 NextPosition(float nextTime);
  // The point at distance MoveTime x speed.
  engine::Vector3 startPosition();
  // The point at the end of the path.
  engine::Vector3 endPos();
  // The closest time (0..1) of the path to the follower's point.
  float Progress();
  // The path was edited: take up at the closest distance to this object's own position.
  void OnPathChanged();

 private:
  engine::VertexPath* vertexPath();
  engine::Connection pathChanged_;
};

}  // namespace game
