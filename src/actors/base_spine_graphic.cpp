/*
 * Plays and queues animations on a canvas skeleton by handing table indices to a SpineTracks
 * member together with the graphic. InitSkeleton registers the callbacks and has to run before the
 * play and queue calls do anything; the empty and clear calls use static functions that need no
 * such setup.
 */
#include "actors/base_spine_graphic.hpp"

namespace game {

void BaseSpineGraphic::Init() { InitSkeleton(); }

void BaseSpineGraphic::OnEvent(engine::TrackEntry&, const engine::Event&) {}

void BaseSpineGraphic::OnComplete(engine::TrackEntry&) {}

void BaseSpineGraphic::InitSkeleton() {
  // The lambdas call the virtual handlers at notice time, so a subclass override is the one that
  // runs. They capture this object, which must outlive the registration.
  tracks_.Init(
      skeletonGraphic.Get(), [this](engine::TrackEntry& entry, const engine::Event& e) { OnEvent(entry, e); },
      [this](engine::TrackEntry& entry) { OnComplete(entry); });
}

void BaseSpineGraphic::PlayAnim(int id, int track, bool loop) {
  tracks_.Play(skeletonGraphic.Get(), animAssets, id, track, loop);
}

void BaseSpineGraphic::PlayAnim(int id, int track, bool loop, float mixDuration) {
  if (engine::TrackEntry* entry = tracks_.Play(skeletonGraphic.Get(), animAssets, id, track, loop))
    entry->SetMixDuration(mixDuration);
}

void BaseSpineGraphic::AddAnim(int id, int track, bool loop, float delay) {
  tracks_.Add(skeletonGraphic.Get(), animAssets, id, track, loop, delay);
}

void BaseSpineGraphic::AddEmptyAnim(int track, float mixDuration, float delay) {
  tracks_.AddEmpty(skeletonGraphic.Get(), track, mixDuration, delay);
}

void BaseSpineGraphic::SetEmpty(int track, float mix) { SpineTracks::SetEmpty(skeletonGraphic.Get(), track, mix); }

void BaseSpineGraphic::SetEmptys(float mix) { SpineTracks::SetEmptys(skeletonGraphic.Get(), mix); }

void BaseSpineGraphic::ClearTrack(int track) { SpineTracks::ClearTrack(skeletonGraphic.Get(), track); }

void BaseSpineGraphic::ClearTracks() { SpineTracks::ClearTracks(skeletonGraphic.Get()); }

}  // namespace game
