#pragma once

#include <string>
#include <vector>

#include "actors/spine_tracks.hpp"
#include "core/update_mono_beha.hpp"
#include "engine/core/ref.hpp"
#include "engine/skeleton/skeleton_graphic.hpp"

namespace game {

// The canvas twin of BaseSpine: a skeleton drawn inside the UI (the end-of-level screens'
// chests), played and queued by index into its animation table.
class BaseSpineGraphic : public UpdateMonoBeha {
 public:
  // The skeleton drawn in the canvas; set by the screen.
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  // Animation names by index; "" is an empty entry.
  std::vector<std::string> animAssets;

  // True once InitSkeleton has run; the play and queue operations do nothing before.
  bool isInitSkeleton() const { return tracks_.initialised(); }

  // Gets the skeleton ready; here InitSkeleton.
  virtual void Init();
  // Every animation event the skeleton fires.
  virtual void OnEvent(engine::TrackEntry& trackEntry, const engine::Event& e);
  // Every play-through an entry on any track finishes.
  virtual void OnComplete(engine::TrackEntry& trackEntry);

  // The same play and queue operations as BaseSpine.
  void PlayAnim(int id, int track, bool loop);
  void PlayAnim(int id, int track, bool loop, float mixDuration);
  void AddAnim(int id, int track, bool loop, float delay);
  void AddEmptyAnim(int track, float mixDuration, float delay);
  void SetEmpty(int track, float mix);
  void SetEmptys(float mix);
  void ClearTrack(int track);
  void ClearTracks();

 protected:
  // Builds the skeleton if needed and routes its notices (once, however often it is called).
  void InitSkeleton();

 private:
  SpineTracks tracks_;
};

}  // namespace game
