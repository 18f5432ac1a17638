/*
 * Exercises a component that keeps a curve in its object's local space and hands out a measured
 * path in world space. Moving the object changes what `path()` answers without an event, while
 * edits through the creator fire `pathUpdated`. The tests read the path before and after such
 * changes, so a stale result would show.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/path/path_creator.hpp"
#include "support/engine_fixture.hpp"
#include "tests/engine/path/expect_near.hpp"

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::GameObject;
using engine::PathCreator;
using engine::Vector3;
using path_test::ExpectNear;

class PathCreatorTest : public testing_support::EngineFixture {
 protected:
  // Must be declared before `creator`, whose initialiser uses it.
  GameObject* holder = GameObject::Create("path");
  PathCreator* creator = holder->AddComponent<PathCreator>(BezierPath::Through({{0, 0, 1}, {3, 0, 1}}));
};

TEST_F(PathCreatorTest, LocalPointsArePlacedByTheObjectsTransform) {
  holder->transform().SetLocalPosition({5, 1, 2});
  holder->transform().SetLocalRotation(90.0f);
  holder->transform().SetLocalScale({2, 2, 1});
  engine::VertexPath& path = creator->path();
  EXPECT_NEAR(path.length(), 6.0f, 1e-3f);
  // Scale, turn and shift apply in that order: the end (3, 0, 1) becomes (6, 0, 1), then (0, 6,
  // 1), then (5, 7, 3).
  ExpectNear(path.GetPointAtTime(0.0f), {5, 1, 3});
  ExpectNear(path.GetPointAtTime(1.0f, EndOfPathInstruction::Stop), {5, 7, 3});
  EXPECT_NEAR(path.GetRotationAtDistance(2.0f), 90.0f, 1e-3f);
}

TEST_F(PathCreatorTest, MovingTheObjectMovesThePathButIsNoPathUpdate) {
  int updates = 0;
  const engine::Connection listening = creator->pathUpdated.Connect([&updates] { ++updates; });
  int completions = 0;
  creator->path().SetCompletionCallback([&completions] { ++completions; });
  ExpectNear(creator->path().GetPointAtDistance(1.0f), {1, 0, 1});

  holder->transform().SetLocalPosition({10, 4, 0});
  ExpectNear(creator->path().GetPointAtDistance(1.0f), {11, 4, 1});
  ExpectNear(creator->path().GetPointAtDistance(5.0f, EndOfPathInstruction::Stop), {13, 4, 1});
  // The callback was set before the move, so it has to survive whatever the move does to the world
  // path.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 0);
}

TEST_F(PathCreatorTest, EditingTheCurveFiresPathUpdatedToConnectedListeners) {
  int updates = 0;
  // The new path must be in place before the event fires: the old length of 3 would fail the bound
  // inside the listener.
  engine::Connection listening = creator->pathUpdated.Connect([this, &updates] {
    ++updates;
    // A follower re-reads its place on the edited path from inside the event.
    EXPECT_GT(creator->path().length(), 3.5f);
  });
  creator->SetAnchor(1, {{4, 0, 1}, std::nullopt, std::nullopt});
  EXPECT_EQ(updates, 1);
  // There is no anchor 2, and a refused edit must not fire the event.
  EXPECT_FALSE(creator->SetAnchor(2, {}));
  EXPECT_EQ(updates, 1);
  creator->SetBezierPath(BezierPath::Through({{0, 0}, {8, 0}}));
  creator->SetVertexSpacing(0.5f);
  // One event for the new curve and one for the new spacing, on top of the first edit.
  EXPECT_EQ(updates, 3);
  EXPECT_NEAR(creator->path().spacing(), 0.5f, 1e-4f);

  listening.Disconnect();
  creator->SetBezierPath(BezierPath::Through({{0, 0}, {9, 0}}));
  EXPECT_EQ(updates, 3);
  EXPECT_NEAR(creator->path().length(), 9.0f, 1e-3f);
}

TEST_F(PathCreatorTest, ANewCreatorHoldsAPointAtTheObject) {
  GameObject* bare = GameObject::Create("bare");
  bare->transform().SetLocalPosition({2, 2, 0});
  auto* empty = bare->AddComponent<PathCreator>();
  EXPECT_EQ(empty->path().length(), 0.0f);
  ExpectNear(empty->path().GetPointAtDistance(3.0f), {2, 2, 0});
}
