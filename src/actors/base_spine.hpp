#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/spine_tracks.hpp"
#include "core/update_mono_beha.hpp"
#include "engine/core/ref.hpp"
#include "engine/skeleton/skeleton_animation.hpp"

namespace game {

// A body animated by a skeleton in the world (hero, enemies, bosses, hostages). It plays and
// queues animations by index into its own animation table, and hears the skeleton's events
// and completions through OnEvent and OnComplete.
class BaseSpine : public UpdateMonoBeha {
 public:
  // The skeleton this body drives; set by the scene.
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  // Animation names by index (each actor fixes what its indices mean); "" is an empty entry.
  std::vector<std::string> animAssets;
  // The skeleton data's skins, filled by InitSkeleton.
  std::vector<const engine::Skin*> skins;

  // True once InitSkeleton has run; the play and queue operations do nothing before.
  bool isInitSkeleton() const { return tracks_.initialised(); }

  // The skeleton component's own time scale (1 when there is none).
  float TimeScale() const;
  void SetTimeScale(float scale);
  // Facing left: the skeleton's horizontal scale is below 0.
  bool Flip() const;
  // Sets the horizontal scale to -1 (true) or 1.
  void SetFlip(bool flip);

  // Gets the body ready; here InitSkeleton.
  virtual void Init();
  // Every animation event the skeleton fires.
  virtual void OnEvent(engine::TrackEntry& trackEntry, const engine::Event& e);
  // Every play-through an entry on any track finishes.
  virtual void OnComplete(engine::TrackEntry& trackEntry);

  // Plays table entry `id` on `track`, replacing what plays there.
  void PlayAnim(int id, int track, bool loop);
  // The same with the new entry's cross-fade, seconds.
  void PlayAnim(int id, int track, bool loop, float mixDuration);
  // Queues table entry `id` on `track` `delay` seconds after the last entry (queue rules of
  // the animation state).
  void AddAnim(int id, int track, bool loop, float delay);
  // Queues a fade-out of `track` over `mixDuration` seconds.
  void AddEmptyAnim(int track, float mixDuration, float delay);
  // Fades `track` (or every track) out over `mix` seconds, initialised or not.
  void SetEmpty(int track, float mix);
  void SetEmptys(float mix);
  // Removes everything on `track` (or on every track) at once, initialised or not.
  void ClearTrack(int track);
  void ClearTracks();
  // Clears the whole animation state.
  void Clear();
  // The skeleton's bone of that name, or nullptr.
  engine::Bone* FindBone(std::string_view name) const;

 protected:
  // Builds the skeleton if needed, keeps its skins and routes its notices (once, however
  // often it is called).
  void InitSkeleton();

 private:
  SpineTracks tracks_;
};

}  // namespace game
