#include "engine/tween/tween_manager.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include <spdlog/spdlog.h>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/text_reveal.hpp"

namespace engine {

namespace {

TweenManager* gManager = nullptr;
// Handles carry the serial of the manager that made them, so a handle kept from an earlier engine
// never names a tween of a later one that happens to reuse the slot.
std::uint32_t gLastSerial = 0;

// Exact at both ends (a*0 + b*1 is b), unlike a + (b - a) * t.
float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
Vector3 Mix(Vector3 a, Vector3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
Vector3 Round(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Back to a fresh record; strings and vectors keep their storage for the next tween.
void Recycle(TweenRecord& r) {
  r.state = TweenRecord::State::Free;
  r.kind = TweenRecord::Kind::Empty;
  r.duration = 0.0f;
  r.delay = 0.0f;
  r.loops = 1;
  r.loopType = LoopType::Restart;
  r.ease = Ease::OutQuad;
  r.realTime = false;
  r.paused = false;
  r.started = false;
  r.snapping = false;
  r.clock = 0.0;
  r.target = {};
  r.link = {};
  r.parent = TweenRecord::kNoParent;
  r.getFloat = nullptr;
  r.setFloat = nullptr;
  r.getVector = nullptr;
  r.setVector = nullptr;
  r.textFrom.clear();
  r.textTo.clear();
  r.textScratch.clear();
  r.getText = nullptr;
  r.setText = nullptr;
  r.pathPoints.clear();
  r.pathResolution = 10;
  r.setHeading = nullptr;
  r.entries.clear();
  r.lastStart = 0.0;
  r.onComplete = nullptr;
  r.onUpdate = nullptr;
}

// Linear progress of the current loop, turned round on the backward loops of a yoyo.
float LoopProgress(const TweenRecord& r, bool finished) {
  std::int64_t loop = 0;
  double within = 1.0;
  if (finished || r.duration <= 0.0f) {
    loop = std::max(r.loops, 1) - 1;
  } else {
    const double local = r.clock - static_cast<double>(r.delay);
    const double duration = static_cast<double>(r.duration);
    loop = static_cast<std::int64_t>(std::floor(local / duration));
    within = (local - static_cast<double>(loop) * duration) / duration;
  }
  const bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
  return static_cast<float>(backwards ? 1.0 - within : within);
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : serial_(++gLastSerial) {
  assert(gManager == nullptr && "one TweenManager per engine");
  gManager = this;
  step_ = engine.AddStep(Engine::Step::Late, [this] { Update(); });
}

TweenManager::~TweenManager() {
  if (gManager == this) gManager = nullptr;
}

TweenManager& TweenManager::Current() {
  if (gManager == nullptr) {
    Engine& engine = Engine::Current();
    engine.Keep(std::make_unique<TweenManager>(engine));
  }
  return *gManager;
}

TweenManager* TweenManager::Existing() { return gManager; }

Tween TweenManager::Create(TweenRecord::Kind kind, float duration, const Object* target) {
  std::uint32_t index = 0;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  TweenRecord& r = records_[index];
  r.state = TweenRecord::State::Alive;
  r.kind = kind;
  r.duration = std::max(0.0f, duration);
  if (target != nullptr) r.target = target->id();
  active_.push_back(index);
  return Tween(index, r.generation, serial_);
}

TweenRecord* TweenManager::Find(const Tween& tween) {
  return const_cast<TweenRecord*>(static_cast<const TweenManager*>(this)->Find(tween));
}

const TweenRecord* TweenManager::Find(const Tween& tween) const {
  if (tween.manager_ != serial_ || !Alive(tween.index_, tween.generation_)) return nullptr;
  return &records_[tween.index_];
}

bool TweenManager::Alive(std::uint32_t index, std::uint32_t generation) const {
  return index < records_.size() && records_[index].generation == generation &&
         records_[index].state == TweenRecord::State::Alive;
}

bool TweenManager::TargetGone(const TweenRecord& r) const {
  return (r.target.generation != 0 && !Object::IsAlive(r.target)) ||
         (r.link.generation != 0 && !Object::IsAlive(r.link));
}

bool TweenManager::Place(const Tween& sequence, const Tween& child, double at) {
  TweenRecord* s = Find(sequence);
  TweenRecord* c = Find(child);
  if (s == nullptr || c == nullptr || s == c || s->kind != TweenRecord::Kind::Sequence || s->started ||
      c->parent != TweenRecord::kNoParent) {
    return false;
  }
  for (std::int32_t up = s->parent; up != TweenRecord::kNoParent; up = records_[up].parent)
    if (static_cast<std::uint32_t>(up) == child.index_) return false;
  // A sequence has a fixed length, so an endless child plays one loop in it.
  if (c->loops < 0) c->loops = 1;
  c->parent = static_cast<std::int32_t>(sequence.index_);
  at = std::max(0.0, at);
  const auto place = std::upper_bound(s->entries.begin(), s->entries.end(), at,
                                      [](double t, const TweenRecord::Entry& e) { return t < e.at; });
  s->entries.insert(place, TweenRecord::Entry{at, child.index_, child.generation_});
  s->duration = std::max(s->duration, static_cast<float>(at + c->Length()));
  s->lastStart = at;
  return true;
}

void TweenManager::Extend(const Tween& sequence, double seconds) {
  TweenRecord* s = Find(sequence);
  if (s == nullptr || s->kind != TweenRecord::Kind::Sequence || s->started) return;
  s->duration = std::max(0.0f, s->duration + static_cast<float>(seconds));
}

void TweenManager::Kill(const Tween& tween, bool complete) {
  if (Find(tween) == nullptr) return;
  if (complete) {
    CompleteIndex(tween.index_);
  } else {
    Release(tween.index_);
  }
}

void TweenManager::Complete(const Tween& tween) {
  if (Find(tween) != nullptr) CompleteIndex(tween.index_);
}

void TweenManager::CompleteIndex(std::uint32_t index) {
  TweenRecord& r = records_[index];
  if (TargetGone(r)) {
    Release(index);
    return;
  }
  if (r.loops < 0) r.loops = 1;
  Goto(index, r.Length());
}

int TweenManager::KillTarget(const Object& target, bool complete) {
  const ObjectId id = target.id();
  int count = 0;
  // Completing runs callbacks that may add tweens; those are not this call's business.
  const std::size_t known = active_.size();
  for (std::size_t i = 0; i < known; ++i) {
    const std::uint32_t index = active_[i];
    const TweenRecord& r = records_[index];
    if (r.state != TweenRecord::State::Alive || (r.target != id && r.link != id)) continue;
    ++count;
    if (complete) {
      CompleteIndex(index);
    } else {
      Release(index);
    }
  }
  return count;
}

int TweenManager::KillAll() {
  int count = 0;
  for (const std::uint32_t index : active_) {
    if (records_[index].state != TweenRecord::State::Alive) continue;
    ++count;
    Release(index);
  }
  return count;
}

void TweenManager::Update() {
  const double gameStep = Time::deltaTime();
  const double realStep = Time::unscaledDeltaTime();
  // Tweens made by callbacks during this pass start moving next frame.
  const std::size_t known = active_.size();
  for (std::size_t i = 0; i < known; ++i) {
    const std::uint32_t index = active_[i];
    TweenRecord& r = records_[index];
    if (r.state != TweenRecord::State::Alive || r.parent != TweenRecord::kNoParent || r.paused) continue;
    if (TargetGone(r)) {
      Release(index);
      continue;
    }
    Goto(index, r.clock + (r.realTime ? realStep : gameStep));
  }
  Compact();
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [this](std::uint32_t i) {
    return records_[i].state == TweenRecord::State::Alive;
  }));
}

void TweenManager::Goto(std::uint32_t index, double clock) {
  TweenRecord& r = records_[index];
  const std::uint32_t generation = r.generation;
  const double length = r.Length();
  r.clock = std::min(clock, length);
  const bool finished = r.clock >= length;
  if (r.clock < static_cast<double>(r.delay) && !finished) return;
  if (!r.started) {
    r.started = true;
    ReadStartValues(r);
  }
  if (r.kind == TweenRecord::Kind::Sequence) {
    DriveChildren(index, r.clock - static_cast<double>(r.delay));
    if (!Alive(index, generation)) return;
  } else if (r.kind != TweenRecord::Kind::Empty) {
    Write(r, EaseValue(r.ease, LoopProgress(r, finished)));
  }
  if (r.onUpdate) {
    r.onUpdate();
    if (!Alive(index, generation)) return;
  }
  if (finished) Finish(index);
}

void TweenManager::ReadStartValues(TweenRecord& r) {
  switch (r.kind) {
    case TweenRecord::Kind::Float:
      r.floatFrom = r.getFloat();
      break;
    case TweenRecord::Kind::Vector:
      r.vectorFrom = r.getVector();
      break;
    case TweenRecord::Kind::Text:
      r.textFrom = r.getText();
      // Room for the longest blend, so the frames that follow never allocate.
      r.textScratch.reserve(r.textFrom.size() + r.textTo.size());
      break;
    case TweenRecord::Kind::Path:
      r.path.Build(r.getVector(), r.pathPoints, r.pathResolution);
      break;
    case TweenRecord::Kind::Empty:
    case TweenRecord::Kind::Sequence:
      break;
  }
}

void TweenManager::Write(TweenRecord& r, float eased) {
  switch (r.kind) {
    case TweenRecord::Kind::Float: {
      const float v = Mix(r.floatFrom, r.floatTo, eased);
      r.setFloat(r.snapping ? std::round(v) : v);
      break;
    }
    case TweenRecord::Kind::Vector: {
      const Vector3 v = Mix(r.vectorFrom, r.vectorTo, eased);
      r.setVector(r.snapping ? Round(v) : v);
      break;
    }
    case TweenRecord::Kind::Text:
      TextReveal::Blend(r.textFrom, r.textTo, eased, r.textScratch);
      r.setText(r.textScratch);
      break;
    case TweenRecord::Kind::Path: {
      // Overshooting curves would run off the ends of the path; hold them at the ends instead.
      const float along = std::clamp(eased, 0.0f, 1.0f);
      const Vector3 p = r.path.PointAt(along);
      r.setVector(r.snapping ? Round(p) : p);
      if (r.setHeading) {
        const Vector3 d = r.path.TangentAt(along);
        if (d.x != 0.0f || d.y != 0.0f) r.setHeading(std::atan2(d.y, d.x) * 57.29577951308232f);
      }
      break;
    }
    case TweenRecord::Kind::Empty:
    case TweenRecord::Kind::Sequence:
      break;
  }
}

void TweenManager::DriveChildren(std::uint32_t index, double local) {
  const std::uint32_t generation = records_[index].generation;
  // By index: a child's callback may add tweens (the deque keeps this record in place) but the
  // entries of a started sequence never change.
  for (std::size_t i = 0; i < records_[index].entries.size(); ++i) {
    const TweenRecord::Entry e = records_[index].entries[i];
    if (local < e.at) break;
    if (!Alive(e.index, e.generation)) continue;
    TweenRecord& c = records_[e.index];
    if (TargetGone(c)) {
      Release(e.index);
      continue;
    }
    Goto(e.index, std::max(c.clock, std::min(local - e.at, c.Length())));
    if (!Alive(index, generation)) return;
  }
}

void TweenManager::Finish(std::uint32_t index) {
  TweenRecord& r = records_[index];
  // Dead before the callback runs, so the callback sees its tween as finished and cannot finish
  // it twice. The record's callbacks stay intact until Compact, after every callback returned.
  Release(index);
  if (r.onComplete) r.onComplete();
}

void TweenManager::Release(std::uint32_t index) {
  TweenRecord& r = records_[index];
  if (r.state != TweenRecord::State::Alive) return;
  r.state = TweenRecord::State::Dead;
  if (++r.generation == 0) r.generation = 1;
  for (const TweenRecord::Entry& e : r.entries)
    if (Alive(e.index, e.generation)) Release(e.index);
}

void TweenManager::Compact() {
  std::erase_if(active_, [this](std::uint32_t i) {
    if (records_[i].state != TweenRecord::State::Dead) return false;
    recycling_.push_back(i);
    return true;
  });
  // Captured state dies here, outside every callback. Its destructors may even make or kill
  // tweens: a slot joins the free list only once it is clean.
  for (const std::uint32_t index : recycling_) {
    Recycle(records_[index]);
    free_.push_back(index);
  }
  recycling_.clear();
}

}  // namespace engine
