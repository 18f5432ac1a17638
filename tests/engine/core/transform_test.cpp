/*
 * Checks how objects are placed in a hierarchy: the conversion between local and world space, what
 * a change of parent keeps, sibling order, lookup by path and the active state taken from a
 * parent. Each test builds a small tree with GameObject::Create and reads results straight from
 * the transforms, with no frame stepped. The expected values are therefore those right after each
 * call.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "support/engine_fixture.hpp"

using engine::GameObject;
using engine::Vector3;

namespace {
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}  // namespace

class CoreTransform : public testing_support::EngineFixture {};

TEST_F(CoreTransform, WorldPositionFollowsParentRotationAndScale) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({1, 2, 0});
  parent->transform().SetLocalRotation(90.0f);
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // The offset (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2), then moved by (1, 2).
  ExpectNear(child->transform().position(), {1, 4, 0});
  EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-4f);
  child->transform().SetPosition({3, 2, 0});
  // Going back undoes the steps in reverse: (3, 2) less (1, 2) is (2, 0), turned back to (0, -2),
  // then halved.
  ExpectNear(child->transform().localPosition(), {0, -1, 0});
  ExpectNear(parent->transform().InverseTransformPoint({1, 4, 0}), {1, 0, 0});
}

TEST_F(CoreTransform, ReparentingKeepsTheWorldPlaceUnlessAskedNotTo) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetLocalPosition({5, 0, 0});
  a->transform().SetLocalScale({2, 2, 1});
  GameObject* item = GameObject::Create("item");
  item->transform().SetLocalPosition({7, 1, 0});
  item->transform().SetParent(&a->transform());
  ExpectNear(item->transform().position(), {7, 1, 0});
  ExpectNear(item->transform().localScale(), {0.5f, 0.5f, 1});
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalPosition({-1, 0, 0});
  item->transform().SetParent(&other->transform(), false);
  // With false the local values stay as the first parent left them: (7 - 5) / 2 = 1 and 1 / 2 =
  // 0.5.
  ExpectNear(item->transform().localPosition(), {1, 0.5f, 0});
  ExpectNear(item->transform().position(), {0, 0.5f, 0});
}

TEST_F(CoreTransform, SiblingOrderCanBeChanged) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = GameObject::Create("a", &parent->transform());
  GameObject::Create("b", &parent->transform());
  GameObject* c = GameObject::Create("c", &parent->transform());
  a->transform().SetAsLastSibling();
  c->transform().SetAsFirstSibling();
  std::string order;
  for (auto* t : parent->transform().children()) order += t->gameObject().name();
  // The children go from abc to bca, then to cba.
  EXPECT_EQ(order, "cba");
  EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
}

TEST_F(CoreTransform, CyclesAreRefused) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  a->transform().SetParent(&b->transform());
  // The refused call leaves both links as they were.
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(CoreTransform, FindWalksAPathOfNames) {
  GameObject* root = GameObject::Create("root");
  GameObject* arm = GameObject::Create("arm", &root->transform());
  GameObject* hand = GameObject::Create("hand", &arm->transform());
  EXPECT_EQ(root->transform().Find("arm/hand"), &hand->transform());
  EXPECT_EQ(root->transform().Find("arm/foot"), nullptr);
  // Each name matches a direct child only, so a grandchild needs its full path.
  EXPECT_EQ(root->transform().Find("hand"), nullptr);
}

TEST_F(CoreTransform, MovingUnderAnInactiveParentDeactivatesInHierarchy) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* item = GameObject::Create("item");
  item->AddComponent<testing_support::LifecycleProbe>(log, "item");
  item->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(item->activeInHierarchy());
  // The callback runs inside SetParent, not on the next frame.
  EXPECT_EQ(log.back(), "OnDisable:item");
  item->transform().SetParent(nullptr);
  EXPECT_TRUE(item->activeInHierarchy());
  EXPECT_EQ(log.back(), "OnEnable:item");
}
