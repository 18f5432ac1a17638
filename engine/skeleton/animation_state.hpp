#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/connection.hpp"
#include "engine/skeleton/bone_pose.hpp"
#include "engine/skeleton/event.hpp"
#include "engine/core/listener_list.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/track_entry.hpp"

namespace engine {

class Skeleton;

// Plays animations of one SkeletonData on numbered tracks. Each track has a current entry,
// entries queued after it and, while a cross-fade runs, the entries it fades from. Tracks
// apply in index order, each on top of the ones below: track 0 from the setup pose, higher
// tracks from the pose beneath for what they key.
//
// Queue timing: AddAnimation with delay > 0 starts the entry `delay` seconds after the entry
// before it started; with delay <= 0 it starts `-delay` seconds before the end of that entry's
// play-through (for a loop already playing, the play-through in progress). Delays are counted
// in the previous entry's own time.
//
// Notices: Start (an entry becomes current), Interrupt (another entry takes over while it
// still shows), End (it leaves the state for good), Complete (a play-through finished, every
// loop included) and Event (a key of its event timeline was crossed; once per crossing, keys
// at time 0 included, on every loop). Only current entries give Event and Complete. Notices
// are queued while the state changes and delivered after Update or the call that caused them,
// never from inside another delivery, so a listener may set animations on the same track.
class AnimationState {
 public:
  using EntryListener = ListenerList<TrackEntry&>::Listener;
  using EventListener = ListenerList<TrackEntry&, const Event&>::Listener;

  // Plays animations of `data` (not null).
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;
  ~AnimationState();

  const SkeletonData& data() const { return *data_; }
  // Multiplies every Update's delta (0 freezes the state).
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }

  // Replaces what plays on `track` (queued entries dropped); the new entry fades in from the old
  // one over its mixDuration. Nullptr for an unknown name or a negative track.
  TrackEntry* SetAnimation(int track, std::string_view animationName, bool loop);
  TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
  // Queues after the last entry of `track` (see the class comment for `delay`); on an empty
  // track it starts after `delay` seconds (at once when delay <= 0). Nullptr as SetAnimation.
  TrackEntry* AddAnimation(int track, std::string_view animationName, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay);
  // Fades `track` out over `mixDuration` seconds; the track is empty once the fade is done.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  // Queues such a fade-out after the last entry of `track`.
  TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
  // SetEmptyAnimation on every track that plays something.
  void SetEmptyAnimations(float mixDuration);
  // Removes everything on `track` at once; what it keyed returns to the setup pose (or to the
  // pose of the tracks beneath) at the next Apply.
  void ClearTrack(int track);
  // ClearTrack on every track.
  void ClearTracks();
  // The current entry of `track`, or nullptr.
  TrackEntry* GetCurrent(int track) const;
  // One more than the highest track index used so far.
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by `delta` seconds (times timeScale), starts queued entries, ends
  // finished fades, then delivers the notices.
  void Update(float delta);
  // Writes the tracks' pose into the skeleton's local poses (world transforms are left to the
  // caller). False when no track plays anything.
  bool Apply(Skeleton& skeleton);

  // Listeners of each notice, kept while the returned connection lives.
  [[nodiscard]] Connection OnStart(EntryListener listener) { return start_.Connect(std::move(listener)); }
  [[nodiscard]] Connection OnInterrupt(EntryListener listener) { return interrupt_.Connect(std::move(listener)); }
  [[nodiscard]] Connection OnEnd(EntryListener listener) { return end_.Connect(std::move(listener)); }
  [[nodiscard]] Connection OnComplete(EntryListener listener) { return complete_.Connect(std::move(listener)); }
  [[nodiscard]] Connection OnEvent(EventListener listener) { return event_.Connect(std::move(listener)); }

 private:
  struct Notice {
    enum class Kind { Start, Interrupt, End, Complete, Event } kind;
    TrackEntry* entry;
    const Event* event;
  };
  struct Weighted {
    TrackEntry* entry;
    float weight;
  };

  TrackEntry* NewEntry(int track, const Animation& animation, bool loop);
  void SetCurrent(int track, TrackEntry* entry, TrackEntry* from);
  void EnsureTrack(int track);
  // Queues End for `entry` and hands it back to the pool after delivery; `reset` also puts
  // what it keyed back to the setup pose at the next Apply.
  void Dispose(TrackEntry* entry, bool reset);
  void DisposeQueue(TrackEntry* first);
  void DisposeFades(TrackEntry* below);
  void UpdateTrack(int track, float delta);
  // Moves `entry` to `newTime`, queueing the events and completions crossed on the way.
  void Advance(TrackEntry* entry, float newTime);
  void QueueEvents(TrackEntry* entry, float from, float to, bool includeFrom);
  void Deliver();

  std::shared_ptr<const SkeletonData> data_;
  float timeScale_ = 1.0f;
  std::vector<TrackEntry*> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> pool_;
  std::vector<TrackEntry*> free_;
  std::vector<TrackEntry*> disposed_;
  std::vector<const Animation*> pendingResets_;
  std::vector<Notice> notices_;
  bool delivering_ = false;
  std::vector<Weighted> chain_;
  std::vector<BonePose> base_;
  ListenerList<TrackEntry&> start_;
  ListenerList<TrackEntry&> interrupt_;
  ListenerList<TrackEntry&> end_;
  ListenerList<TrackEntry&> complete_;
  ListenerList<TrackEntry&, const Event&> event_;
};

}  // namespace engine
