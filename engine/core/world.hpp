#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Component;
class GameObject;
class Transform;

// Owns every game object, the loaded scenes and the routines. There is one current World
// (the Engine's); the static accessors of GameObject use it.
class World {
 public:
  using SceneBuilder = std::function<void()>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; there must be one (an Engine makes it).
  static World& Current();
  // True when a world exists.
  static bool HasCurrent();

  // Creates an object in the active scene.
  GameObject* CreateObject(std::string name, Transform* parent);
  // Queues an object (and its subtree) or one component for destruction at FlushDestroys.
  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  // Every component in creation order, including those on inactive objects.
  const std::vector<Component*>& components() const { return components_; }
  // Number of objects that exist.
  std::size_t ObjectCount() const { return objects_.size(); }
  // Root objects of one scene, in creation order.
  std::vector<GameObject*> RootObjects(const Scene& scene) const;

  // Registers the builder that fills a scene when it is loaded by name.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Asks for `name` to be loaded at the end of the frame; false (and logged) if unknown.
  bool LoadScene(const std::string& name);
  // Loads a scene at once (used for the first scene and by the end-of-frame step).
  bool LoadSceneNow(const std::string& name);
  // The scene new objects are created in.
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistentScene_; }
  // The scene load requested for this frame, or empty.
  const std::string& pendingScene() const { return pendingScene_; }
  // Moves an object's root hierarchy to the persistent scene.
  void MarkPersistent(GameObject& object);

  // Lifecycle passes, called by the Engine in its frame order.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  // Destroys everything queued (and whatever OnDestroy queues in turn).
  void FlushDestroys();
  // Loads the requested scene, if any.
  void ApplyPendingSceneLoad();
  // Tells every active component about an application pause or focus change.
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);
  // Destroys every object of every scene (shutdown).
  void DestroyAll();

  RoutineScheduler& routines() { return routines_; }

  // Internal: called by GameObject when components are attached or activity changes.
  void OnComponentAttached(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);

 private:
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
  void MarkDestroyRequested(GameObject& object);
  void UnloadScene(Scene& scene);

  // Lists a flush works through, kept for their storage so that destroying an object
  // allocates nothing once they have grown; one set per flush under way (an OnDestroy that
  // loads a scene starts a flush inside a flush).
  struct DestroyScratch {
    std::vector<ObjectId> components;
    std::vector<ObjectId> objects;
    std::vector<GameObject*> subtree;
  };

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::string pendingScene_;
  int nextSceneHandle_ = 1;
  bool componentsDirty_ = false;
  std::deque<DestroyScratch> destroyScratch_;  // a deque: a nested flush adds a set without moving the others
  std::size_t flushDepth_ = 0;
  RoutineScheduler routines_;
};

}  // namespace engine
