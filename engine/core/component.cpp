/*
 * Connects a component to its object's state and to the World, which activates components and runs
 * their routines under the component's id.
 */
#include "engine/core/component.hpp"

#include <spdlog/spdlog.h>

#include "engine/core/world.hpp"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

bool Component::destroyRequested() const { return destroyRequested_ || gameObject_->destroyRequested(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive object only the flag changes; no hook is called here.
  if (!gameObject_->activeInHierarchy()) return;
  if (value) {
    World::Current().Activate(*this);
  } else if (enableCalled_) {
    // Cleared before the hook, so OnDisable runs once for each OnEnable even if the hook toggles
    // the switch.
    enableCalled_ = false;
    OnDisable();
  }
}

Coroutine Component::StartCoroutine(Routine routine) {
  if (!gameObject_->activeInHierarchy()) {
    spdlog::warn("routine not started: object '{}' is inactive", gameObject_->name());
    return {};
  }
  return World::Current().routines().Start(id(), std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
  if (routine.state() != nullptr && routine.state()->host == id()) World::Current().routines().Stop(routine);
}

void Component::StopAllCoroutines() { World::Current().routines().StopHost(id()); }

}  // namespace engine
