/*
 * Applies animation timelines to a small skeleton at chosen times and checks the pose or
 * attachment they leave behind. Each test builds its data from inline JSON, applies an animation
 * straight to a Skeleton with no game loop or clock, and reads the bone or slot back. Expected
 * poses combine the bone's setup value with the keyed one, so both are needed to follow the
 * numbers.
 */
#include "engine/skeleton/animation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.hpp"
#include "tests/engine/skeleton/skeleton_test_data.hpp"

namespace engine {
namespace {

using testing_skeleton::Inline;

// A cubic from (0,0) to (1,1) evaluated directly at parameter s, for checking the curve's inverse.
Vector2 BezierPoint(float x1, float y1, float x2, float y2, float s) {
  // The start point is zero, so its u * u * u term drops out; the end point of one leaves s * s *
  // s unscaled.
  const float u = 1.0f - s;
  auto at = [&](float p1, float p2) { return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s; };
  return {at(x1, x2), at(y1, y2)};
}

TEST(SkeletonTimelines, RotateKeysFollowEachCurve) {
  // Bone "a" rests at 10 degrees; every animation turns it by 0 at t=0 and by 100 at t=1.
  auto data = Inline(R"({
    "bones": [{"name": "root"}, {"name": "a", "parent": "root", "rotation": 10}],
    "animations": [
      {"name": "linear", "bones": {"a": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}},
      {"name": "stepped", "bones": {"a": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 100}]}}},
      {"name": "bezier", "bones": {"a": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]},
                                                     {"time": 1, "angle": 100}]}}},
      {"name": "spring", "bones": {"a": {"rotate": [{"time": 0, "angle": 0, "curve": [0.3, 1.6, 0.6, 1.2]},
                                                     {"time": 1, "angle": 100}]}}}
    ]})");
  // Gives about (0.322, 0.216): x is the time and y the share of the turn, so at 0.322 s the bone
  // stands at 10 + 100 * 0.216 = 31.6 degrees.
  const Vector2 ease = BezierPoint(0.42f, 0, 0.58f, 1, 0.3f);
  // Gives (0.4625, 1.175), which is past the last key's angle: 127.5 degrees.
  const Vector2 spring = BezierPoint(0.3f, 1.6f, 0.6f, 1.2f, 0.5f);
  struct Case {
    std::string animation;
    float time;
    float rotation;
  };
  // Times outside the keys hold the nearest key, so 2 gives 110 and -1 gives 10. The bezier at 0.5
  // gives 60 because its control points are symmetric about the middle.
  const std::vector<Case> cases{
      {"linear", 0.25f, 35},          {"linear", 1.0f, 110},       {"linear", 2.0f, 110},
      {"stepped", 0.99f, 10},         {"stepped", 1.0f, 110},      {"bezier", 0.5f, 60},
      {"bezier", ease.x, 10 + 100 * ease.y},                      {"spring", spring.x, 10 + 100 * spring.y},
      {"linear", -1.0f, 10},
  };
  for (const Case& k : cases) {
    Skeleton s(data);
    data->FindAnimation(k.animation)->ApplyBones(s, k.time, 1.0f, {});
    EXPECT_NEAR(s.FindBone("a")->pose.rotation, k.rotation, 0.01f) << k.animation << " at " << k.time;
  }
  EXPECT_GT(spring.y, 1.0f) << "the spring case must overshoot to test anything";
}

TEST(SkeletonTimelines, TranslateAddsToSetupAndScaleMultipliesIt) {
  auto data = Inline(R"({
    "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 1, "y": 2, "scaleX": 2}],
    "animations": [{"name": "move", "bones": {"a": {
      "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": -4}],
      "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.5, "y": 3}]}}}]})");
  Skeleton s(data);
  // Halfway between the keys: x = 1 + 1, y = 2 - 2, scaleX = 2 * 1.25 and scaleY = 1 * 2, where
  // the setup scaleY is left at its default of 1.
  data->FindAnimation("move")->ApplyBones(s, 0.5f, 1.0f, {});
  const BonePose& p = s.FindBone("a")->pose;
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_FLOAT_EQ(p.scaleX, 2.5f);
  EXPECT_FLOAT_EQ(p.scaleY, 2.0f);
  EXPECT_FLOAT_EQ(data->FindAnimation("move")->duration, 1.0f);
}

TEST(SkeletonTimelines, AttachmentKeysHoldUntilTheNext) {
  auto data = Inline(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "mouth", "bone": "root", "attachment": "shut"}],
    "skins": [{"name": "default", "attachments": {"mouth": {
      "shut": {"type": "circle", "radius": 0.1}, "open": {"type": "circle", "radius": 0.2}}}}],
    "animations": [{"name": "talk", "slots": {"mouth": [
      {"time": 0.5, "attachment": "open"}, {"time": 0.8, "attachment": null}, {"time": 1, "attachment": "shut"}]}}]})");
  struct Case {
    float time;
    std::string shown;
  };
  // Before the first key at 0.5 the slot already shows that key's "open", not the setup's "shut".
  // The null key empties it from 0.8 on.
  const std::vector<Case> cases{{0.0f, "open"}, {0.49f, "open"}, {0.5f, "open"}, {0.8f, ""}, {0.9f, ""}, {1.2f, "shut"}};
  Skeleton s(data);
  for (const Case& k : cases) {
    data->FindAnimation("talk")->ApplyAttachments(s, k.time);
    const Attachment* a = s.FindSlot("mouth")->attachment();
    EXPECT_EQ(a != nullptr ? a->name : "", k.shown) << "at " << k.time;
  }
  data->FindAnimation("talk")->ResetKeyed(s);
  EXPECT_EQ(s.FindSlot("mouth")->attachment()->name, "shut");
}

}  // namespace
}  // namespace engine
