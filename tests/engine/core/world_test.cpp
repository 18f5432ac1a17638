/*
 * Checks the life of objects in the world: handles that notice a death, destruction that is queued
 * until the frame ends, and scene loads that replace what is not persistent. Most tests share one
 * pattern: they create objects, take Ref handles, queue a destroy or a load, call Step to let the
 * frame carry it out, then ask the handles and the callback log what happened. Raw pointers are
 * not followed after that Step if their object may have gone; the Ref handles are asked instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "support/engine_fixture.hpp"

using engine::GameObject;
using engine::Ref;
using engine::World;
using testing_support::LifecycleProbe;
using Strings = std::vector<std::string>;

namespace {

// An interface implemented by a component, to check handles typed by interface.
class Rebornable {
 public:
  virtual ~Rebornable() = default;
  virtual void Reset() = 0;
};

// The interface is the second base, so its part of the object need not start at the component's
// own address. A handle typed by the interface has to convert the pointer, not just copy its bits.
class Barrel : public engine::Component, public Rebornable {
 public:
  void Reset() override { ++resets; }
  int resets = 0;
};

// Asks for a scene load from its Update, once.
class SceneSwitcher : public engine::Component {
 public:
  explicit SceneSwitcher(std::string target) : target_(std::move(target)) {}
  void Update() override {
    // The flag takes the result of LoadScene, so a refused request is made again on the next
    // Update, and an accepted one is not repeated.
    if (!asked_) asked_ = World::Current().LoadScene(target_);
  }

 private:
  std::string target_;
  bool asked_ = false;
};

}  // namespace

class CoreRef : public testing_support::EngineFixture {};

TEST_F(CoreRef, StaysAliveUntilTheEndOfTheFrameThenGoesDead) {
  GameObject* go = GameObject::Create("barrel");
  auto* barrel = go->AddComponent<Barrel>();
  Ref<GameObject> object = go;
  Ref<Barrel> component = barrel;
  Ref<Rebornable> asInterface = barrel;
  GameObject::Destroy(go);
  // Destroy only queues the object, so its handles still work for the rest of this frame.
  EXPECT_TRUE(object.Alive());
  EXPECT_EQ(asInterface.Get(), barrel);
  Step();
  EXPECT_FALSE(object.Alive());
  EXPECT_FALSE(component);
  EXPECT_EQ(asInterface.Get(), nullptr);
  // WasSet tells a handle whose object died from one that never had an object; both read as null.
  EXPECT_TRUE(object.WasSet());
}

TEST_F(CoreRef, ANewObjectInAReusedSlotDoesNotReviveAnOldHandle) {
  GameObject* first = GameObject::Create("first");
  Ref<GameObject> old = first;
  GameObject::Destroy(first);
  Step();
  GameObject* second = GameObject::Create("second");
  // With the index shared, the handles can differ only by something else in the id, and that is
  // what the next two checks rely on.
  EXPECT_EQ(old.id().index, second->id().index) << "the registry should reuse the freed slot";
  EXPECT_FALSE(old.Alive());
  EXPECT_NE(old, Ref<GameObject>(second));
}

TEST_F(CoreRef, EmptyHandlesCompareEqualAndReadNull) {
  Ref<Barrel> a;
  Ref<Barrel> b = nullptr;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_FALSE(a.WasSet());
}

class CoreDestroy : public testing_support::EngineFixture {};

TEST_F(CoreDestroy, ChildrenGoWithTheirParentAndSiblingsStay) {
  GameObject* parent = GameObject::Create("parent");
  Ref<GameObject> child = GameObject::Create("child", &parent->transform());
  Ref<GameObject> sibling = GameObject::Create("sibling");
  GameObject::Destroy(parent);
  Step();
  EXPECT_FALSE(child.Alive());
  EXPECT_TRUE(sibling.Alive());
  // Parent and child are both gone from the count, which leaves the sibling.
  EXPECT_EQ(engine::World::Current().ObjectCount(), 1u);
}

TEST_F(CoreDestroy, DestroyingAChildLeavesItsParentsOtherChildrenInOrder) {
  GameObject* parent = GameObject::Create("parent");
  GameObject::Create("a", &parent->transform());
  GameObject* b = GameObject::Create("b", &parent->transform());
  GameObject::Create("c", &parent->transform());
  GameObject::Destroy(b);
  Step();
  ASSERT_EQ(parent->transform().childCount(), 2);
  EXPECT_EQ(parent->transform().GetChild(0)->gameObject().name(), "a");
  EXPECT_EQ(parent->transform().GetChild(1)->gameObject().name(), "c");
}

namespace {
// Destroys another object from its own OnDestroy, the way a dying actor takes its effects along.
class TakesAlong : public engine::Component {
 public:
  explicit TakesAlong(GameObject* other) : other_(other) {}
  // The target is held as a Ref, so if it has died first Get gives null instead of a dangling
  // pointer.
  void OnDestroy() override { GameObject::Destroy(other_.Get()); }

 private:
  Ref<GameObject> other_;
};
}  // namespace

TEST_F(CoreDestroy, DestroyQueuedFromOnDestroyHappensInTheSameFrame) {
  Ref<GameObject> effect = GameObject::Create("effect");
  GameObject* actor = GameObject::Create("actor");
  actor->AddComponent<TakesAlong>(effect.Get());
  GameObject::Destroy(actor);
  Step();
  // One Step is enough, so the destroy pass also takes in what is queued while it runs.
  EXPECT_FALSE(effect.Alive());
}

namespace {
// Loads a scene at once from its OnDestroy, so a destroy pass runs inside the one destroying it.
class LoadsOnDestroy : public engine::Component {
 public:
  explicit LoadsOnDestroy(std::string scene) : scene_(std::move(scene)) {}
  // LoadSceneNow does not wait for the end of the frame as LoadScene does, so the old scene is
  // torn down while this callback is still on the stack.
  void OnDestroy() override { World::Current().LoadSceneNow(scene_); }

 private:
  std::string scene_;
};
}  // namespace

TEST_F(CoreDestroy, ASceneLoadedFromOnDestroyLeavesTheOuterDestroysWhole) {
  World::Current().RegisterScene("Next", [] { GameObject::Create("next"); });
  GameObject* door = GameObject::Create("door");
  door->AddComponent<LoadsOnDestroy>("Next");
  Ref<GameObject> hinge = GameObject::Create("hinge", &door->transform());
  hinge->AddComponent<LifecycleProbe>(log, "hinge");
  Ref<GameObject> panel = GameObject::Create("panel", &door->transform());
  Ref<GameObject> lamp = GameObject::Create("lamp");
  lamp->AddComponent<LifecycleProbe>(log, "lamp");
  // More objects go with the unloaded scene than the outer destroys hold, so lists shared
  // between the two would be overwritten and moved under the outer ones.
  std::vector<Ref<GameObject>> gone = {door, hinge, panel, lamp};
  for (int i = 0; i < 4; ++i) {
    GameObject* bystander = GameObject::Create("bystander");
    gone.emplace_back(bystander);
    // The bystanders and their parts add 4 + 16 = 20 objects that were never queued by hand and
    // die only through the scene load.
    for (int j = 0; j < 4; ++j) gone.emplace_back(GameObject::Create("part", &bystander->transform()));
  }
  GameObject::Destroy(door);
  // The lamp is queued behind the door, so it is still waiting when the door's OnDestroy loads the
  // next scene. Both passes can then reach it.
  GameObject::Destroy(lamp.Get());
  Step();
  for (const Ref<GameObject>& object : gone) EXPECT_FALSE(object.Alive());
  // Exactly one call each: none would mean an object was skipped, two that both the outer and the
  // inner pass destroyed it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:hinge"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:lamp"), 1);
  ASSERT_EQ(World::Current().ObjectCount(), 1u);
  EXPECT_EQ(World::Current().activeScene().name(), "Next");
}

TEST_F(CoreDestroy, DestroyingTwiceIsHarmless) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<LifecycleProbe>(log, "a");
  GameObject::Destroy(go);
  GameObject::Destroy(go);
  Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy:a"), 1);
}

// Registers two scenes whose builders write to the fixture's log. The splash scene asks for the
// sample scene on its first Update, so a test that starts there gets a scene change from one Step.
// The builders capture the fixture, so they must not run after it is gone.
class CoreScene : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    World& world = World::Current();
    world.RegisterScene("SplashScreen", [this] {
      GameObject* splash = GameObject::Create("splash");
      splash->AddComponent<LifecycleProbe>(log, "splash");
      splash->AddComponent<SceneSwitcher>("SampleScene");
    });
    world.RegisterScene("SampleScene", [this] {
      ++mainLoads;
      GameObject::Create("level")->AddComponent<LifecycleProbe>(log, "level");
    });
  }
  // Counts how often the sample scene was built, the first build by Start included.
  int mainLoads = 0;
};

TEST_F(CoreScene, LoadRequestedDuringUpdateHappensAfterTheFrameEnds) {
  ASSERT_TRUE(engine.Start("SplashScreen"));
  // Start has already logged the splash object's first callbacks; clearing them leaves just those
  // of the stepped frame.
  log.clear();
  Step();
  // The whole frame ran for the old scene, then it was torn down and the new one built.
  EXPECT_EQ(log, (Strings{"Start:splash", "Update:splash", "LateUpdate:splash", "OnDisable:splash", "OnDestroy:splash",
                          "Awake:level", "OnEnable:level"}));
  EXPECT_EQ(World::Current().activeScene().name(), "SampleScene");
  EXPECT_EQ(mainLoads, 1);
}

TEST_F(CoreScene, PersistentObjectsSurviveTheLoadAndOthersDie) {
  ASSERT_TRUE(engine.Start("SplashScreen"));
  GameObject* service = GameObject::Create("service");
  GameObject* serviceChild = GameObject::Create("part", &service->transform());
  GameObject::DontDestroyOnLoad(serviceChild);  // marks the whole root
  Ref<GameObject> keep = service;
  Ref<GameObject> keepChild = serviceChild;
  Ref<GameObject> lose = GameObject::Create("scenery");
  // The splash scene's own switcher asks for the load during this frame.
  Step();
  EXPECT_TRUE(keep.Alive());
  EXPECT_TRUE(keepChild.Alive());
  EXPECT_TRUE(keep->scene().persistent());
  EXPECT_FALSE(lose.Alive());
}

TEST_F(CoreScene, ReloadingTheSameSceneBuildsItAfresh) {
  ASSERT_TRUE(engine.Start("SampleScene"));
  const LifecycleProbe* probe = GameObject::FindObjectOfType<LifecycleProbe>();
  ASSERT_NE(probe, nullptr);
  // The probe dies with its scene, so a handle to its object is kept to ask about later.
  Ref<GameObject> first = &probe->gameObject();
  const int handle = World::Current().activeScene().handle();
  World::Current().LoadScene("SampleScene");
  Step();
  EXPECT_FALSE(first.Alive());
  EXPECT_EQ(mainLoads, 2);
  // Both loads have the same name, so the handle is what tells the new scene from the old.
  EXPECT_NE(World::Current().activeScene().handle(), handle);
}

TEST_F(CoreScene, UnknownSceneIsRefusedAndNothingChanges) {
  ASSERT_TRUE(engine.Start("SampleScene"));
  EXPECT_FALSE(World::Current().LoadScene("NoSuchScene"));
  Step();
  EXPECT_EQ(World::Current().activeScene().name(), "SampleScene");
  EXPECT_EQ(mainLoads, 1);
}
