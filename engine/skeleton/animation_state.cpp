#include "engine/skeleton/animation_state.hpp"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton.hpp"

namespace engine {

namespace {

// A loop far shorter than the frame would otherwise queue thousands of notices in one update.
constexpr float kMaxLoopsPerUpdate = 64.0f;

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
  TrackEntry* e = nullptr;
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
    *e = TrackEntry();
  } else {
    e = pool_.emplace_back(std::make_unique<TrackEntry>()).get();
  }
  e->animation_ = &animation;
  e->trackIndex_ = track;
  e->loop_ = loop;
  return e;
}

void AnimationState::EnsureTrack(int track) {
  if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1, nullptr);
}

void AnimationState::SetCurrent(int track, TrackEntry* entry, TrackEntry* from) {
  tracks_[static_cast<std::size_t>(track)] = entry;
  entry->mixingFrom_ = from;
  entry->mixTime_ = 0.0f;
  if (from != nullptr) from->mixingTo_ = entry;
  entry->started_ = true;
  notices_.push_back({Notice::Kind::Start, entry, nullptr});
}

void AnimationState::Dispose(TrackEntry* entry, bool reset) {
  if (reset && entry->shown_) pendingResets_.push_back(entry->animation_);
  entry->next_ = nullptr;
  entry->mixingFrom_ = nullptr;
  entry->mixingTo_ = nullptr;
  notices_.push_back({Notice::Kind::End, entry, nullptr});
  disposed_.push_back(entry);
}

void AnimationState::DisposeQueue(TrackEntry* first) {
  while (first != nullptr) {
    TrackEntry* next = first->next_;
    Dispose(first, false);
    first = next;
  }
}

void AnimationState::DisposeFades(TrackEntry* below) {
  TrackEntry* f = below->mixingFrom_;
  below->mixingFrom_ = nullptr;
  while (f != nullptr) {
    TrackEntry* deeper = f->mixingFrom_;
    Dispose(f, true);
    f = deeper;
  }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
  const Animation* a = data_->FindAnimation(animationName);
  return a == nullptr ? nullptr : SetAnimation(track, *a, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
  if (track < 0) return nullptr;
  EnsureTrack(track);
  TrackEntry* from = tracks_[static_cast<std::size_t>(track)];
  if (from != nullptr) {
    DisposeQueue(from->next_);
    from->next_ = nullptr;
    if (!from->shown_) {
      // Replaced before it was ever drawn (set twice in one frame): fading from it would show
      // a pose nobody saw, so the new entry takes over what it was fading from instead.
      TrackEntry* older = from->mixingFrom_;
      from->mixingFrom_ = nullptr;
      Dispose(from, false);
      from = older;
    } else {
      notices_.push_back({Notice::Kind::Interrupt, from, nullptr});
    }
  }
  TrackEntry* entry = NewEntry(track, animation, loop);
  SetCurrent(track, entry, from);
  Deliver();
  return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view animationName, bool loop, float delay) {
  const Animation* a = data_->FindAnimation(animationName);
  return a == nullptr ? nullptr : AddAnimation(track, *a, loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay) {
  if (track < 0) return nullptr;
  EnsureTrack(track);
  TrackEntry* last = tracks_[static_cast<std::size_t>(track)];
  while (last != nullptr && last->next_ != nullptr) last = last->next_;
  TrackEntry* entry = NewEntry(track, animation, loop);
  if (last == nullptr) {
    SetCurrent(track, entry, nullptr);
    entry->trackTime_ = -std::max(delay, 0.0f);
    Deliver();
    return entry;
  }
  if (delay <= 0.0f) {
    const float duration = last->animation_->duration;
    float end = duration;
    if (last->loop_ && duration > 0.0f && last == tracks_[static_cast<std::size_t>(track)])
      end = (std::floor(std::max(last->trackTime_, 0.0f) / duration) + 1.0f) * duration;
    delay += end;
  }
  entry->delay_ = delay;
  last->next_ = entry;
  return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntry* e = SetAnimation(track, Animation::Empty(), false);
  if (e != nullptr) e->mixDuration_ = mixDuration;
  return e;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  TrackEntry* e = AddAnimation(track, Animation::Empty(), false, delay);
  if (e != nullptr) e->mixDuration_ = mixDuration;
  return e;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
  for (std::size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i] != nullptr) SetEmptyAnimation(static_cast<int>(i), mixDuration);
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  TrackEntry* current = tracks_[static_cast<std::size_t>(track)];
  if (current == nullptr) return;
  tracks_[static_cast<std::size_t>(track)] = nullptr;
  DisposeQueue(current->next_);
  DisposeFades(current);
  Dispose(current, true);
  Deliver();
}

void AnimationState::ClearTracks() {
  // One delivery for all tracks: a listener reacting to the first End sees every track gone.
  const bool wasDelivering = delivering_;
  delivering_ = true;
  for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
  delivering_ = wasDelivering;
  Deliver();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::Update(float delta) {
  delta *= timeScale_;
  for (std::size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(static_cast<int>(i), delta);
  Deliver();
}

void AnimationState::UpdateTrack(int track, float delta) {
  TrackEntry* current = tracks_[static_cast<std::size_t>(track)];
  if (current == nullptr) return;
  // Entries fading out keep playing beneath (no notices of their own).
  for (TrackEntry* to = current; to->mixingFrom_ != nullptr; to = to->mixingFrom_) {
    to->mixingFrom_->trackTime_ += delta * to->mixingFrom_->timeScale_;
    to->mixTime_ += delta;
  }
  float remaining = delta;
  for (;;) {
    TrackEntry* c = tracks_[static_cast<std::size_t>(track)];
    TrackEntry* n = c->next_;
    const float step = remaining * c->timeScale_;
    if (n == nullptr || c->trackTime_ + step < n->delay_) {
      Advance(c, c->trackTime_ + step);
      break;
    }
    // The queued entry takes over part way through this update: the current one plays up to
    // the hand-over, then fades beneath the new one for the rest of the delta.
    const float reach = std::max(n->delay_, c->trackTime_);
    const float used = c->timeScale_ > 0.0f ? (reach - c->trackTime_) / c->timeScale_ : 0.0f;
    Advance(c, reach);
    remaining = std::max(0.0f, remaining - used);
    c->next_ = nullptr;
    notices_.push_back({Notice::Kind::Interrupt, c, nullptr});
    SetCurrent(track, n, c);
    c->trackTime_ += remaining * c->timeScale_;
    n->mixTime_ += remaining;
  }
  // A finished fade leaves nothing to blend: what only the old entries keyed returns to the
  // pose beneath at the next Apply.
  current = tracks_[static_cast<std::size_t>(track)];
  for (TrackEntry* to = current; to->mixingFrom_ != nullptr; to = to->mixingFrom_) {
    if (to->mixTime_ >= to->mixDuration_) {
      DisposeFades(to);
      break;
    }
  }
  // A track emptied by a fade-out is done once the fade is.
  if (current->IsEmptyAnimation() && current->next_ == nullptr && current->mixingFrom_ == nullptr &&
      current->trackTime_ >= 0.0f) {
    tracks_[static_cast<std::size_t>(track)] = nullptr;
    Dispose(current, false);
  }
}

void AnimationState::Advance(TrackEntry* entry, float newTime) {
  const float from = entry->trackTime_;
  entry->trackTime_ = newTime;
  if (newTime < 0.0f) return;  // still waiting to start
  const bool first = !entry->advanced_ || from < 0.0f;
  entry->advanced_ = true;
  const float start = std::max(from, 0.0f);
  const float duration = entry->animation_->duration;

  if (!entry->loop_ || duration <= 0.0f) {
    QueueEvents(entry, start, std::min(newTime, std::max(duration, 0.0f)), first);
    // A looping entry of no length finishes a play-through every update.
    const bool completes = entry->loop_ ? true : (first || start < duration) && newTime >= duration;
    if (completes) {
      ++entry->completed_;
      notices_.push_back({Notice::Kind::Complete, entry, nullptr});
    }
    return;
  }

  float loopFrom = std::floor(start / duration);
  const float loopTo = std::floor(newTime / duration);
  bool includeFrom = first;
  if (loopTo - loopFrom > kMaxLoopsPerUpdate) {
    loopFrom = loopTo - kMaxLoopsPerUpdate;
    includeFrom = true;
  }
  for (float k = loopFrom; k <= loopTo; k += 1.0f) {
    const float lo = k == loopFrom ? start - k * duration : 0.0f;
    const float hi = k == loopTo ? newTime - k * duration : duration;
    // Each new play-through begins with its key at 0.
    QueueEvents(entry, std::max(lo, 0.0f), hi, k == loopFrom ? includeFrom : true);
    if (k < loopTo) {
      ++entry->completed_;
      notices_.push_back({Notice::Kind::Complete, entry, nullptr});
    }
  }
}

void AnimationState::QueueEvents(TrackEntry* entry, float from, float to, bool includeFrom) {
  for (const Event& e : entry->animation_->events) {
    if (e.time > to) break;
    if (e.time > from || (includeFrom && e.time >= from)) notices_.push_back({Notice::Kind::Event, entry, &e});
  }
}

void AnimationState::Deliver() {
  if (delivering_) return;  // the delivery already running picks the new notices up
  delivering_ = true;
  // By index: listeners may queue more notices while this runs.
  for (std::size_t i = 0; i < notices_.size(); ++i) {
    const Notice n = notices_[i];
    switch (n.kind) {
      case Notice::Kind::Start:
        start_.Invoke(*n.entry);
        break;
      case Notice::Kind::Interrupt:
        interrupt_.Invoke(*n.entry);
        break;
      case Notice::Kind::End:
        end_.Invoke(*n.entry);
        break;
      case Notice::Kind::Complete:
        complete_.Invoke(*n.entry);
        break;
      case Notice::Kind::Event:
        event_.Invoke(*n.entry, *n.event);
        break;
    }
  }
  notices_.clear();
  // Only now may ended entries be reused: no notice left refers to them.
  free_.insert(free_.end(), disposed_.begin(), disposed_.end());
  disposed_.clear();
  delivering_ = false;
}

bool AnimationState::Apply(Skeleton& skeleton) {
  for (const Animation* a : pendingResets_) a->ResetKeyed(skeleton);
  pendingResets_.clear();

  // Every blend of a track is measured from one base, so what a fading track keys starts
  // from the setup pose (or what lower tracks put there this frame), never from last frame.
  for (TrackEntry* current : tracks_) {
    if (current == nullptr || current->mixingFrom_ == nullptr) continue;
    for (TrackEntry* e = current; e != nullptr; e = e->mixingFrom_) {
      e->animation_->ResetBones(skeleton);
      // Past half the fade the old entry's attachments give way.
      if (e != current && e->mixingTo_->MixWeight() >= 0.5f) e->animation_->ResetAttachments(skeleton);
    }
  }

  bool applied = false;
  for (TrackEntry* current : tracks_) {
    if (current == nullptr || current->trackTime_ < 0.0f) continue;
    chain_.clear();
    float remaining = 1.0f;
    for (TrackEntry* e = current; e != nullptr; e = e->mixingFrom_) {
      const float w = e->MixWeight();
      chain_.push_back({e, remaining * w});
      remaining *= 1.0f - w;
    }
    if (chain_.size() > 1) {
      base_.clear();
      for (const Bone& b : skeleton.bones()) base_.push_back(b.pose);
    }
    // Oldest first, so the newest entry's attachments win.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
      TrackEntry* e = it->entry;
      e->animation_->ApplyBones(skeleton, e->AnimationTime(), it->weight, base_);
      if (e == current || e->mixingTo_->MixWeight() < 0.5f) e->animation_->ApplyAttachments(skeleton, e->AnimationTime());
      e->shown_ = true;
    }
    applied = true;
  }
  return applied;
}

}  // namespace engine
