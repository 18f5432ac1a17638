#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Collider2D;
struct Collision2D;

// Base of every behaviour attached to a GameObject. The engine calls the lifecycle hooks:
// Awake once when the object is first active; OnEnable/OnDisable as it becomes active and
// enabled or stops being so; Start once before the first Update; Update and LateUpdate
// every frame while active and enabled; OnDestroy once when destroyed (if it was awake).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // The object this component is attached to; valid for the component's whole life.
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  // The component's own switch; Update and routines' resumption do not depend on it.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // True once Destroy was asked for this component or its object.
  bool destroyRequested() const;
  // The component of type T on the same object, or nullptr.
  template <class T>
  T* GetComponent() const;

  // Starts a routine hosted by this component; it runs at once up to its first wait.
  // Returns an empty handle (and logs) when the object is inactive.
  Coroutine StartCoroutine(Routine routine);
  // Stops one routine started by this component; it never resumes again.
  void StopCoroutine(const Coroutine& routine);
  // Stops every routine hosted by this component.
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Another collider began or stopped overlapping one of this object's triggers (or the reverse).
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  // A solid collider of this object began or stopped touching another; `collision` lives for the call only.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  // The application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The application window gained (true) or lost (false) the focus.
  virtual void OnApplicationFocus(bool /*focused*/) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and no OnDisable since
  bool destroyRequested_ = false;
  std::size_t worldIndex_ = 0;  // position in World::components()
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
