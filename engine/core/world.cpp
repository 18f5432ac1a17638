/*
 * Keeps the game's objects and components in two creation-ordered lists and drives their lifecycle
 * callbacks. Each entry stores its own slot number, so removal needs no search: destruction
 * empties the slot, and FlushDestroys later closes the gaps and renumbers. Destroy requests and
 * scene loads are queued, then carried out by FlushDestroys and ApplyPendingSceneLoad. The passes
 * walk by index with null checks because callbacks may add or remove entries meanwhile.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

namespace {
World* gCurrent = nullptr;
// OnDestroy may queue further destroys; a chain this long means a loop in game code.
constexpr int kMaxDestroyRounds = 64;
}  // namespace

World::World()
    : activeScene_(std::make_unique<Scene>("", 0, false)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)) {
  assert(gCurrent == nullptr && "only one World at a time");
  gCurrent = this;
}

World::~World() {
  // Runs while gCurrent and the routines still work, since OnDestroy callbacks may use both.
  DestroyAll();
  routines_.StopAll();
  if (gCurrent == this) gCurrent = nullptr;
}

World& World::Current() {
  assert(gCurrent != nullptr && "no World: create an Engine first");
  return *gCurrent;
}

bool World::HasCurrent() { return gCurrent != nullptr; }

GameObject* World::CreateObject(std::string name, Transform* parent) {
  // A child joins its parent's scene, which may be the persistent one, rather than the active
  // scene.
  Scene& scene = parent != nullptr ? parent->gameObject().scene() : *activeScene_;
  std::unique_ptr<GameObject> object(new GameObject(*this, scene, std::move(name)));
  GameObject* raw = object.get();
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent != nullptr) raw->transform().SetParent(parent, false);
  return raw;
}

void World::OnComponentAttached(Component& component) {
  component.worldIndex_ = components_.size();
  components_.push_back(&component);
  if (component.gameObject().activeInHierarchy()) Activate(component);
}

// Each flag is set before its callback, so a re-entrant call cannot run the callback twice. Awake
// runs even for a disabled component; enabled_ is read after it, so an Awake that disables its
// component gets no OnEnable.
void World::Activate(Component& component) {
  if (!component.awoken_) {
    component.awoken_ = true;
    component.Awake();
  }
  if (component.enabled_ && !component.enableCalled_ && component.gameObject().activeInHierarchy()) {
    component.enableCalled_ = true;
    component.OnEnable();
  }
}

// OnDisable is paired with an earlier OnEnable through enableCalled_, but routines are stopped
// either way.
void World::Deactivate(Component& component) {
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    component.OnDisable();
  }
  routines_.StopHost(component.id());
}

// Lists parents before their children; DestroyNow relies on this when it frees in reverse.
void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

// Marking the descendants makes a later request for one of them a no-op, as the queued ancestor
// takes it down. A child requested before its parent is still queued separately, which the id
// lookup in FlushDestroys copes with.
void World::MarkDestroyRequested(GameObject& object) {
  object.destroyRequested_ = true;
  for (Transform* child : object.transform().children()) MarkDestroyRequested(child->gameObject());
}

void World::RequestDestroy(GameObject& object) {
  if (object.destroyRequested_) return;
  MarkDestroyRequested(object);
  pendingObjects_.push_back(&object);
}

void World::RequestDestroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  pendingComponents_.push_back(&component);
}

void World::DestroyComponentNow(Component& component) {
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    component.OnDisable();
  }
  routines_.StopHost(component.id());
  if (component.awoken_) component.OnDestroy();
  // Must come before the erase below, which drops the owner's hold on the component. The slot is
  // nulled rather than removed so that other components' worldIndex_ stays right.
  components_[component.worldIndex_] = nullptr;
  componentsDirty_ = true;
  auto& owned = component.gameObject().components_;
  owned.erase(std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; }));
}

// Works in passes over the whole subtree: every OnDisable, then every OnDestroy, then the freeing,
// so callbacks can still reach their relatives. Call it only from within a flush, because
// flushDepth_ must be at least 1 to pick the scratch set.
void World::DestroyNow(GameObject& object) {
  std::vector<GameObject*>& subtree = destroyScratch_[flushDepth_ - 1].subtree;
  subtree.clear();
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree)
    for (const auto& c : o->components_)
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      // Indexing with a fresh size check keeps the loop valid, and includes the newcomer, if an
      // OnDestroy attaches a component here.
      Component& c = *o->components_[i];
      routines_.StopHost(c.id());
      if (c.awoken_) c.OnDestroy();
    }
  // OnDestroy may have re-parented or added children; take the subtree again before freeing it.
  subtree.clear();
  CollectSubtree(object, subtree);
  object.transform().DetachFromParent();
  // Children are freed before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    for (const auto& c : o->components_) components_[c->worldIndex_] = nullptr;
    objects_[o->worldIndex_].reset();
  }
  componentsDirty_ = true;
}

void World::FlushDestroys() {
  if (destroyScratch_.size() == flushDepth_) destroyScratch_.emplace_back();
  DestroyScratch& scratch = destroyScratch_[flushDepth_];
  // Restores the depth on every way out, including the early return below.
  struct Depth {
    std::size_t& depth;
    explicit Depth(std::size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(flushDepth_);
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    if (pendingObjects_.empty() && pendingComponents_.empty()) break;
    // Ids, not pointers: an entry's parent may already have taken it down in this round.
    scratch.components.clear();
    for (Component* c : pendingComponents_) scratch.components.push_back(c->id());
    scratch.objects.clear();
    for (GameObject* o : pendingObjects_) scratch.objects.push_back(o->id());
    // Emptied before any callback runs, so new requests gather for the next round: if A's
    // OnDestroy queues B, round 0 destroys A, round 1 destroys B and round 2 finds nothing and
    // stops.
    pendingComponents_.clear();
    pendingObjects_.clear();
    for (ObjectId id : scratch.components)
      if (auto* c = dynamic_cast<Component*>(Object::Find(id))) DestroyComponentNow(*c);
    for (ObjectId id : scratch.objects)
      if (auto* o = dynamic_cast<GameObject*>(Object::Find(id))) DestroyNow(*o);
  }
  if (!pendingObjects_.empty() || !pendingComponents_.empty())
    spdlog::error("destroy chain did not settle after {} rounds; the rest waits for the next frame",
                  kMaxDestroyRounds);
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  // Erasing keeps the order, so only the indices need repair: in [A, null, C], C moves from slot 2
  // to 1.
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
  std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
}

std::vector<GameObject*> World::RootObjects(const Scene& scene) const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (o != nullptr && o->transform().parent() == nullptr && o->scene_ == &scene) roots.push_back(o.get());
  return roots;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return builders_.contains(name); }

// The last valid request before the load wins; an unknown name leaves an earlier request standing.
bool World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    spdlog::error("scene '{}' is not registered; the load is ignored", name);
    return false;
  }
  pendingScene_ = name;
  return true;
}

void World::UnloadScene(Scene& scene) {
  for (GameObject* root : RootObjects(scene)) RequestDestroy(*root);
  FlushDestroys();
}

bool World::LoadSceneNow(const std::string& name) {
  auto builder = builders_.find(name);
  if (builder == builders_.end()) {
    spdlog::error("scene '{}' is not registered", name);
    return false;
  }
  // The old scene's objects go while the Scene they point to still exists. The new one is made
  // active before the builder runs, so what it creates lands there.
  UnloadScene(*activeScene_);
  activeScene_ = std::make_unique<Scene>(name, nextSceneHandle_++, false);
  spdlog::debug("loading scene {}", name);
  builder->second();
  return true;
}

void World::ApplyPendingSceneLoad() {
  if (pendingScene_.empty()) return;
  // Taken out before loading, so a LoadScene call made by the builder is kept for the next time.
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(name);
}

// Starts at the root because UnloadScene picks roots by scene and destroys their whole subtrees.
void World::MarkPersistent(GameObject& object) {
  object.transform().root().gameObject().SetSceneRecursive(*persistentScene_);
}

void World::RunStarts() {
  // Fixed up front: components attached during this pass wait for the next one.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && !c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunUpdates() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Requiring started_ guarantees that Start comes before the first Update.
    if (c != nullptr && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdates() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c != nullptr && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

// The size is reread here, so components attached by a callback are told too, whether started or
// not.
void World::BroadcastApplicationPause(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c != nullptr && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::BroadcastApplicationFocus(bool focused) {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c != nullptr && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

void World::DestroyAll() {
  // Repeats because an OnDestroy may create new objects; the limit stops an endless chain.
  for (int round = 0; round < kMaxDestroyRounds && !objects_.empty(); ++round) {
    for (const auto& o : objects_)
      if (o != nullptr && o->transform().parent() == nullptr) RequestDestroy(*o);
    FlushDestroys();
  }
}

}  // namespace engine
