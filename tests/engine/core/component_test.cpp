/*
 * Pins down the order in which components get their lifecycle callbacks, and which objects the
 * lookups can see. Probes append "Callback:name" to the fixture's shared log, and the tests step
 * whole frames and compare that log exactly. Awake and OnEnable run inside the call that makes a
 * component live, Start and the updates wait for a frame, and destruction waits for the end of
 * one. Clearing the log after the first step lets a test look at later callbacks alone.
 */
#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "support/engine_fixture.hpp"

using engine::GameObject;
using testing_support::LifecycleProbe;
using Strings = std::vector<std::string>;

class CoreLifecycle : public testing_support::EngineFixture {};

TEST_F(CoreLifecycle, ActiveObjectRunsAwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<LifecycleProbe>(log, "a");
  EXPECT_EQ(log, (Strings{"Awake:a", "OnEnable:a"}));
  Step();
  Step();
  EXPECT_EQ(log, (Strings{"Awake:a", "OnEnable:a", "Start:a", "Update:a", "LateUpdate:a", "Update:a", "LateUpdate:a"}));
}

TEST_F(CoreLifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->AddComponent<LifecycleProbe>(log, "child");
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  // Activating the parent wakes the child inside this call: the log is checked before another
  // frame is stepped.
  parent->SetActive(true);
  EXPECT_EQ(log, (Strings{"Awake:child", "OnEnable:child"}));
  Step();
  EXPECT_EQ(log.back(), "LateUpdate:child");
}

TEST_F(CoreLifecycle, DeactivateAndReactivateDisablesWithoutSecondAwakeOrStart) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<LifecycleProbe>(log, "a");
  Step();
  log.clear();
  go->SetActive(false);
  Step();
  go->SetActive(true);
  Step();
  // The frame stepped while inactive leaves no entry, and on return only OnEnable repeats; Awake
  // and Start are once per component.
  EXPECT_EQ(log, (Strings{"OnDisable:a", "OnEnable:a", "Update:a", "LateUpdate:a"}));
}

TEST_F(CoreLifecycle, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
  GameObject* holder = GameObject::Create("inactive");
  // On an active object AddComponent would run Awake and OnEnable at once, so the object is
  // switched off first to let SetEnabled(false) come before them.
  holder->SetActive(false);
  auto* probe = holder->AddComponent<LifecycleProbe>(log, "a");
  probe->SetEnabled(false);
  holder->SetActive(true);
  Step();
  EXPECT_EQ(log, (Strings{"Awake:a"}));
  // Start was held back along with OnEnable, so it runs now, ahead of the first Update.
  probe->SetEnabled(true);
  Step();
  EXPECT_EQ(log, (Strings{"Awake:a", "OnEnable:a", "Start:a", "Update:a", "LateUpdate:a"}));
}

namespace {
// Adds a second probe from inside its first Update.
class Spawner : public engine::Component {
 public:
  explicit Spawner(std::vector<std::string>& log) : log_(log) {}
  void Update() override {
    // Without this flag each Update would add another probe and the exact logs below would not
    // match.
    if (!spawned_) {
      spawned_ = true;
      gameObject().AddComponent<LifecycleProbe>(log_, "late");
    }
  }

 private:
  std::vector<std::string>& log_;
  bool spawned_ = false;
};
}  // namespace

TEST_F(CoreLifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Spawner>(log);
  Step();
  // AddComponent ran Awake and OnEnable in the middle of the frame, but the new probe sits out the
  // rest of it: even LateUpdate, which comes after the Update that added it, waits for frame 2.
  EXPECT_EQ(log, (Strings{"Awake:late", "OnEnable:late"}));
  Step();
  EXPECT_EQ(log, (Strings{"Awake:late", "OnEnable:late", "Start:late", "Update:late", "LateUpdate:late"}));
}

TEST_F(CoreLifecycle, DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroys) {
  GameObject* go = GameObject::Create("a");
  GameObject* child = GameObject::Create("b", &go->transform());
  go->AddComponent<LifecycleProbe>(log, "a");
  child->AddComponent<LifecycleProbe>(log, "b");
  Step();
  log.clear();
  GameObject::Destroy(go);
  // The request reaches children at once, although the objects still live and update until the
  // frame ends.
  EXPECT_TRUE(child->destroyRequested());
  Step();
  // Callbacks go phase by phase over the whole tree: both probes are disabled before either is
  // destroyed, parent before child.
  EXPECT_EQ(log, (Strings{"Update:a", "Update:b", "LateUpdate:a", "LateUpdate:b", "OnDisable:a", "OnDisable:b",
                          "OnDestroy:a", "OnDestroy:b"}));
}

TEST_F(CoreLifecycle, ObjectNeverActivatedGetsNoDestroyCallbacks) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<LifecycleProbe>(log, "a");
  GameObject::Destroy(go);
  Step();
  // The probe never had Awake, so it gets no OnDisable or OnDestroy to pair with it.
  EXPECT_TRUE(log.empty());
}

TEST_F(CoreLifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("a");
  auto* probe = go->AddComponent<LifecycleProbe>(log, "a");
  go->AddComponent<LifecycleProbe>(log, "b");
  Step();
  log.clear();
  GameObject::Destroy(probe);
  Step();
  Step();
  // The first frame runs both probes and then removes "a"; the second runs "b" alone.
  EXPECT_EQ(log, (Strings{"Update:a", "Update:b", "LateUpdate:a", "LateUpdate:b", "OnDisable:a", "OnDestroy:a",
                          "Update:b", "LateUpdate:b"}));
  EXPECT_EQ(go->components().size(), 1u);
}

TEST_F(CoreLifecycle, FindObjectOfTypeSkipsInactiveObjects) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<LifecycleProbe>(log, "hidden");
  EXPECT_EQ(GameObject::FindObjectOfType<LifecycleProbe>(), nullptr);
  GameObject* shown = GameObject::Create("shown");
  auto* probe = shown->AddComponent<LifecycleProbe>(log, "shown");
  EXPECT_EQ(GameObject::FindObjectOfType<LifecycleProbe>(), probe);
}

TEST_F(CoreLifecycle, ComponentLookupsWalkTheHierarchy) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  auto* atMid = mid->AddComponent<LifecycleProbe>(log, "mid");
  EXPECT_EQ(root->GetComponentInChildren<LifecycleProbe>(), atMid);
  EXPECT_EQ(leaf->GetComponentInParent<LifecycleProbe>(), atMid);
  EXPECT_EQ(leaf->GetComponent<LifecycleProbe>(), nullptr);
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<LifecycleProbe>(), nullptr);
  // Passing true makes the search include inactive objects, which it skips by default.
  EXPECT_EQ(root->GetComponentInChildren<LifecycleProbe>(true), atMid);
}
