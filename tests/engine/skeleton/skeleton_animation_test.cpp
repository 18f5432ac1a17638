/*
 * Runs skeleton components inside a stepped engine and checks what reaches the bones, the draw
 * list and objects attached to a bone. Tests create a figure from the shared arm data, set it up,
 * advance frames with Step or Steps, then read the result. Within a frame the animation poses the
 * bones, local listeners may change that pose, and world transforms follow from it. The time scale
 * is global, so a test that changes it has to put it back.
 */
#include "engine/skeleton/skeleton_animation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "tests/engine/skeleton/skeleton_test_data.hpp"
#include "support/engine_fixture.hpp"

namespace engine {
namespace {

using testing_skeleton::Inline;

// An arm raised 30 degrees from a shoulder one unit up, a hand at its end, and two shapes.
std::shared_ptr<const SkeletonData> Arm() {
  // The hand has no rotation of its own, so it shares the arm's world rotation of 30 degrees and
  // sits at (cos 30, 1 + sin 30), about (0.866, 1.5). The box slot has a shape that must never
  // reach the draw list.
  return Inline(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 1, "rotation": 30, "length": 1},
              {"name": "hand", "parent": "arm", "x": 1}],
    "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}, {"name": "hand", "bone": "hand", "attachment": "hand"},
              {"name": "box", "bone": "arm", "attachment": "box"}],
    "skins": [{"name": "default", "attachments": {
      "arm": {"arm": {"type": "capsule", "radius": 0.05, "color": "#F4EDE1"}},
      "hand": {"hand": {"type": "circle", "radius": 0.06, "color": "#D8433B"}},
      "box": {"box": {"type": "boundingbox", "points": [[0, 0], [1, 0], [1, 0.1]]}}}}],
    "animations": [{"name": "wave", "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}}]
  })");
}

class SkeletonComponent : public testing_support::EngineFixture {
 protected:
  // The component belongs to its new game object, so the returned pointer is good only until that
  // object is destroyed. Each call builds its own skeleton data.
  SkeletonAnimation* Figure(Vector3 at = {}) {
    GameObject* go = GameObject::Create("figure");
    go->transform().SetLocalPosition(at);
    return go->AddComponent<SkeletonAnimation>(Arm());
  }
};

TEST_F(SkeletonComponent, PlaysWithGameTimeTimesItsOwnScale) {
  struct Case {
    std::string name;
    float gameScale;
    float ownScale;
    bool unscaled;
    float turned;  // degrees the wave added after half a second of real time
  };
  // The wave turns 100 degrees a second, so half a second adds 50 * gameScale * ownScale: 50 * 0.2
  // * 2 = 20 for the third case. Unscaled time leaves gameScale out.
  const std::vector<Case> cases{
      {"normal speed", 1.0f, 1.0f, false, 50.0f},
      {"slow motion", 0.2f, 1.0f, false, 10.0f},
      {"own scale on top", 0.2f, 2.0f, false, 20.0f},
      {"real time ignores slow motion", 0.2f, 1.0f, true, 50.0f},
      {"paused game", 0.0f, 1.0f, false, 0.0f},
  };
  for (const Case& k : cases) {
    SkeletonAnimation* figure = Figure();
    figure->SetTimeScale(k.ownScale);
    figure->SetUnscaledTime(k.unscaled);
    figure->state()->SetAnimation(0, "wave", false);
    Time::SetTimeScale(k.gameScale);
    // Thirty steps make the half second the table counts on; a different step length would shift
    // every expected angle.
    Steps(30);
    EXPECT_NEAR(figure->skeleton()->FindBone("arm")->WorldRotation(), 30.0f + k.turned, 0.05f) << k.name;
    // The figure goes and the global scale returns to 1 before the extra Step, so the next case
    // starts with neither left over.
    GameObject::Destroy(&figure->gameObject());
    Time::SetTimeScale(1.0f);
    Step();
  }
}

TEST_F(SkeletonComponent, DrawsItsSlotsAsOneBlockOnItsLayer) {
  NullRenderBackend backend;
  engine.SetRenderBackend(&backend);
  SkeletonAnimation* figure = Figure({2, 0, 0});
  figure->SetSortingLayer(3);
  figure->SetSortingOrder(7);
  Step();
  const DrawList& list = engine.drawList();
  ASSERT_EQ(list.items().size(), 1u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.layer, 3);
  EXPECT_EQ(item.order, 7);
  const Skeleton& s = *figure->skeleton();
  // Vertices follow slot order, so the arm's mesh comes first and its size is the offset of the
  // hand's. Slot 2, the box, must add nothing to the count.
  const std::size_t armCount = s.slots()[0].attachment()->mesh.size();
  ASSERT_EQ(item.count, armCount + s.slots()[1].attachment()->mesh.size()) << "the bounding box is not drawn";
  // The hand's disc comes last and sits at the hand's world position (2 + cos 30, 1 + sin 30).
  const Vertex* hand = &list.vertices()[item.first + armCount];
  const Vector2 centre = testing_skeleton::BoundsCentre(hand, item.count - armCount);
  const float c = std::cos(std::numbers::pi_v<float> / 6.0f);
  // Within the few thousandths a many-sided disc's outline falls short of its circle.
  EXPECT_NEAR(centre.x, 2.0f + c, 5e-3f);
  EXPECT_NEAR(centre.y, 1.5f, 5e-3f);
  EXPECT_EQ(hand->color, Color::FromHex(0xD8433B));
}

TEST_F(SkeletonComponent, UpdateLocalListenersOverrideTheAnimation) {
  SkeletonAnimation* figure = Figure();
  figure->state()->SetAnimation(0, "wave", true);
  // The listener runs after the animation has written the pose and before world transforms are
  // computed. That order is why the hand, a child of the arm, also reads 77.
  Connection aim = figure->OnUpdateLocal([](Skeleton& s) { s.FindBone("arm")->pose.rotation = 77; });
  Steps(3);
  EXPECT_NEAR(figure->skeleton()->FindBone("hand")->WorldRotation(), 77.0f, 1e-3f) << "world transforms follow the override";
  aim.Disconnect();
  Step();
  // With the listener gone the animation writes the rotation again: four steps in, it is near 30 +
  // 7 degrees, far below 77.
  EXPECT_LT(figure->skeleton()->FindBone("arm")->pose.rotation, 77.0f);
}

TEST_F(SkeletonComponent, InitializeKeepsOrRebuilds) {
  SkeletonAnimation* figure = Figure();
  Skeleton* first = figure->skeleton();
  AnimationState* state = figure->state();
  EXPECT_TRUE(figure->Initialize());
  EXPECT_EQ(figure->skeleton(), first);
  EXPECT_EQ(figure->state(), state);
  EXPECT_TRUE(figure->Initialize(true));
  // A rebuilt object may land at the old address, so comparing pointers would prove nothing here.
  // Treat the earlier pointers as stale from this point.
  EXPECT_NE(figure->state(), nullptr);
  SkeletonAnimation* empty = GameObject::Create("empty")->AddComponent<SkeletonAnimation>();
  EXPECT_FALSE(empty->Initialize());
  EXPECT_EQ(empty->skeleton(), nullptr);
  Step();  // an empty component updates and draws nothing without failing
}

TEST_F(SkeletonComponent, BoneFollowerTakesTheBonesPlace) {
  struct Case {
    std::string name;
    bool flip;
    float objectRotation;
    Vector2 position;
    float rotation;
    float scaleY;
  };
  const float c = std::cos(std::numbers::pi_v<float> / 6.0f);
  // The hand's offset from the figure is (0.866, 1.5). Flipping negates x and turns 30 into 180 -
  // 30 = 150 degrees, with a negative y scale carrying the mirroring. Turning the object by 90
  // maps the offset to (-1.5, 0.866) and the angle to 120.
  const std::vector<Case> cases{
      {"facing right", false, 0, {2 + c, 1.5f}, 30, 1},
      {"flipped mirrors", true, 0, {2 - c, 1.5f}, 150, -1},
      {"turned figure", false, 90, {2 - 1.5f, c}, 120, 1},
  };
  for (const Case& k : cases) {
    SkeletonAnimation* figure = Figure({2, 0, 0});
    figure->transform().SetLocalRotation(k.objectRotation);
    figure->skeleton()->SetFlipX(k.flip);
    GameObject* bow = GameObject::Create("bow");
    bow->transform().SetLocalPosition({0, 0, 0.5f});
    auto* follower = bow->AddComponent<BoneFollower>(figure, "hand");
    follower->SetFollowFlip(true);
    Step();
    const Vector3 p = bow->transform().position();
    EXPECT_NEAR(p.x, k.position.x, 1e-3f) << k.name;
    EXPECT_NEAR(p.y, k.position.y, 1e-3f) << k.name;
    EXPECT_FLOAT_EQ(p.z, 0.5f) << k.name << ": depth is kept";
    // The remainder brings the difference into -180 to 180, so equal directions written a full
    // turn apart, such as 150 and -210, still match.
    EXPECT_NEAR(std::remainder(bow->transform().rotation() - k.rotation, 360.0f), 0.0f, 1e-3f) << k.name;
    EXPECT_EQ(bow->transform().localScale().y, k.scaleY) << k.name;
    GameObject::Destroy(&figure->gameObject());
    GameObject::Destroy(bow);
    Step();
  }
}

TEST_F(SkeletonComponent, BoneFollowerLetsGoOfAGoneSkeleton) {
  SkeletonAnimation* figure = Figure();
  GameObject* bow = GameObject::Create("bow");
  // A bone name that matches nothing is accepted here and only makes Follow return false; a later
  // valid name is enough to recover.
  auto* follower = bow->AddComponent<BoneFollower>(figure, "elbow");
  Step();
  EXPECT_FALSE(follower->Follow()) << "no such bone";
  follower->SetBoneName("hand");
  EXPECT_TRUE(follower->Follow());
  GameObject::Destroy(&figure->gameObject());
  Step();
  // The follower must notice that its target is gone and report null instead of keeping a dangling
  // pointer. The last Step then updates it with nothing to follow.
  EXPECT_EQ(follower->skeletonAnimation(), nullptr);
  EXPECT_FALSE(follower->Follow());
  Step();
}

}  // namespace
}  // namespace engine
