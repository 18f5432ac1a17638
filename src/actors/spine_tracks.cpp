/*
 * Puts table animations on a skeleton player's tracks. Init comes first: it connects the handlers
 * to the player's animation state and sets the flag that Play, Add and AddEmpty test before they
 * touch a track. Play and Add turn an id into a name through Entry, then hand it to the state. The
 * player is passed in on each call and not kept, so calls should name the player given to Init.
 */
#include "actors/spine_tracks.hpp"

#include <spdlog/spdlog.h>

namespace game {

bool SpineTracks::Init(engine::SkeletonPlayer* player, EventHandler onEvent, CompleteHandler onComplete) {
  // The tests run left to right, so state() is read only after Initialize has succeeded. A failure
  // returns before anything is assigned, leaving earlier connections and the flag as they were.
  if (player == nullptr || !player->Initialize(false) || player->state() == nullptr) {
    spdlog::debug("skeleton: nothing to initialise (no skeleton data)");
    return false;
  }
  // Assigning a new connection ends the old subscription first, so a second Init never
  // delivers a notice twice.
  event_ = player->state()->OnEvent(std::move(onEvent));
  complete_ = player->state()->OnComplete(std::move(onComplete));
  initialised_ = true;
  return true;
}

const std::string* SpineTracks::Entry(const std::vector<std::string>& animAssets, int id) {
  // The sign is tested before the cast, since -1 as a size_t would be a huge index. With three
  // entries, ids 0 to 2 can match and 3 gives null.
  if (id < 0 || static_cast<std::size_t>(id) >= animAssets.size() || animAssets[static_cast<std::size_t>(id)].empty())
    return nullptr;
  // Points into the caller's table, so it holds only while that table is unchanged.
  return &animAssets[static_cast<std::size_t>(id)];
}

engine::TrackEntry* SpineTracks::Play(engine::SkeletonPlayer* player, const std::vector<std::string>& animAssets,
                                      int id, int track, bool loop) const {
  if (!initialised_ || player == nullptr || player->state() == nullptr) return nullptr;
  const std::string* name = Entry(animAssets, id);
  return name != nullptr ? player->state()->SetAnimation(track, *name, loop) : nullptr;
}

engine::TrackEntry* SpineTracks::Add(engine::SkeletonPlayer* player, const std::vector<std::string>& animAssets,
                                     int id, int track, bool loop, float delay) const {
  if (!initialised_ || player == nullptr || player->state() == nullptr) return nullptr;
  const std::string* name = Entry(animAssets, id);
  return name != nullptr ? player->state()->AddAnimation(track, *name, loop, delay) : nullptr;
}

void SpineTracks::AddEmpty(engine::SkeletonPlayer* player, int track, float mixDuration, float delay) const {
  if (!initialised_ || player == nullptr || player->state() == nullptr) return;
  player->state()->AddEmptyAnimation(track, mixDuration, delay);
}

void SpineTracks::SetEmpty(engine::SkeletonPlayer* player, int track, float mix) {
  if (player != nullptr && player->state() != nullptr) player->state()->SetEmptyAnimation(track, mix);
}

void SpineTracks::SetEmptys(engine::SkeletonPlayer* player, float mix) {
  if (player != nullptr && player->state() != nullptr) player->state()->SetEmptyAnimations(mix);
}

void SpineTracks::ClearTrack(engine::SkeletonPlayer* player, int track) {
  if (player != nullptr && player->state() != nullptr) player->state()->ClearTrack(track);
}

void SpineTracks::ClearTracks(engine::SkeletonPlayer* player) {
  if (player != nullptr && player->state() != nullptr) player->state()->ClearTracks();
}

}  // namespace game
