/*
 * Forwards each call on a handle to the record its manager holds. Setters and queries look the
 * record up afresh each time and fall back to doing nothing, false or 0 when there is none. Kill
 * and Complete go to the manager instead, because ending a tween can run callbacks and release a
 * sequence's children.
 */
#include "engine/tween/tween.hpp"

#include <spdlog/spdlog.h>

#include "engine/core/object.hpp"
#include "engine/math/finite_values.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

namespace {

// Handles outlive their tweens and even their engine; every call goes through this look-up.
TweenRecord* Live(const Tween& tween) {
  // Existing() rather than Current(), which would create a manager just to answer a stale handle.
  TweenManager* manager = TweenManager::Existing();
  return manager != nullptr ? manager->Find(tween) : nullptr;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Live(*this)) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (!FiniteValues::All({seconds})) {
    // An endless delay would hold the tween for ever; the delay set before stays.
    spdlog::warn("Tweens: a delay of {} seconds refused", FiniteValues::Listed({seconds}));
    return *this;
  }
  // A negative delay becomes 0.
  if (TweenRecord* r = Live(*this)) r->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenRecord* r = Live(*this)) {
    // 0 and other nonsense counts mean one pass; any negative count means forever.
    r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (TweenRecord* r = Live(*this)) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (TweenRecord* r = Live(*this)) r->snapping = snap;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  // Kept apart from the target given at creation, so both bindings hold and the loss of either
  // object ends the tween. A second call replaces the first link.
  if (TweenRecord* r = Live(*this)) r->link = target.id();
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = Live(*this)) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Live(*this)) r->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenManager* manager = TweenManager::Existing()) manager->Kill(*this, complete);
}

// The final step is an ordinary one, so OnUpdate runs before OnComplete. An endless tween is first
// cut to one loop.
void Tween::Complete() {
  if (TweenManager* manager = TweenManager::Existing()) manager->Complete(*this);
}

void Tween::Pause() {
  if (TweenRecord* r = Live(*this)) r->paused = true;
}

void Tween::Play() {
  if (TweenRecord* r = Live(*this)) r->paused = false;
}

bool Tween::IsActive() const { return Live(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenRecord* r = Live(*this);
  return r != nullptr && !r->paused;
}

// For a sequence this grows as children are placed.
float Tween::Duration() const {
  const TweenRecord* r = Live(*this);
  return r != nullptr ? r->duration : 0.0f;
}

float Tween::Elapsed() const {
  const TweenRecord* r = Live(*this);
  // The clock is capped at the tween's full length, delay and loops included.
  return r != nullptr ? static_cast<float>(r->clock) : 0.0f;
}

}  // namespace engine
