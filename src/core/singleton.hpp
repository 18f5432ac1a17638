#pragma once

#include "core/type_name.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

// Base of the services that live for the whole run (audio, popups, adverts, analytics...).
// `Instance()` finds the live one, or any active one in the loaded scenes, or makes one on a
// new object named after the type; either way the object is kept across scene loads.
template <class T>
class Singleton : public engine::Component {
 public:
  // The one instance; never null while an engine runs.
  static T* Instance() {
    if (T* live = _instance.Get()) return live;
    T* found = engine::GameObject::FindObjectOfType<T>();
    if (found == nullptr) {
      engine::GameObject* holder = engine::GameObject::Create(FullTypeName(typeid(T)));
      found = holder->AddComponent<T>();
    }
    _instance = found;
    engine::GameObject::DontDestroyOnLoad(&found->gameObject());
    return found;
  }
  // True while an instance exists (does not create one). One placed by a scene builder is found
  // once and then held, so asking every frame does not search the scene every frame.
  static bool HasInstance() {
    return _instance.Alive() || (engine::GameObject::FindObjectOfType<T>() != nullptr && Instance() != nullptr);
  }

 protected:
  static inline engine::Ref<T> _instance;
};

// Base of the services of one scene (the level controller, the pool, the effects manager).
// `Instance()` finds or makes one in the current scene; it dies with the scene.
template <class T>
class SingleMonobeha : public engine::Component {
 public:
  // The scene's instance; never null while an engine runs.
  static T* Instance() {
    if (T* live = _instance.Get()) return live;
    T* found = engine::GameObject::FindObjectOfType<T>();
    if (found == nullptr) {
      engine::GameObject* holder = engine::GameObject::Create("New Game Object");
      found = holder->AddComponent<T>();
      holder->SetName(FullTypeName(typeid(T)));
    }
    _instance = found;
    return found;
  }
  // True while an instance exists (does not create one). One placed by a scene builder is found
  // once and then held, so asking every frame does not search the scene every frame.
  static bool HasInstance() {
    return _instance.Alive() || (engine::GameObject::FindObjectOfType<T>() != nullptr && Instance() != nullptr);
  }
  // The scene's instance, or nullptr when the scene has none (never makes one).
  static T* Existing() { return HasInstance() ? Instance() : nullptr; }

 protected:
  static inline engine::Ref<T> _instance;
};

}  // namespace game
