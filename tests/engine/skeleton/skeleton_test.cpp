/*
 * Checks how a skeleton turns local bone poses, skins and slot colours into world positions and
 * triangles. The tests build their data from two inline documents, Chain for bone arithmetic and
 * Dressed for skins, slots and drawing, and each constructs its own Skeleton, so no state passes
 * between them. Pose or scale changes go in first, UpdateWorldTransform then carries them from
 * parent to child, and only after that are world values read. The skin tests follow a slot's
 * attachment name through the current skin and then the default one, and the drawing tests compare
 * vertices and bounds with the attachments' own meshes.
 */
#include "engine/skeleton/skeleton.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/graphic.hpp"
#include "tests/engine/skeleton/skeleton_test_data.hpp"

namespace engine {
namespace {

using testing_skeleton::Inline;

// root -> a (at (1,0), turned up) -> b (2 along a, turned back level, doubled along x) -> c (1 along b) -> d.
std::shared_ptr<const SkeletonData> Chain() {
  // In the setup pose b lands at (1, 2), 2 up from a. Its x axis is level again and doubled, so
  // c's offset of 1 becomes 2 and puts c at (3, 2), and d's 0.5 becomes 1.
  return Inline(R"({"bones": [
    {"name": "root"},
    {"name": "a", "parent": "root", "x": 1, "rotation": 90, "length": 2},
    {"name": "b", "parent": "a", "x": 2, "rotation": -90, "scaleX": 2},
    {"name": "c", "parent": "b", "x": 1},
    {"name": "d", "parent": "c", "x": 0.5}]})");
}

// Compares x and y separately, because the rotations leave small rounding errors, and prints
// `what` to tell which case of a loop failed.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(SkeletonTransforms, ChainOfRotationScaleAndFlip) {
  struct Case {
    std::string name;
    float scaleX, scaleY;
    // Expected world positions of the bones with the same names.
    Vector2 a, b, c;
    // Expected world rotations in degrees.
    float aRotation, bRotation;
  };
  // A flip negates world x, so a still points up at 90 while b's level axis now points left, at
  // 180. Upside down negates y instead: a turns to -90 and b stays at 0.
  const std::vector<Case> cases{
      {"setup", 1, 1, {1, 0}, {1, 2}, {3, 2}, 90, 0},
      {"flipped", -1, 1, {-1, 0}, {-1, 2}, {-3, 2}, 90, 180},
      {"skeleton twice the size", 2, 2, {2, 0}, {2, 4}, {6, 4}, 90, 0},
      {"upside down", 1, -1, {1, 0}, {1, -2}, {3, -2}, -90, 0},
  };
  for (const Case& k : cases) {
    Skeleton s(Chain());
    s.SetScale(k.scaleX, k.scaleY);
    // The new scale reaches the bones' world values here, so the checks have to come after it.
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("a")->worldPosition(), k.a, k.name + " a");
    ExpectNear(s.FindBone("b")->worldPosition(), k.b, k.name + " b");
    ExpectNear(s.FindBone("c")->worldPosition(), k.c, k.name + " c");
    EXPECT_NEAR(s.FindBone("a")->WorldRotation(), k.aRotation, 1e-3f) << k.name;
    EXPECT_NEAR(s.FindBone("b")->WorldRotation(), k.bRotation, 1e-3f) << k.name;
    // The scale is expected as magnitudes: a mirrored skeleton shows in the rotation, not as a
    // negative scale. At twice the size b gives (4, 2), its own doubling times 2 along x.
    ExpectNear(s.FindBone("b")->WorldScale(), {2.0f * std::abs(k.scaleX), std::abs(k.scaleY)}, k.name + " b scale");
  }
}

// Edits one local pose and expects the whole branch below it to follow, then expects the setup
// pose to undo the edit.
TEST(SkeletonTransforms, LocalPoseChangesReachChildren) {
  Skeleton s(Chain());
  s.FindBone("a")->pose.rotation = 0.0f;  // a now points right: b sits at (3, 0), turned down
  s.UpdateWorldTransform();
  ExpectNear(s.FindBone("b")->worldPosition(), {3, 0}, "b");
  // With b turned down, c's offset of 1 doubles along b's axis to 2 downwards, from (3, 0) to (3,
  // -2).
  ExpectNear(s.FindBone("c")->worldPosition(), {3, -2}, "c");
  s.SetBonesToSetupPose();
  // Restoring the setup pose changes local values, so a second update is needed before c's world
  // position is read.
  s.UpdateWorldTransform();
  ExpectNear(s.FindBone("c")->worldPosition(), {3, 2}, "c back in setup");
}

// The target is in skeleton space while a bone's pose is relative to its parent, so SetPosition
// has to go back through b's rotation, doubling and flip. For the target (-2, -1), with b at (1,
// 2), the local offset is (-1.5, -3).
TEST(SkeletonTransforms, SetPositionPlacesABoneInSkeletonSpace) {
  struct Case {
    std::string name;
    bool flip;
    Vector2 target;
  };
  const std::vector<Case> cases{
      {"facing right", false, {5, 4}},
      {"flipped", true, {-5, 4}},
      {"behind its parent", false, {-2, -1}},
  };
  for (const Case& k : cases) {
    Skeleton s(Chain());
    s.SetFlipX(k.flip);
    s.UpdateWorldTransform();
    Bone& c = *s.FindBone("c");
    // No UpdateWorldTransform follows, so SetPosition itself must refresh the world position of c
    // and of its child d.
    c.SetPosition(k.target);
    ExpectNear(c.worldPosition(), k.target, k.name);
    // The child moved with it, at its usual offset along the (doubled) parent axis.
    const Vector2 dOffset{k.flip ? -1.0f : 1.0f, 0.0f};
    // For the target (5, 4) d is expected at (6, 4), and for the flipped target (-5, 4) at (-6,
    // 4).
    ExpectNear(s.FindBone("d")->worldPosition(), k.target + dOffset, k.name + " child");
    // The parent is untouched.
    ExpectNear(s.FindBone("b")->worldPosition(), {k.flip ? -1.0f : 1.0f, 2.0f}, k.name + " parent");
  }
}

TEST(SkeletonTransforms, FlipSetsTheHorizontalScaleSign) {
  Skeleton s(Chain());
  s.SetFlipX(true);
  EXPECT_TRUE(s.flipX());
  EXPECT_EQ(s.scaleX(), -1.0f);
  // Setting the same flip twice must not toggle it back: the call sets the sign of the scale and
  // does not multiply by -1.
  s.SetFlipX(true);
  EXPECT_EQ(s.scaleX(), -1.0f);
  s.SetFlipX(false);
  EXPECT_FALSE(s.flipX());
  EXPECT_EQ(s.scaleX(), 1.0f);
}

// Unknown names give null, not a failure, and parent() returns the same Bone object that FindBone
// does. The root is the bone without a parent.
TEST(SkeletonTransforms, FindBoneAndSlotByName) {
  Skeleton s(Chain());
  ASSERT_NE(s.FindBone("c"), nullptr);
  EXPECT_EQ(s.FindBone("c")->parent(), s.FindBone("b"));
  EXPECT_EQ(s.FindBone("missing"), nullptr);
  EXPECT_EQ(s.FindSlot("missing"), nullptr);
  EXPECT_EQ(s.root().parent(), nullptr);
}

// A head slot whose look depends on the skin, and a hat slot only some skins fill.
std::shared_ptr<const SkeletonData> Dressed() {
  // The head bone is turned by 90, so attachment points given along +x end up pointing up. "hurt"
  // exists only in the default skin and "hat" and "band" only in the enemy skin, which lets the
  // tests tell the two lookups apart.
  return Inline(R"({
    "bones": [{"name": "root"}, {"name": "head", "parent": "root", "rotation": 90}],
    "slots": [{"name": "head", "bone": "head", "attachment": "head"},
              {"name": "hat", "bone": "head", "attachment": "hat"},
              {"name": "hitbox", "bone": "head", "attachment": "box"}],
    "skins": [
      {"name": "default", "attachments": {
        "head": {"head": {"type": "circle", "radius": 0.2, "color": "#F4EDE1"},
                 "hurt": {"type": "circle", "radius": 0.2, "color": "#FF0000"}},
        "hitbox": {"box": {"type": "boundingbox", "points": [[0, -0.1], [0.4, -0.1], [0.4, 0.1], [0, 0.1]]}}}},
      {"name": "enemy", "attachments": {
        "head": {"head": {"type": "circle", "radius": 0.2, "color": "#2A2A2E"}},
        "hat": {"hat": {"type": "polygon", "points": [[0.3, -0.2], [0.3, 0.2], [0.5, 0]], "color": "#D8433B"},
                "band": {"type": "polygon", "points": [[0.2, -0.2], [0.2, 0.2], [0.3, 0]]}}}}
    ]})");
}

TEST(SkeletonSkins, SkinFirstThenDefaultSkin) {
  Skeleton s(Dressed());
  // The slot references are kept across the skin changes below, while attachment() is asked again
  // after each one because its answer changes with the skin.
  Slot& head = *s.FindSlot("head");
  Slot& hat = *s.FindSlot("hat");
  ASSERT_NE(head.attachment(), nullptr);
  EXPECT_EQ(head.attachment()->color, Color::FromHex(0xF4EDE1));
  EXPECT_EQ(hat.attachment(), nullptr) << "the default skin has no hat";
  // The slot keeps its wanted name even while nothing is found for it. That name is what makes the
  // hat appear once the enemy skin is set.
  EXPECT_EQ(hat.attachmentName(), "hat");

  ASSERT_TRUE(s.SetSkin("enemy"));
  EXPECT_EQ(head.attachment()->color, Color::FromHex(0x2A2A2E));
  ASSERT_NE(hat.attachment(), nullptr) << "the remembered name is found in the new skin";
  EXPECT_EQ(hat.attachment()->color, Color::FromHex(0xD8433B));
  EXPECT_NE(s.FindSlot("hitbox")->attachment(), nullptr) << "what the skin lacks comes from the default skin";

  // A skin name that is not found must leave the current skin in place.
  EXPECT_FALSE(s.SetSkin("nobody"));
  EXPECT_EQ(s.skin()->name(), "enemy");
  ASSERT_TRUE(s.SetSkin("default"));
  EXPECT_EQ(head.attachment()->color, Color::FromHex(0xF4EDE1));
  EXPECT_EQ(hat.attachment(), nullptr);
}

TEST(SkeletonSkins, AttachmentsSwitchByName) {
  Skeleton s(Dressed());
  EXPECT_TRUE(s.SetAttachment("head", "hurt"));
  EXPECT_EQ(s.FindSlot("head")->attachment()->color, Color::FromHex(0xFF0000));
  EXPECT_FALSE(s.SetAttachment("hat", "band")) << "only the enemy skin has a band";
  EXPECT_FALSE(s.SetAttachment("tail", "hurt")) << "no such slot";
  s.SetSkin("enemy");
  EXPECT_TRUE(s.SetAttachment("hat", "band"));
  EXPECT_EQ(s.FindSlot("hat")->attachment()->name, "band");
  EXPECT_TRUE(s.SetAttachment("hat", ""));
  EXPECT_EQ(s.FindSlot("hat")->attachment(), nullptr);
  // Back to the setup attachments, looked up through the current skin.
  s.SetSlotsToSetupPose();
  EXPECT_EQ(s.FindSlot("hat")->attachment()->name, "hat");
  // The head was showing "hurt". The setup name "head" comes back, and its colour is the enemy's
  // because the current skin is searched before the default one.
  EXPECT_EQ(s.FindSlot("head")->attachment()->color, Color::FromHex(0x2A2A2E));
}

TEST(SkeletonSkins, BoundingBoxInWorldSpaceAndNotDrawn) {
  Skeleton s(Dressed());
  s.SetFlipX(true);
  s.UpdateWorldTransform();
  std::vector<Vector2> box;
  // The head bone points up; the skeleton object stands at (10, 2).
  ASSERT_TRUE(s.BoundingBox(*s.FindSlot("hitbox"), box, Affine2::Translation({10, 2})));
  ASSERT_EQ(box.size(), 4u);
  // Bone-space -y is the right-hand side of the upward bone: +x facing right, -x once flipped.
  ExpectNear(box[0], {9.9f, 2.0f}, "corner 0");
  // The point (0.4, -0.1) turns by 90 to (0.1, 0.4), flips to (-0.1, 0.4) and moves by (10, 2) to
  // (9.9, 2.4).
  ExpectNear(box[1], {9.9f, 2.4f}, "corner 1");
  ExpectNear(box[2], {10.1f, 2.4f}, "corner 2");
  // A slot showing a circle has no box. The vector still holds four corners from the call above,
  // so this also checks that a failed call empties it.
  EXPECT_FALSE(s.BoundingBox(*s.FindSlot("head"), box));
  EXPECT_TRUE(box.empty());

  // Drawing skips it: only the head circle (the default skin has no hat) reaches the triangles.
  std::vector<Vertex> drawn;
  s.AppendTriangles(drawn, Affine2::Identity(), Color::White());
  EXPECT_EQ(drawn.size(), s.FindSlot("head")->attachment()->mesh.size());
}

// A vertex colour is the attachment's colour times the slot's and the skeleton's. Here the
// skeleton halves red for both attachments, and the slot halves alpha for the hat alone.
TEST(SkeletonDrawing, DrawOrderAndTints) {
  Skeleton s(Dressed());
  s.SetSkin("enemy");
  s.FindSlot("hat")->color = Color(1, 1, 1, 0.5f);
  s.color = Color(0.5f, 1, 1, 1);
  std::vector<Vertex> drawn;
  s.AppendTriangles(drawn, Affine2::Translation({3, 0}), Color::White());
  // Also the index where the hat's vertices begin, since the head is drawn first.
  const std::size_t headCount = s.FindSlot("head")->attachment()->mesh.size();
  ASSERT_EQ(drawn.size(), headCount + s.FindSlot("hat")->attachment()->mesh.size());
  const Color head = Color::FromHex(0x2A2A2E);
  const Color hat = Color::FromHex(0xD8433B);
  EXPECT_FLOAT_EQ(drawn.front().color.r, head.r * 0.5f) << "head first: it comes first in draw order";
  EXPECT_FLOAT_EQ(drawn.back().color.r, hat.r * 0.5f);
  EXPECT_FLOAT_EQ(drawn.back().color.a, 0.5f);
  // The hat's tip (0.5 along the upward head bone) lands above the object's position.
  bool tipFound = false;
  // The tip (0.5, 0) turns to (0, 0.5) and moves to (3, 0.5). Searching the hat's vertices keeps
  // the test free of their order within the mesh.
  for (std::size_t i = headCount; i < drawn.size(); ++i)
    tipFound |= std::abs(drawn[i].position.x - 3.0f) < 1e-4f && std::abs(drawn[i].position.y - 0.5f) < 1e-4f;
  EXPECT_TRUE(tipFound);

  // Reversing the draw order puts the hat first.
  std::reverse(s.drawOrder().begin(), s.drawOrder().end());
  // Emptied so that front() can only come from the second pass.
  drawn.clear();
  s.AppendTriangles(drawn, Affine2::Identity(), Color::White());
  // The hitbox slot now leads the order but adds no triangles, so the first vertex belongs to the
  // hat.
  EXPECT_FLOAT_EQ(drawn.front().color.r, hat.r * 0.5f);
}

// The box found without building triangles is the box of the triangles drawn, and a slot faded
// out takes no part in either.
TEST(SkeletonDrawing, BoundsMatchTheDrawnTriangles) {
  Skeleton s(Dressed());
  s.SetSkin("enemy");
  // The rotation matters: turning a finished box gives corners beyond the turned points, so Bounds
  // only matches if it transforms the points before taking the extremes.
  const Affine2 toWorld = Affine2::TRS({3, -1}, 30.0f, {1.5f, 1.5f});
  // Captures the skeleton by reference, so each call draws with the hat alpha set just before it.
  auto drawnBox = [&](Vector2& min, Vector2& max) {
    std::vector<Vertex> drawn;
    s.AppendTriangles(drawn, toWorld, Color::White());
    return Graphic::BoundsOf(drawn, min, max);
  };
  // The hat's points reach 0.5 along the bone, past the head circle's 0.2, so hiding the hat
  // really changes the box.
  for (const float hatAlpha : {1.0f, 0.0f}) {
    s.FindSlot("hat")->color.a = hatAlpha;
    Vector2 min, max, wantMin, wantMax;
    ASSERT_TRUE(drawnBox(wantMin, wantMax));
    ASSERT_TRUE(s.Bounds(toWorld, min, max)) << "hat alpha " << hatAlpha;
    EXPECT_FLOAT_EQ(min.x, wantMin.x) << "hat alpha " << hatAlpha;
    EXPECT_FLOAT_EQ(min.y, wantMin.y) << "hat alpha " << hatAlpha;
    EXPECT_FLOAT_EQ(max.x, wantMax.x) << "hat alpha " << hatAlpha;
    EXPECT_FLOAT_EQ(max.y, wantMax.y) << "hat alpha " << hatAlpha;
  }
  // With the whole skeleton faded out nothing is drawn and there is no box.
  s.color.a = 0.0f;
  Vector2 min, max;
  EXPECT_FALSE(s.Bounds(toWorld, min, max));
}

}  // namespace
}  // namespace engine
