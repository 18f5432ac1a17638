/*
 * Drives a world skeleton by passing table indices to a SpineTracks member, which does the playing
 * and queueing. Init leads to InitSkeleton, which must have succeeded before play and queue calls
 * take effect; the empty and clear calls go to static functions and don't depend on it. Skeleton
 * events and completions come back through the virtual OnEvent and OnComplete, which do nothing
 * here. A missing skeleton component is tolerated by the time scale, flip and bone lookups.
 */
#include "actors/base_spine.hpp"

namespace game {

float BaseSpine::TimeScale() const {
  const engine::SkeletonAnimation* s = skeletonAnimation.Get();
  return s != nullptr ? s->timeScale() : 1.0f;
}

void BaseSpine::SetTimeScale(float scale) {
  if (engine::SkeletonAnimation* s = skeletonAnimation.Get()) s->SetTimeScale(scale);
}

bool BaseSpine::Flip() const {
  const engine::SkeletonAnimation* s = skeletonAnimation.Get();
  return s != nullptr && s->skeleton() != nullptr && s->skeleton()->scaleX() < 0.0f;
}

void BaseSpine::SetFlip(bool flip) {
  engine::SkeletonAnimation* s = skeletonAnimation.Get();
  if (s == nullptr || s->skeleton() == nullptr) return;
  // The old horizontal magnitude is dropped: a scaleX of 0.5 becomes 1 or -1, while scaleY is
  // kept.
  s->skeleton()->SetScale(flip ? -1.0f : 1.0f, s->skeleton()->scaleY());
}

void BaseSpine::Init() { InitSkeleton(); }

void BaseSpine::OnEvent(engine::TrackEntry&, const engine::Event&) {}

void BaseSpine::OnComplete(engine::TrackEntry&) {}

void BaseSpine::InitSkeleton() {
  engine::SkeletonAnimation* s = skeletonAnimation.Get();
  // The handlers call through the virtual slots so every subclass hears its own notices.
  if (!tracks_.Init(
          s, [this](engine::TrackEntry& entry, const engine::Event& e) { OnEvent(entry, e); },
          [this](engine::TrackEntry& entry) { OnComplete(entry); }))
    return;
  // Reached only when Init reports success. The list holds pointers into the skeleton data, so
  // it's valid only while that data lives.
  skins.clear();
  for (const engine::Skin& skin : s->data()->skins) skins.push_back(&skin);
}

void BaseSpine::PlayAnim(int id, int track, bool loop) { tracks_.Play(skeletonAnimation.Get(), animAssets, id, track, loop); }

void BaseSpine::PlayAnim(int id, int track, bool loop, float mixDuration) {
  // Null means there's no new entry whose mix could be set.
  if (engine::TrackEntry* entry = tracks_.Play(skeletonAnimation.Get(), animAssets, id, track, loop))
    entry->SetMixDuration(mixDuration);
}

void BaseSpine::AddAnim(int id, int track, bool loop, float delay) {
  tracks_.Add(skeletonAnimation.Get(), animAssets, id, track, loop, delay);
}

void BaseSpine::AddEmptyAnim(int track, float mixDuration, float delay) {
  tracks_.AddEmpty(skeletonAnimation.Get(), track, mixDuration, delay);
}

void BaseSpine::SetEmpty(int track, float mix) { SpineTracks::SetEmpty(skeletonAnimation.Get(), track, mix); }

void BaseSpine::SetEmptys(float mix) { SpineTracks::SetEmptys(skeletonAnimation.Get(), mix); }

void BaseSpine::ClearTrack(int track) { SpineTracks::ClearTrack(skeletonAnimation.Get(), track); }

void BaseSpine::ClearTracks() { SpineTracks::ClearTracks(skeletonAnimation.Get()); }

void BaseSpine::Clear() { SpineTracks::ClearTracks(skeletonAnimation.Get()); }

engine::Bone* BaseSpine::FindBone(std::string_view name) const {
  const engine::SkeletonAnimation* s = skeletonAnimation.Get();
  return s != nullptr && s->skeleton() != nullptr ? s->skeleton()->FindBone(name) : nullptr;
}

}  // namespace game
