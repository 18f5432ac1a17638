#include "actors/hero_rig.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/player.hpp"
#include "config/content_check.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "support/lines.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using nlohmann::json;
using S = PlayerEState;

using testing_support::Joined;

// The shipped rig, loaded once for the tests that only read it.
class HeroRigShipped : public test::ConfigFixture {
 protected:
  void SetUp() override {
    std::string error;
    rig_ = HeroRig::Load(HeroRig::kShippedFile, error);
    ASSERT_TRUE(rig_.has_value()) << error;
    EXPECT_TRUE(error.empty()) << error;
  }

  const engine::Animation& AnimationOf(S state) {
    const engine::Animation* animation = rig_->skeletonData->FindAnimation(rig_->Animation(state));
    EXPECT_NE(animation, nullptr) << PlayerEStateName(state);
    return animation != nullptr ? *animation : engine::Animation::Empty();
  }

  // The skeleton posed by `animation` alone at `time` (as if it were the only track).
  std::unique_ptr<engine::Skeleton> Posed(const engine::Animation& animation, float time) {
    auto skeleton = std::make_unique<engine::Skeleton>(rig_->skeletonData);
    animation.ApplyBones(*skeleton, time, 1.0f, {});
    animation.ApplyAttachments(*skeleton, time);
    skeleton->UpdateWorldTransform();
    return skeleton;
  }

  engine::Vector2 BonePosition(engine::Skeleton& skeleton, const std::string& name) {
    engine::Bone* bone = skeleton.FindBone(name);
    EXPECT_NE(bone, nullptr) << name;
    return bone != nullptr ? bone->worldPosition() : engine::Vector2{};
  }

  // Direction of gun1 -> gun2, degrees counter-clockwise from +x.
  float AimAngle(const engine::Animation& animation, float time) {
    auto skeleton = Posed(animation, time);
    const engine::Vector2 rear = BonePosition(*skeleton, rig_->strBoneGun1);
    const engine::Vector2 muzzle = BonePosition(*skeleton, rig_->strBoneGun2);
    return std::atan2(muzzle.y - rear.y, muzzle.x - rear.x) * 180.0f / std::numbers::pi_v<float>;
  }

  // Time of the first event `name` at or after `after`; -1 when there is none.
  static float EventTime(const engine::Animation& animation, const std::string& name, float after = 0.0f) {
    for (const engine::Event& e : animation.events)
      if (e.name() == name && e.time >= after) return e.time;
    return -1.0f;
  }

  std::optional<HeroRig> rig_;
};

float Turn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

TEST_F(HeroRigShipped, EveryOutfitWearsItsOwnSkinAndEveryWeaponShowsABowOrAGunNeverBoth) {
  std::set<std::string> skins;
  for (const PlayerOutfit& outfit : rig_->listPlayerOutfit) {
    EXPECT_NE(outfit.name, "default") << ItemIDName(outfit.id);
    EXPECT_TRUE(skins.insert(outfit.name).second) << outfit.name << " serves two outfits";
  }
  for (const SpineWeapon& weapon : rig_->listSpineWeapon) {
    // Dressed over the setup pose, which holds the first bow: each entry must undo what it does not use.
    engine::Skeleton skeleton(rig_->skeletonData);
    for (const WeaponAttackment& a : weapon.attackments) skeleton.SetAttachment(a.slot, a.attackment);
    const bool bow = skeleton.FindSlot("bowLimbs")->attachment() != nullptr;
    const bool gun = skeleton.FindSlot("gunBody")->attachment() != nullptr;
    EXPECT_NE(bow, gun) << weapon.name << ": bow " << bow << ", gun " << gun;
    if (gun) {
      EXPECT_EQ(skeleton.FindSlot("arrow")->attachment(), nullptr) << weapon.name << " shows an arrow";
    }
  }
}

// The aiming states, and the flights with an aim window: between "one" and "off" the bow must
// turn steadily through a wide arc, so when to tap matters.
TEST_F(HeroRigShipped, AimWindowsSweepTheBowSteadilyThroughAtLeastThirtyDegrees) {
  for (S state : {S::AttackLv4_1, S::AttackLv6_1, S::AttackLv6_2, S::AttackLv9_2, S::Jumplv1_1_2, S::JumpLv6_3_2,
                  S::JumpLv7_1_4, S::JumpBossLv5_1_2, S::JumpLv7_2_2, S::JumpLv8_2_2, S::JumpLv9_1_2, S::JumpLv11_2_2,
                  S::JumpLv11_1_1, S::JumpLv24_2_2, S::JumpLv21_4, S::JumpLv20_2, S::JumpLv20_3, S::JumpLv21_2}) {
    SCOPED_TRACE(std::string(PlayerEStateName(state)));
    const engine::Animation& animation = AnimationOf(state);
    const float open = EventTime(animation, "one");
    ASSERT_GE(open, 0.0f);
    const float close = EventTime(animation, "off", open);
    ASSERT_GT(close, open);
    const float start = AimAngle(animation, open);
    const float total = Turn(start, AimAngle(animation, close));
    EXPECT_GE(std::abs(total), 30.0f) << "from " << start << " degrees";
    // Steady: every tenth of the window turns the same way, and none stands still or jumps.
    constexpr int kSteps = 10;
    float previous = start;
    for (int i = 1; i <= kSteps; ++i) {
      const float angle = AimAngle(animation, open + (close - open) * static_cast<float>(i) / kSteps);
      const float step = Turn(previous, angle);
      EXPECT_GT(step * total, 0.0f) << "step " << i;
      EXPECT_LT(std::abs(step), std::abs(total) * 0.3f) << "step " << i;
      previous = angle;
    }
  }
}

// Jumps carry the height in the animation (the hero's object stays on the path): a flight takes
// the body 2 to 2.5 units up and lasts long enough for slow-motion aiming.
TEST_F(HeroRigShipped, FlightsLiftTheBodyAboutTwoUnitsForAboutASecondAndAHalf) {
  const float standing = BonePosition(*Posed(engine::Animation::Empty(), 0.0f), rig_->strBoneOrigin).y;
  for (S state : {S::Jumplv1_1_2, S::JumpLv6_3_2, S::JumpLv7_1_2, S::JumpLv7_1_4, S::JumpBossLv5_1_2}) {
    SCOPED_TRACE(std::string(PlayerEStateName(state)));
    const engine::Animation& animation = AnimationOf(state);
    EXPECT_GE(animation.duration, 1.2f);
    EXPECT_LE(animation.duration, 1.6f);
    float muzzle = -10.0f;
    float body = -10.0f;
    for (float t = 0.0f; t <= animation.duration; t += 0.05f) {
      auto skeleton = Posed(animation, t);
      muzzle = std::max(muzzle, BonePosition(*skeleton, rig_->strBoneGun2).y);
      body = std::max(body, BonePosition(*skeleton, rig_->strBoneOrigin).y);
    }
    EXPECT_GT(muzzle, 1.5f);
    EXPECT_GE(body - standing, 1.8f);
    EXPECT_LE(body - standing, 2.6f);
  }
}

// A slide keeps the whole figure, bow included, under 1 unit for long enough to pass below a
// bar: at the running speed of 3.2 units a second, 0.6 s is about two units of path.
TEST_F(HeroRigShipped, SlidesStayUnderOneUnitForMoreThanHalfASecond) {
  for (S state : {S::JumpLv12_2, S::JumpLv18_1_1}) {
    SCOPED_TRACE(std::string(PlayerEStateName(state)));
    const engine::Animation& animation = AnimationOf(state);
    constexpr float kStep = 0.02f;
    float longest = 0.0f;
    float run = 0.0f;
    for (float t = 0.0f; t <= animation.duration; t += kStep) {
      auto skeleton = Posed(animation, t);
      std::vector<engine::Vertex> triangles;
      skeleton->AppendTriangles(triangles, engine::Affine2::Identity(), engine::Color::White());
      float top = -10.0f;
      for (const engine::Vertex& v : triangles) top = std::max(top, v.position.y);
      run = top < 1.0f ? run + kStep : 0.0f;
      longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 0.6f);
  }
}

// A shot stays on its track after it ends, holding its last frame over the aim: it must leave the
// aim to the animations below (no rotation of the bones that carry the muzzle) and end at rest.
TEST_F(HeroRigShipped, TheShotLeavesTheAimAloneAndEndsAtRest) {
  const engine::Animation& shot = AnimationOf(S::Attack);
  const engine::SkeletonData& data = *rig_->skeletonData;
  std::set<int> carriers;
  for (int b = data.FindBone(rig_->strBoneGun2); b >= 0; b = data.bones[static_cast<std::size_t>(b)].parent)
    carriers.insert(b);
  EXPECT_FALSE(shot.boneTimelines.empty());
  for (const engine::BoneTimeline& timeline : shot.boneTimelines) {
    const engine::BoneData& bone = data.bones[static_cast<std::size_t>(timeline.bone)];
    SCOPED_TRACE(bone.name);
    if (timeline.property == engine::BoneTimeline::Property::Rotate) {
      EXPECT_FALSE(carriers.contains(timeline.bone));
    }
    const engine::Vector2 end = timeline.ValueAt(shot.duration);
    switch (timeline.property) {
      case engine::BoneTimeline::Property::Rotate:
        EXPECT_NEAR(end.x, bone.setup.rotation, 1e-3f);
        break;
      case engine::BoneTimeline::Property::Translate:
        EXPECT_NEAR(end.x, bone.setup.x, 1e-4f);
        EXPECT_NEAR(end.y, bone.setup.y, 1e-4f);
        break;
      case engine::BoneTimeline::Property::Scale:
        EXPECT_NEAR(end.x, bone.setup.scaleX, 1e-4f);
        EXPECT_NEAR(end.y, bone.setup.scaleY, 1e-4f);
        break;
    }
  }
}

// The game opens the aim window on "one" and shuts it on "off", one for one: a second "one"
// before the "off", an "off" with nothing open or a window left open at the end would leave
// the slow motion and the aim line out of step with the bow.
TEST_F(HeroRigShipped, EveryAnimationClosesEachAimWindowBeforeOpeningTheNext) {
  for (std::size_t index = 0; index < HeroRig::kAnimationCount; ++index) {
    const std::string& name = rig_->Animation(index);
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    const engine::Animation* animation = rig_->skeletonData->FindAnimation(name);
    ASSERT_NE(animation, nullptr);
    bool open = false;
    for (const engine::Event& e : animation->events) {
      if (e.name() == "one") {
        EXPECT_FALSE(open) << "\"one\" at " << e.time << " s while a window is open";
        open = true;
      } else if (e.name() == "off") {
        EXPECT_TRUE(open) << "\"off\" at " << e.time << " s with no window open";
        open = false;
      }
    }
    EXPECT_FALSE(open) << "the last window never closes";
  }
}

// Largest distance between a bone in one pose and the same bone in the other.
float PoseGap(const engine::Skeleton& a, const engine::Skeleton& b) {
  float gap = 0.0f;
  for (std::size_t i = 0; i < a.bones().size(); ++i)
    gap = std::max(gap, (a.bones()[i].worldPosition() - b.bones()[i].worldPosition()).Magnitude());
  return gap;
}

// A jump, a slide or a shot on the body's track as the path nodes order it: the states the nodes
// send, in order. He runs before and after.
struct Sequence {
  const char* what;
  std::vector<S> sent;
};

const std::vector<Sequence>& BodySequences() {
  static const std::vector<Sequence> sequences = {
      {"first jump", {S::Jumplv1_1_1, S::Jumplv1_1_3}},
      {"somersault", {S::JumpLv6_3_1, S::JumpLv6_3_3}},
      {"bounce", {S::JumpLv7_1_1, S::JumpLv7_1_3, S::JumpLv7_1_5}},
      {"high jump", {S::JumpLv7_2_1, S::JumpLv7_2_3}},
      {"long jump", {S::JumpLv8_2_1, S::JumpLv8_2_3}},
      {"double jump", {S::JumpLv11_2_1, S::JumpLv11_2_3}},
      {"somersault after a shot", {S::JumpLv9_1_1, S::JumpLv9_1_3}},
      {"hop onto a crouch", {S::JumpLv10_1_4, S::JumpLv10_1_6}},
      {"hop with a shot onto a crouch", {S::JumpLv11_1_1, S::JumpLv11_1_3}},
      {"hop into a slide", {S::JumpLv19_1_1, S::JumpLv19_1_2, S::JumpLv19_1_3}},
      {"hop into a slide with a shot", {S::JumpLv24_2_1, S::JumpLv24_2_2, S::JumpLv24_2_3}},
      {"slide", {S::JumpLv12_2}},
      {"long slide", {S::JumpLv18_1_1}},
      {"long slide into a leap with a shot", {S::JumpLv18_1_1, S::JumpLv18_1_2, S::JumpLv18_1_3}},
      {"slide with a shot", {S::JumpLv21_4}},
      {"kneeling shot", {S::JumpLv20_2}},
      {"running shot upward", {S::JumpLv20_3}},
      {"running shot downward", {S::JumpLv21_2}},
  };
  return sequences;
}

// What the hero plays for `sequence`: each state sent, and the flight a take-off queues after it.
std::vector<S> Played(const Sequence& sequence) {
  std::vector<S> played;
  for (S state : sequence.sent)
    for (S s = state; s != S::None; s = Player::FollowingState(s)) played.push_back(s);
  return played;
}

// Played one after the other, the hero's animations must meet pose to pose or he jumps between
// two frames: each ends where the next begins, the first begins and the last ends in the
// running pose, which also puts his feet back on the ground at the height he left it.
TEST_F(HeroRigShipped, EachSequenceMeetsTheRunAndItsOwnPartsPoseToPose) {
  constexpr float kJoin = 0.03f;
  const engine::Animation& run = AnimationOf(S::Run);
  for (const Sequence& sequence : BodySequences()) {
    SCOPED_TRACE(sequence.what);
    const engine::Animation* before = &run;
    float beforeEnd = 0.0f;  // the run cycle's first pose
    for (S state : Played(sequence)) {
      const engine::Animation& animation = AnimationOf(state);
      EXPECT_LT(PoseGap(*Posed(*before, beforeEnd), *Posed(animation, 0.0f)), kJoin)
          << before->name << " ends away from where " << animation.name << " begins";
      before = &animation;
      beforeEnd = animation.duration;
    }
    EXPECT_LT(PoseGap(*Posed(*before, beforeEnd), *Posed(run, 0.0f)), kJoin)
        << before->name << " does not end in the running pose";
  }
}

// The lowest point of the figure in `skeleton`'s pose.
float Lowest(const engine::Skeleton& skeleton) {
  std::vector<engine::Vertex> triangles;
  skeleton.AppendTriangles(triangles, engine::Affine2::Identity(), engine::Color::White());
  float lowest = 10.0f;
  for (const engine::Vertex& v : triangles) lowest = std::min(lowest, v.position.y);
  return lowest;
}

// The hero's object stays on the path, so the ground stays where his feet stand at rest all
// through: a knee, a foot or the bow below it would sink into the ground.
TEST_F(HeroRigShipped, NothingOfTheFigureSinksIntoTheGround) {
  constexpr float kStep = 0.02f;
  const float ground = Lowest(*Posed(engine::Animation::Empty(), 0.0f));
  for (const Sequence& sequence : BodySequences()) {
    SCOPED_TRACE(sequence.what);
    for (S state : Played(sequence)) {
      const engine::Animation& animation = AnimationOf(state);
      float lowest = 10.0f;
      float when = 0.0f;
      for (float t = 0.0f; t <= animation.duration + kStep * 0.5f; t += kStep) {
        const float low = Lowest(*Posed(animation, std::min(t, animation.duration)));
        if (low < lowest) {
          lowest = low;
          when = t;
        }
      }
      EXPECT_GT(lowest, ground - 0.06f) << animation.name << " at " << when << " s, the feet at rest at " << ground;
    }
  }
}

// Between two keys a bone turns at most about four turns a second (the quickest draw of the
// bow is about a thousand degrees a second): anything faster is a flick between two frames.
TEST_F(HeroRigShipped, NoBoneFlicksBetweenTwoKeys) {
  constexpr float kFastest = 1500.0f;  // degrees a second
  const engine::SkeletonData& data = *rig_->skeletonData;
  for (std::size_t index = 0; index < HeroRig::kAnimationCount; ++index) {
    const std::string& name = rig_->Animation(index);
    const engine::Animation* animation = name.empty() ? nullptr : data.FindAnimation(name);
    if (animation == nullptr) continue;
    for (const engine::BoneTimeline& timeline : animation->boneTimelines) {
      if (timeline.property != engine::BoneTimeline::Property::Rotate) continue;
      for (std::size_t k = 1; k < timeline.keys.size(); ++k) {
        const engine::BoneTimeline::Key& from = timeline.keys[k - 1];
        const engine::BoneTimeline::Key& to = timeline.keys[k];
        if (from.curve.type() == engine::Curve::Type::Stepped) continue;
        const float speed = std::abs(to.x - from.x) / std::max(to.time - from.time, 1e-4f);
        EXPECT_LE(speed, kFastest) << name << ": " << data.bones[static_cast<std::size_t>(timeline.bone)].name
                                   << " from " << from.time << " to " << to.time << " s";
      }
    }
  }
}

// A copy of the shipped content with the rig or the skeleton changed.
struct Breakage {
  const char* what;
  const char* file;                   // under skeletons/
  std::function<void(json&)> change;  // edits the parsed file
  const char* field;                  // the fault expected after "<copy>/skeletons/<file>: "
};

json& Entry(json& list, const char* key, const char* value) {
  for (json& entry : list)
    if (entry[key] == value) return entry;
  ADD_FAILURE() << "no entry with " << key << " = " << value;
  return list[0];
}

void Erase(json& list, const char* key, const char* value) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(&Entry(list, key, value) - &list[0]));
}

class HeroRigBroken : public test::ConfigFixture {};

TEST_F(HeroRigBroken, EachFaultNamesTheFileAndFieldAndTheCheckRefusesTheContent) {
  const Breakage cases[] = {
      {"an unknown animation", "hero_rig.json", [](json& j) { j["animations"]["Run"] = "sprint"; },
       "animations.Run: \"sprint\" is not an animation of hero.json"},
      {"an unknown hero state", "hero_rig.json", [](json& j) { j["animations"]["Dance"] = "idle"; },
       "animations.Dance: no hero state is called \"Dance\""},
      {"a state the hero plays himself left out", "hero_rig.json", [](json& j) { j["animations"].erase("Idle2"); },
       "animations: no animation for Idle2 (the hero plays it himself)"},
      {"an outfit of the catalogue left out", "hero_rig.json",
       [](json& j) { Erase(j["outfits"], "id", "OUTFIT_ULTIMATE_GHOST"); },
       "outfits: no entry for OUTFIT_ULTIMATE_GHOST (in the outfit catalogue)"},
      {"an outfit wearing a missing skin", "hero_rig.json", [](json& j) { j["outfits"][3]["name"] = "nobody"; },
       "outfits[3].name: \"nobody\" is not a skin of hero.json"},
      {"a weapon of the catalogue left out", "hero_rig.json",
       [](json& j) { Erase(j["weapons"], "weaponId", "WEAPON_BASE_2"); },
       "weapons: no entry for WEAPON_BASE_2 (a weapon of the Base group)"},
      {"a weapon attachment in an unknown slot", "hero_rig.json",
       [](json& j) { j["weapons"][2]["attackments"][0]["slot"] = "bowz"; },
       "weapons[2].attackments[0].slot: \"bowz\" is not a slot of hero.json"},
      {"a weapon attachment no skin has", "hero_rig.json",
       [](json& j) { j["weapons"][2]["attackments"][0]["attackment"] = "bow_nowhere"; },
       "weapons[2].attackments[0].attackment: \"bow_nowhere\" is in no skin for slot \"bowLimbs\""},
      {"a missing muzzle bone", "hero_rig.json", [](json& j) { j["bones"]["gun2"] = "muzzle"; },
       "bones.gun2: \"muzzle\" is not a bone of hero.json"},
      {"a ragdoll bone the skeleton lacks", "hero_rig.json",
       [](json& j) { j["ragdoll"]["stopBoneNames"].push_back("tail"); },
       "ragdoll.stopBoneNames[4]: \"tail\" is not a bone of hero.json"},
      {"a misspelt field", "hero_rig.json",
       [](json& j) {
         j["bone"] = j["bones"];
         j.erase("bones");
       },
       "bones: missing"},
      {"an aim window closed before it opens", "hero.json",
       [](json& j) {
         Entry(j["animations"], "name", "lv6_1")["events"] =
             json::array({{{"time", 0.2}, {"name", "off"}}, {{"time", 1.0}, {"name", "one"}}});
       },
       "animations.AttackLv6_1: \"lv6_1\" fires \"one\" with no \"off\" after it: slow motion would not end"},
      {"an aim window that never opens", "hero.json",
       [](json& j) { Entry(j["animations"], "name", "lv9_2").erase("events"); },
       "animations.AttackLv9_2: \"lv9_2\" never fires \"one\": its aim window would not open"},
  };
  for (const Breakage& c : cases) {
    SCOPED_TRACE(c.what);
    engine::test::TempDir copy;
    const std::filesystem::path dir = copy.Path() / "content";
    std::filesystem::copy(SLOWSHOT_TEST_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = dir / "skeletons" / c.file;
    json j;
    {
      std::ifstream in(file);
      j = json::parse(in);
    }
    c.change(j);
    copy.Write(std::filesystem::relative(file, copy.Path()), j.dump(1));
    const std::string expected = (dir / "skeletons" / "hero_rig.json").string() + ": " + c.field;

    const ContentCheck::Result result = ContentCheck::Run(dir);
    bool found = false;
    for (const std::string& line : result.faults) found = found || line == expected;
    EXPECT_TRUE(found) << "expected: " << expected << "\ngot:\n" << Joined(result.faults);

    UseContent(dir);
    std::string error;
    EXPECT_FALSE(HeroRig::Load(HeroRig::kShippedFile, error).has_value());
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    UseContent(SLOWSHOT_TEST_CONTENT_DIR);
  }
}

TEST_F(HeroRigBroken, AMissingSkeletonIsOneFaultAtTheRigsSkeletonField) {
  engine::test::TempDir copy;
  const std::filesystem::path dir = copy.Path() / "content";
  std::filesystem::copy(SLOWSHOT_TEST_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir / "skeletons" / "hero.json");
  const ContentCheck::Result result = ContentCheck::Run(dir);
  ASSERT_EQ(result.faults.size(), 1u) << Joined(result.faults);
  EXPECT_EQ(result.faults[0], (dir / "skeletons" / "hero_rig.json").string() +
                                  ": skeleton: no skeleton file \"hero.json\" beside the table");
}

}  // namespace
}  // namespace game
