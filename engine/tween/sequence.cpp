#include "engine/tween/sequence.hpp"

#include <spdlog/spdlog.h>

#include "engine/tween/tween_manager.hpp"

namespace engine {

namespace {

// Seconds of the timeline filled so far; 0 for an inactive sequence.
double End(TweenManager& manager, const Tween& sequence) {
  const TweenRecord* r = manager.Find(sequence);
  return r != nullptr ? static_cast<double>(r->duration) : 0.0;
}

// Places `tween`; a refusal (sequence already running or gone, tween taken) leaves the tween
// playing by itself, which is worth a line in the log.
void Place(TweenManager& manager, const Tween& sequence, const Tween& tween, double at) {
  if (!manager.Place(sequence, tween, at)) spdlog::warn("tween not placed in its sequence; it plays on its own");
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  TweenManager& manager = TweenManager::Current();
  Place(manager, *this, tween, End(manager, *this));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  TweenManager& manager = TweenManager::Current();
  const TweenRecord* r = manager.Find(*this);
  Place(manager, *this, tween, r != nullptr ? r->lastStart : 0.0);
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  Place(TweenManager::Current(), *this, tween, static_cast<double>(seconds));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenManager::Current().Extend(*this, static_cast<double>(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(static_cast<float>(End(TweenManager::Current(), *this)), std::move(callback));
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  TweenManager& manager = TweenManager::Current();
  if (manager.Find(*this) == nullptr) return *this;
  const Tween call = manager.Create(TweenRecord::Kind::Empty, 0.0f, nullptr);
  manager.Find(call)->onComplete = std::move(callback);
  // A refused placement must not leave the callback running on its own.
  if (!manager.Place(*this, call, static_cast<double>(seconds))) manager.Kill(call, false);
  return *this;
}

}  // namespace engine
