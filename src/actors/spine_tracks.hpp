#pragma once

#include <string>
#include <vector>

#include "engine/core/connection.hpp"
#include "engine/skeleton/skeleton_player.hpp"

namespace game {

// What the world and the canvas variants of an animated body share: playing entries of an
// animation table on a skeleton component's tracks, and routing its event and completion
// notices to the owner. Owned by the body; the skeleton component may be absent.
class SpineTracks {
 public:
  using EventHandler = std::function<void(engine::TrackEntry&, const engine::Event&)>;
  using CompleteHandler = std::function<void(engine::TrackEntry&)>;

  // Builds the skeleton of `player` if it has none (an existing one is kept) and routes its
  // notices to the handlers, replacing any earlier routing. False when there is no skeleton.
  bool Init(engine::SkeletonPlayer* player, EventHandler onEvent, CompleteHandler onComplete);

  // Table entry `id` of `animAssets` on `track`; nothing when not initialised, `id` is outside
  // the table or its entry is empty. The entry made, or nullptr.
  engine::TrackEntry* Play(engine::SkeletonPlayer* player, const std::vector<std::string>& animAssets, int id,
                           int track, bool loop) const;
  engine::TrackEntry* Add(engine::SkeletonPlayer* player, const std::vector<std::string>& animAssets, int id,
                          int track, bool loop, float delay) const;
  // Queues a fade-out of `track`; nothing when not initialised.
  void AddEmpty(engine::SkeletonPlayer* player, int track, float mixDuration, float delay) const;
  // These act whether initialised or not (nothing without an animation state).
  static void SetEmpty(engine::SkeletonPlayer* player, int track, float mix);
  static void SetEmptys(engine::SkeletonPlayer* player, float mix);
  static void ClearTrack(engine::SkeletonPlayer* player, int track);
  static void ClearTracks(engine::SkeletonPlayer* player);

  bool initialised() const { return initialised_; }

 private:
  static const std::string* Entry(const std::vector<std::string>& animAssets, int id);

  bool initialised_ = false;
  engine::Connection event_;
  engine::Connection complete_;
};

}  // namespace game
