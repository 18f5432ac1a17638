#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Component;

// A named node of the scene: a transform, an active flag and components. Created in the
// active scene through Create; owned by the World; destroyed at the end of the frame.
class GameObject : public Object {
 public:
  // Creates an active object in the active scene (under `parent` when given).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Destroys the object, its children and components at the end of this frame.
  static void Destroy(GameObject* object);
  // Destroys one component at the end of this frame.
  static void Destroy(Component* component);
  // Moves the object's root to the persistent scene, so scene loads keep it.
  static void DontDestroyOnLoad(GameObject* object);
  // The first active and enabled component of type T in any loaded scene, or nullptr.
  template <class T>
  static T* FindObjectOfType();

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Comparison with a tag; an untagged object has the tag "Untagged".
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The object's own switch.
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent is active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switches the object; children follow through activeInHierarchy. Deactivation runs
  // OnDisable and stops the routines hosted here; activation runs Awake and OnEnable.
  void SetActive(bool value);
  // True once Destroy was asked for this object or a parent (it still exists this frame).
  bool destroyRequested() const { return destroyRequested_; }
  // The scene the object lives in.
  Scene& scene() const { return *scene_; }

  // Adds a component built from `args`; owned by this object. Never null.
  template <class T, class... Args>
  [[gnu::returns_nonnull]] T* AddComponent(Args&&... args);
  // The first component of type T (or derived from it) on this object, or nullptr.
  template <class T>
  T* GetComponent() const;
  // All components of type T on this object.
  template <class T>
  std::vector<T*> GetComponents() const;
  // The first T on this object or below it, depth first in sibling order; inactive children
  // are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // Every T on this object and below it, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The first T on this object or above it, or nullptr.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  GameObject(World& world, Scene& scene, std::string name);

  Component* AttachComponent(std::unique_ptr<Component> component);
  void OnParentChanged(bool wasActiveInHierarchy);
  void RefreshActiveInHierarchy();
  void SetSceneRecursive(Scene& scene);

  World* world_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  std::size_t worldIndex_ = 0;  // position in the World's object list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* t : GetComponents<T>()) found.push_back(t);
  for (const Transform* child : transform_.children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType() {
  for (Component* c : World::Current().components())
    if (T* t = dynamic_cast<T*>(c); t != nullptr && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace engine
