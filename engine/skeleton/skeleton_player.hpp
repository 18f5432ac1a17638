#pragma once

#include <functional>
#include <memory>

#include "engine/core/connection.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/core/listener_list.hpp"
#include "engine/skeleton/skeleton.hpp"

namespace engine {

// What every skeleton component shares (in the world: SkeletonAnimation, in a canvas:
// SkeletonGraphic): the shared data, its own Skeleton and AnimationState, and playing them
// frame by frame with game or real time times its own time scale.
class SkeletonPlayer {
 public:
  SkeletonPlayer(const SkeletonPlayer&) = delete;
  SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

  // The data to play; builds a new skeleton and state now (listeners of the old state are
  // left behind with it). Null clears both.
  void SetData(std::shared_ptr<const SkeletonData> data);
  // Builds the skeleton and state from the data when there are none yet, or always when
  // `overwrite`; false when there is no data.
  bool Initialize(bool overwrite = false);
  // True once a skeleton exists.
  bool valid() const { return skeleton_ != nullptr; }
  // The skeleton and its state; nullptr until there is data.
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }

  // Multiplies the frame time the animation advances by (1 normal speed, 0 frozen).
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  // Plays with real time instead of game time (screens that keep moving in slow motion or pause).
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool value) { unscaledTime_ = value; }

  // Called after the animation wrote the local pose and before world transforms are computed:
  // the place to override bones each frame (aim, ragdoll). Kept while the connection lives.
  [[nodiscard]] Connection OnUpdateLocal(std::function<void(Skeleton&)> listener) {
    return updateLocal_.Connect(std::move(listener));
  }

  // Advances the state by `delta` seconds, applies it and refreshes world transforms.
  void Advance(float delta);
  // Applies the state as it is (no time passes) and refreshes world transforms: shows a
  // changed skin or attachment in the same frame.
  void ApplyNow();

 protected:
  explicit SkeletonPlayer(bool unscaledTime) : unscaledTime_(unscaledTime) {}
  ~SkeletonPlayer() = default;
  // One frame of the engine's clock (game or real time, times timeScale).
  void PlayFrame();

 private:
  void ApplyAndPose();

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  float timeScale_ = 1.0f;
  bool unscaledTime_;
  ListenerList<Skeleton&> updateLocal_;
};

}  // namespace engine
