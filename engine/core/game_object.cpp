/*
 * Keeps an object's active state, scene and components in step with the hierarchy. SetActive and
 * OnParentChanged both end in RefreshActiveInHierarchy, which works from the parent's stored flag,
 * passes the change to the World for the components, then goes down to the children. Creation and
 * destruction are handed to the World.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>
#include <array>

#include "engine/core/component.hpp"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Defined here because the header only forward-declares Component, and deleting the owned
// components needs the full type.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
  if (object != nullptr) object->world_->RequestDestroy(*object);
}

void GameObject::Destroy(Component* component) {
  if (component != nullptr) World::Current().RequestDestroy(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (object != nullptr) object->world_->MarkPersistent(*object);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  // Reads the parent's stored flag, so a parent must be updated before its children. An object
  // switched on under an inactive parent stays inactive here until that parent is activated.
  const bool now = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks, so they see the new state and a nested SetActive compares against
  // it.
  activeInHierarchy_ = now;
  // Index loops: a callback may add components or re-parent children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (now) {
      world_->Activate(*components_[i]);
    } else {
      world_->Deactivate(*components_[i]);
    }
    if (activeInHierarchy_ != now) return;  // a callback flipped the object back: it handled the rest
  }
  // The children as they were, since a callback may re-parent them; a few fit on the stack (a
  // pooled bullet with its ray origins switches on and off all the time).
  const std::vector<Transform*>& live = transform_.children();
  constexpr std::size_t kOnStack = 16;
  if (live.size() <= kOnStack) {
    std::array<Transform*, kOnStack> children{};
    const std::size_t count = live.size();
    std::copy(live.begin(), live.end(), children.begin());
    // A child that a callback moved elsewhere no longer takes its state from this object, so it is
    // skipped.
    for (std::size_t i = 0; i < count; ++i)
      if (children[i]->parent() == &transform_) children[i]->gameObject().RefreshActiveInHierarchy();
    return;
  }
  const std::vector<Transform*> children = live;
  for (Transform* child : children)
    if (child->parent() == &transform_) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  (void)wasActiveInHierarchy;
  // The scene changes before the refresh, so callbacks run with the new one. An object left
  // without a parent keeps its scene.
  if (const Transform* parent = transform_.parent(); parent != nullptr && parent->gameObject().scene_ != scene_)
    SetSceneRecursive(*parent->gameObject().scene_);
  RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (Transform* child : transform_.children()) child->gameObject().SetSceneRecursive(scene);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set and the component listed before the World hears of it, so code run from there
  // can reach both.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(*raw);
  return raw;
}

}  // namespace engine
