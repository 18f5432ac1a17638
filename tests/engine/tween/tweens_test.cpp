/*
 * Drives tweens through a stepped engine, frame by frame at 1/60 s, and checks where they land,
 * when they call back and what stops them. A test makes objects, starts a tween through a factory
 * call, then steps a known number of frames and reads the target and the returned handle. The
 * parameterised suites put the differences into case structs whose functions make or end a tween,
 * so one test body serves a whole table. Frame counts follow from durations: 0.5 s is 30 steps.
 * Setters such as SetEase or SetDelay are chained before the first step, so they are in place when
 * the tween first advances.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/tween/tweens.hpp"
#include "tween_fixture.hpp"

using engine::Ease;
using engine::GameObject;
using engine::Time;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
using Strings = std::vector<std::string>;

namespace {

class Holder : public engine::Component {
 public:
  // Starts at 0 and is written only through tween setters or by a test. Living in a component, it
  // can disappear with its owner, which the tests of destroyed targets rely on.
  float value = 0.0f;
};

// Logs its LateUpdate, and what it sees of its object's x when the frame is drawn.
class FrameWatcher : public engine::Graphic {
 public:
  // Keeps a reference, so the log has to outlive the component.
  explicit FrameWatcher(Strings& log) : log_(log) {}
  void LateUpdate() override { log_.push_back("LateUpdate"); }
  // std::to_string prints a float with six decimals, so an x of 2 is logged as "Draw x=2.000000",
  // the exact text the order test expects.
  void Submit(engine::DrawList&) override { log_.push_back("Draw x=" + std::to_string(transform().position().x)); }

 private:
  Strings& log_;
};

}  // namespace

// Gives the plain tests their suite name and is also the base of the parameterised fixtures below,
// which therefore share the same object and stepping helpers.
class TweenTweens : public testing_support::TweenFixture {};

TEST_F(TweenTweens, AMoveLandsExactlyOnItsEndAndCompletesOnce) {
  GameObject* box = MakeObject("box", {1, 1, 0});
  // 3.3 and -1.7 have no exact binary form, so the exact comparison at the end is a strict one: a
  // position built up from small steps could easily miss it by a rounding error.
  const Vector3 end{3.3f, -1.7f, 0.25f};
  int completions = 0;
  const Tween move = Tweens::Move(box->transform(), end, 1.0f).OnComplete([&] { ++completions; });

  Steps(30);
  // Half the time with the default out-quad curve: three quarters of the way.
  EXPECT_NEAR(box->transform().position().x, 1.0f + 0.75f * 2.3f, 0.02f);
  // Stops one frame short, at 59 of 60, to show that the tween does not finish early.
  Steps(29);
  EXPECT_TRUE(move.IsActive());
  EXPECT_NE(box->transform().position(), end);
  Step();  // sixty frames of 1/60 s
  EXPECT_EQ(box->transform().position(), end);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(move.IsActive());
  // Half a second more shows that a finished tween neither calls back again nor moves the box.
  Steps(30);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(box->transform().position(), end);
}

// Every kind of tween lands exactly on its end value.
struct KindCase {
  const char* name;
  // Runs inside the test body, because the objects it works on exist only there. A case uses just
  // the arguments it needs.
  std::function<Tween(GameObject&, engine::Camera&, Holder&)> make;
  // Compares exactly, without a tolerance. It must be false halfway through as well, so a case
  // needs an end value that differs from the start set up in the test.
  std::function<bool(GameObject&, engine::Camera&, Holder&)> atEnd;
};
// GoogleTest finds this overload by argument type and prints the case name in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class TweenKinds : public TweenTweens, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, LandOnTheirEndValue) {
  // The parent's offset keeps world and local positions apart: the child's local (1, 1, 0) is (11,
  // 21, 0) in the world. A tween that mixed up the two spaces would end in the wrong place.
  GameObject* parent = MakeObject("parent", {10, 20, 0});
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({1, 1, 0});
  child->transform().SetLocalScale({2, 2, 1});
  GameObject* eye = MakeObject("eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5.0f);
  auto* holder = child->AddComponent<Holder>();
  holder->value = -3.0f;

  // The in-out cubic curve is at 4 x 0.5^3 = 0.5 after half the time, so the check after 30 frames
  // sees a value well away from both ends.
  const Tween tween = GetParam().make(*child, *camera, *holder).SetEase(Ease::InOutCubic);
  Steps(30);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(GetParam().atEnd(*child, *camera, *holder));
  Steps(30);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(GetParam().atEnd(*child, *camera, *holder));
}

// The function given last turns the case name into part of the test name. GoogleTest wants such
// names unique and made of letters and digits, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, TweenKinds,
    ::testing::Values(
        KindCase{"WorldPosition",
                 [](GameObject& o, auto&, auto&) {
                   // Under a parent at (10, 20, 0) this world position is local (-6, -15, 0).
                   return Tweens::Move(o.transform(), {4, 5, 0}, 1);
                 },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().position() == Vector3{4, 5, 0};
                 }},
        KindCase{"LocalPosition",
                 [](GameObject& o, auto&, auto&) {
                   return Tweens::MoveLocal(o.transform(), {-2, 7, 0}, 1);
                 },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().localPosition() == Vector3{-2, 7, 0};
                 }},
        KindCase{"WorldX", [](GameObject& o, auto&, auto&) { return Tweens::MoveX(o.transform(), 0.5f, 1); },
                 [](GameObject& o, auto&, auto&) {
                   // The y of 21 is the parent's 20 plus the child's 1: the untouched axis has to
                   // keep its world value.
                   return o.transform().position() == Vector3{0.5f, 21, 0};
                 }},
        KindCase{"WorldY", [](GameObject& o, auto&, auto&) { return Tweens::MoveY(o.transform(), -4, 1); },
                 [](GameObject& o, auto&, auto&) {
                   // Here x is the axis left alone, at 10 + 1 = 11.
                   return o.transform().position() == Vector3{11, -4, 0};
                 }},
        KindCase{"LocalX", [](GameObject& o, auto&, auto&) { return Tweens::MoveLocalX(o.transform(), 9, 1); },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().localPosition() == Vector3{9, 1, 0};
                 }},
        KindCase{"LocalY", [](GameObject& o, auto&, auto&) { return Tweens::MoveLocalY(o.transform(), 9, 1); },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().localPosition() == Vector3{1, 9, 0};
                 }},
        KindCase{"UniformScale", [](GameObject& o, auto&, auto&) { return Tweens::Scale(o.transform(), 0.0f, 1); },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().localScale() == Vector3{0, 0, 0};
                 }},
        KindCase{"Scale",
                 [](GameObject& o, auto&, auto&) {
                   // The z scale is 1 at both ends, so only x and y change.
                   return Tweens::Scale(o.transform(), {3, 1.5f, 1}, 1);
                 },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().localScale() == Vector3{3, 1.5f, 1};
                 }},
        KindCase{"Rotation", [](GameObject& o, auto&, auto&) { return Tweens::Rotate(o.transform(), 270, 1); },
                 [](GameObject& o, auto&, auto&) { return o.transform().localRotation() == 270.0f; }},
        KindCase{"OrthographicSize", [](auto&, engine::Camera& c, auto&) { return Tweens::OrthographicSize(c, 8, 1); },
                 [](auto&, engine::Camera& c, auto&) { return c.orthographicSize() == 8.0f; }},
        KindCase{"Float",
                 [](auto&, auto&, Holder& h) {
                   // The getter supplies the start, -3 in this test, and the setter receives each
                   // new value. SetTarget ties the tween to the component that both lambdas refer
                   // to.
                   return Tweens::To([&h] { return h.value; }, [&h](float v) { h.value = v; }, 0.6f, 1).SetTarget(h);
                 },
                 [](auto&, auto&, Holder& h) { return h.value == 0.6f; }},
        KindCase{"Vector",
                 [](GameObject& o, auto&, auto&) {
                   // No target is set here, so nothing links this tween to the object its lambdas
                   // capture by reference; the object has to stay alive as long as the tween runs,
                   // as it does in this test.
                   return Tweens::To([&o] { return o.transform().localScale(); },
                                     [&o](Vector3 s) { o.transform().SetLocalScale(s); }, Vector3{0.1f, 0.2f, 0.3f}, 1);
                 },
                 [](GameObject& o, auto&, auto&) {
                   return o.transform().localScale() == Vector3{0.1f, 0.2f, 0.3f};
                 }},
        KindCase{"Text",
                 [](GameObject& o, auto&, auto&) {
                   // The setter is handed a view of the characters, so it makes a string of its
                   // own before storing the name.
                   return Tweens::Text([&o] { return o.name(); },
                                       [&o](std::string_view s) { o.SetName(std::string(s)); }, "+250", 1);
                 },
                 [](GameObject& o, auto&, auto&) { return o.name() == "+250"; }}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTweens, OneAxisMovesLeaveTheOtherAxesToOtherCode) {
  GameObject* box = MakeObject("box", {0, 0, 0});
  Tweens::MoveX(box->transform(), 6, 1);
  for (int frame = 1; frame <= 60; ++frame) {
    // Game code lifts the box between the tween's frames; the x tween must not put y back.
    box->transform().SetPosition({box->transform().position().x, static_cast<float>(frame), 0});
    // The loop sets y to the frame number before this step and reads it afterwards. A tween that
    // wrote back the whole position it had stored at its start would return y to 0.
    Step();
    ASSERT_EQ(box->transform().position().y, static_cast<float>(frame));
  }
  EXPECT_EQ(box->transform().position().x, 6.0f);
}

TEST_F(TweenTweens, ADelayedTweenStartsFromWhereItsObjectIsWhenTheWaitEnds) {
  GameObject* icon = MakeObject("icon", {0, 0, 0});
  int updates = 0;
  // The 0.5 s wait takes 30 frames and the move another 30. Linear easing keeps the expected
  // midpoint simple to work out.
  Tweens::Move(icon->transform(), {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
  Steps(15);
  EXPECT_EQ(updates, 0);
  icon->transform().SetPosition({4, 0, 0});  // placed by game code during the wait
  // Fifteen frames finish the wait and fifteen more bring the move to its middle: 4 + 6 x 0.5 = 7.
  // Had the start been read at creation, x would be near 5. The tolerance of 0.25 allows for one
  // frame either way, which is 6 / 30 = 0.2 units.
  Steps(15 + 15);
  EXPECT_GT(updates, 0);
  EXPECT_NEAR(icon->transform().position().x, 4.0f + 6.0f * 0.5f, 0.25f);
  // One frame more than the 15 that remain, for the same one-frame allowance.
  Steps(16);
  EXPECT_EQ(icon->transform().position().x, 10.0f);
}

// How long a 0.5 s tween takes under a time scale, on game or real time.
struct ClockCase {
  const char* name;
  float timeScale;
  // Passed to SetUpdate: true makes the tween run on real time, which the time scale does not
  // slow.
  bool realTime;
  int frames;  // sixtieths of a second of real time to finish; -1: never
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TweenClock : public TweenTweens, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, FollowsItsTimeBase) {
  // Set before the tween is made, so the scale holds from its first frame.
  Time::SetTimeScale(GetParam().timeScale);
  float value = 0.0f;
  const Tween tween =
      Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetUpdate(GetParam().realTime);
  // StepUntil gives the number of frames it took, or -1 when the limit runs out first. The limit
  // of 200 lies above the slowest finishing case, 30 / 0.2 = 150 frames.
  const int frames = StepUntil([&] { return !tween.IsActive(); }, 200);
  if (GetParam().frames < 0) {
    EXPECT_EQ(frames, -1);
    EXPECT_EQ(value, 0.0f);
  } else {
    // One frame of slack on each side, since adding up scaled frame times in floating point can
    // cross the end a frame early or late.
    EXPECT_GE(frames, GetParam().frames - 1);
    EXPECT_LE(frames, GetParam().frames + 1);
    EXPECT_EQ(value, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(TimeBases, TweenClock,
                         ::testing::Values(ClockCase{"GameTime", 1.0f, false, 30},
                                           ClockCase{"GameTimeInSlowMotion", 0.2f, false, 150},
                                           ClockCase{"GameTimeStopsWhilePaused", 0.0f, false, -1},
                                           ClockCase{"RealTimeInSlowMotion", 0.2f, true, 30},
                                           ClockCase{"RealTimeRunsWhilePaused", 0.0f, true, 30}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

// A tween whose target is destroyed stops without any further callback.
struct DeathCase {
  const char* name;
  // Makes the tween on one of the objects and returns what to destroy.
  std::function<std::pair<Tween, engine::Object*>(GameObject& parent, GameObject& child)> make;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class TweenTargetDeath : public TweenTweens, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(TweenTargetDeath, StopsSilently) {
  GameObject* parent = MakeObject("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  // The tween comes back together with the object to destroy, because the two can differ: one case
  // scales the child but destroys its parent.
  auto [tween, victim] = GetParam().make(*parent, *child);
  int updates = 0;
  int completions = 0;
  // The callbacks are attached through the handle after the tween was made, and before any step,
  // so both counters see its whole life.
  tween.OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  // Six frames are 0.1 s of 0.5 s, so the tween is under way, or the delayed call still waiting,
  // when its target goes.
  Steps(6);
  // dynamic_cast yields null for a component, which sends it to the other branch. Destroying a
  // component leaves its game object in place, so the two branches test different ways for a
  // target to go.
  if (auto* object = dynamic_cast<GameObject*>(victim)) {
    GameObject::Destroy(object);
  } else {
    GameObject::Destroy(dynamic_cast<engine::Component*>(victim));
  }
  Step();  // the destroy happens at the end of this frame
  // Counted after the frame of the destroy, because the tween may still update during that frame.
  // From here on the number must not change.
  const int updatesAtDeath = updates;
  Steps(60);
  EXPECT_EQ(updates, updatesAtDeath);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TweenTargetDeath,
    ::testing::Values(
        DeathCase{"MoveOfTheObject",
                  [](GameObject&, GameObject& c) {
                    return std::pair{Tweens::Move(c.transform(), {5, 5, 0}, 0.5f), static_cast<engine::Object*>(&c)};
                  }},
        DeathCase{"MoveOfAChildWhoseParentDies",
                  [](GameObject& p, GameObject& c) {
                    // Destroying the parent takes the child with it, so a tween has to stop even
                    // when its own target was not the object named in the call.
                    return std::pair{Tweens::Scale(c.transform(), 3.0f, 0.5f), static_cast<engine::Object*>(&p)};
                  }},
        DeathCase{"PathFlightOfTheObject",
                  [](GameObject&, GameObject& c) {
                    // Static storage keeps the points valid after this lambda has returned.
                    static const std::array<Vector3, 3> points{Vector3{4, 0, 0}, Vector3{1, 2, 0}, Vector3{3, 2, 0}};
                    return std::pair{Tweens::Path(c.transform(), points, 0.5f), static_cast<engine::Object*>(&c)};
                  }},
        DeathCase{"CameraSize",
                  [](GameObject&, GameObject& c) {
                    // Only the camera is destroyed in this case; the child object that carries it
                    // lives on.
                    auto* camera = c.AddComponent<engine::Camera>();
                    return std::pair{Tweens::OrthographicSize(*camera, 2, 0.5f), static_cast<engine::Object*>(camera)};
                  }},
        DeathCase{"FloatBoundToAComponent",
                  [](GameObject&, GameObject& c) {
                    auto* h = c.AddComponent<Holder>();
                    // Both lambdas hold a bare pointer to the component. SetTarget is what makes
                    // the tween stop with it; otherwise they would go on reading and writing
                    // through a dangling pointer.
                    Tween tween = Tweens::To([h] { return h->value; }, [h](float v) { h->value = v; }, 1, 0.5f);
                    return std::pair{tween.SetTarget(*h), static_cast<engine::Object*>(h)};
                  }},
        DeathCase{"DelayedCallBoundToAnObject",
                  [](GameObject&, GameObject& c) {
                    // The failure sits inside the callback, so the case fails by itself if the
                    // call is made once its object has gone.
                    Tween call = Tweens::DelayedCall(0.5f, [] { FAIL() << "called after its object died"; });
                    return std::pair{call.SetTarget(c), static_cast<engine::Object*>(&c)};
                  }}),
    [](const ::testing::TestParamInfo<DeathCase>& p) { return std::string(p.param.name); });

// Kill leaves the value where it is; Complete and Kill(true) jump to the end and call back once.
struct EndingCase {
  const char* name;
  // Takes the handle and the object, since a tween can be ended through either one.
  std::function<void(Tween&, GameObject&)> end;
  bool atEnd;
  int completions;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class TweenEnding : public TweenTweens, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(TweenEnding, EndsTheTweenAsAsked) {
  GameObject* box = MakeObject("box");
  int completions = 0;
  Tween tween = Tweens::MoveX(box->transform(), 8, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Steps(30);
  // With linear easing this is about 8 x 30 / 60 = 4. The value is read, not computed, so the
  // cases that stop in place can be compared exactly.
  const float midway = box->transform().position().x;
  ASSERT_GT(midway, 3.0f);
  GetParam().end(tween, *box);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, GetParam().completions);
  const float expected = GetParam().atEnd ? 8.0f : midway;
  EXPECT_EQ(box->transform().position().x, expected);
  Steps(60);  // nothing moves it any more
  EXPECT_EQ(box->transform().position().x, expected);
  EXPECT_EQ(completions, GetParam().completions);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TweenEnding,
    ::testing::Values(EndingCase{"Kill", [](Tween& tween, GameObject&) { tween.Kill(); }, false, 0},
                      EndingCase{"KillCompleting", [](Tween& tween, GameObject&) { tween.Kill(true); }, true, 1},
                      EndingCase{"Complete", [](Tween& tween, GameObject&) { tween.Complete(); }, true, 1},
                      EndingCase{"CompleteTwice",
                                 [](Tween& tween, GameObject&) {
                                   // The second call finds the tween already finished and must not
                                   // call back again, hence one completion.
                                   tween.Complete();
                                   tween.Complete();
                                 },
                                 true, 1},
                      EndingCase{"KillThenComplete",
                                 [](Tween& tween, GameObject&) {
                                   tween.Kill();
                                   tween.Complete();
                                 },
                                 false, 0},
                      EndingCase{"CompleteAnEndlessYoyo",
                                 [](Tween& tween, GameObject&) {
                                   // A loop count of -1 repeats without end, so there is no last
                                   // pass to jump to. Completing still has to land on 8, the end
                                   // value of the forward pass, and call back once.
                                   tween.SetLoops(-1, engine::LoopType::Yoyo);
                                   tween.Complete();
                                 },
                                 true, 1},
                      EndingCase{"KillByTarget", [](Tween&, GameObject& box) { EXPECT_EQ(Tweens::Kill(box), 1); },
                                 false, 0}),
    [](const ::testing::TestParamInfo<EndingCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTweens, TheReviveFlightRisesPassesTheApexAndLandsSmoothly) {
  // From p over the apex A down to the revive point r, as the hero flies back.
  const Vector3 p{0, 0, 0};
  const Vector3 r{10, 2, 0};
  // With these numbers the apex is at x = (0 + 70) / 10 = 7 and y = 2 + 3 = 5.
  const Vector3 apex{(3 * p.x + 7 * r.x) / 10, r.y + 3, p.z};
  const Vector3 d{1, 0, 0};
  // The points come in threes: where a segment ends, the control point it leaves by and the one it
  // arrives by. The first segment runs from p to the apex, the second from there to r. The
  // controls apex - d and apex + d lie on one level line through the apex, so the direction does
  // not jump where the segments meet.
  const std::array<Vector3, 6> points{apex, p + Vector3{0, 1, 0}, apex - d, r, apex + d, r + Vector3{0, 1, 0}};
  GameObject* hero = MakeObject("hero", p);
  int completions = 0;
  // Ten units a second: the distance is the root of 104, about 10.2, which gives 1.02 s or a
  // little over 61 frames.
  const float duration = Vector3::Distance(p, r) / 10.0f;
  const Tween flight =
      Tweens::Path(hero->transform(), points, duration).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

  std::vector<Vector3> trail{p};
  // The size limit ends the loop if the flight does not finish; the completion count checked next
  // tells the two outcomes apart.
  while (flight.IsActive() && trail.size() < 200) {
    Step();
    trail.push_back(hero->transform().position());
  }
  ASSERT_EQ(completions, 1);
  EXPECT_EQ(trail.back(), r);
  // The first frame rises almost straight up, towards the control point above the start.
  const Vector3 first = trail[1] - trail[0];
  EXPECT_GT(first.y, 3.0f * std::abs(first.x));
  // Passes the apex, and never climbs above it.
  float closest = 1e9f;
  for (const Vector3& q : trail) {
    closest = std::min(closest, Vector3::Distance(q, apex));
    EXPECT_LE(q.y, apex.y + 0.01f);
  }
  // The trail holds one point a frame, roughly 0.2 units apart, so the nearest may lie about half
  // a step from the apex itself.
  EXPECT_LT(closest, 0.15f);
  // Smooth: even steps (linear ease, even speed), turning one way only and never sharply. The
  // tightest bends, leaving the start and rounding the apex, turn about 15 degrees in a frame;
  // a corner at the apex would turn more than twice that at once.
  for (std::size_t i = 2; i < trail.size(); ++i) {
    const engine::Vector2 a = (trail[i - 1] - trail[i - 2]).xy();
    const engine::Vector2 b = (trail[i] - trail[i - 1]).xy();
    // The last step is left out: 1.02 s is not a whole number of frames, so the final one covers
    // only the short remainder.
    if (i + 1 < trail.size()) {
      EXPECT_NEAR(b.Magnitude(), a.Magnitude(), 0.05f * a.Magnitude()) << "frame " << i;
    }
    // The signed angle between two successive steps, in degrees: positive turns left, negative
    // right. This flight bends to the right all the way, so the upper limit of 0.5 is only room
    // for rounding.
    const float turn = std::atan2(engine::Vector2::Cross(a, b), engine::Vector2::Dot(a, b)) * 57.2958f;
    EXPECT_LT(turn, 0.5f) << "frame " << i;
    EXPECT_GT(turn, -20.0f) << "frame " << i;
  }
}

TEST_F(TweenTweens, APathTweenCanFaceTheWayItTravels) {
  // One segment from the origin to (6, 0, 0). Its control points stand straight above the two
  // ends, so the arch leaves going up, is level at x = 3 and arrives going down.
  const std::array<Vector3, 3> points{Vector3{6, 0, 0}, Vector3{0, 3, 0}, Vector3{6, 3, 0}};
  GameObject* arrow = MakeObject("arrow");
  Tweens::Path(arrow->transform(), points, 1, 10, engine::PathHeading::AlongPath).SetEase(Ease::Linear);
  Step();
  EXPECT_GT(arrow->transform().rotation(), 60.0f);  // leaving upwards
  Steps(29);
  EXPECT_NEAR(arrow->transform().rotation(), 0.0f, 10.0f);  // level at the top of the arch
  Steps(30);
  EXPECT_LT(arrow->transform().rotation(), -60.0f);  // arriving downwards
}

TEST_F(TweenTweens, SnappingWritesWholeUnits) {
  std::vector<float> written;
  // The getter returns 0 every time and the setter only records, so the tween has to advance from
  // its own clock and not from reading back what it wrote.
  Tweens::To([] { return 0.0f; }, [&](float v) { written.push_back(v); }, 7, 0.5f).SetSnapping(true);
  Steps(30);
  ASSERT_FALSE(written.empty());
  for (float v : written) EXPECT_EQ(v, std::round(v));
  EXPECT_EQ(written.back(), 7.0f);
}

TEST_F(TweenTweens, TweensWriteAfterLateUpdateAndBeforeTheDraw) {
  engine::NullRenderBackend backend;
  engine.SetRenderBackend(&backend);
  GameObject* box = MakeObject("box");
  box->AddComponent<FrameWatcher>(log);
  // With a duration of 0 the tween goes straight to its end in the first frame, so a single step
  // shows the whole order. The drawn x is 2 only if the write came before the draw.
  Tweens::MoveX(box->transform(), 2, 0).OnUpdate([&] { log.push_back("Tween"); });
  Step();
  // The extra parentheses are needed because the preprocessor would split the braced list at its
  // commas into separate macro arguments.
  EXPECT_EQ(log, (Strings{"LateUpdate", "Tween", "Draw x=2.000000"}));
}

// A count hands out whole numbers, each different from the one before, moving one way only, and
// ends exactly on its last number.
struct CountCase {
  const char* name;
  int from;
  int to;
  float duration;
  Ease ease;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class TweenCount : public TweenTweens, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TweenCount, WritesEachNewWholeNumberOnceAndEndsOnTheLast) {
  const CountCase& c = GetParam();
  std::vector<int> written;
  const Tween count = Tweens::CountTo([&](int n) { written.push_back(n); }, c.from, c.to, c.duration).SetEase(c.ease);
  const int frames = StepUntil([&] { return !count.IsActive(); }, 120);
  // A count with no duration still takes one frame, hence the lower bound of 1. Otherwise 0.5 s
  // gives 30 and 1 s gives 60.
  EXPECT_EQ(frames, std::max(1, static_cast<int>(std::lround(c.duration * 60.0f))));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), c.to);
  const int step = c.to >= c.from ? 1 : -1;
  // Starts one before the first number, so that writing the start itself is allowed. Counting down
  // from 1200, it begins at 1201; for 7 to 7 it begins at 6, and a single 7 passes.
  int previous = c.from - step;
  for (int n : written) {
    EXPECT_GT(static_cast<long long>(n - previous) * step, 0) << "after " << previous;
    previous = n;
  }
  // At most every number from start to end, both included: 3 to 9 allows seven. The subtraction is
  // done in long long so that distant ends cannot overflow an int.
  EXPECT_LE(written.size(), static_cast<std::size_t>(std::abs(static_cast<long long>(c.to) - c.from) + 1));
}

// The largest count ends on 2,000,000,001, where neighbouring floats are 128 apart; a float would
// round it to 2,000,000,000, so the last number has to come from integer or double arithmetic.
INSTANTIATE_TEST_SUITE_P(Counts, TweenCount,
                         ::testing::Values(CountCase{"Up", 0, 250, 1.0f, Ease::OutQuad},
                                           CountCase{"Down", 1200, 950, 0.5f, Ease::OutQuad},
                                           CountCase{"ThroughZero", -40, 40, 0.5f, Ease::InOutSine},
                                           CountCase{"Unchanged", 7, 7, 0.5f, Ease::OutQuad},
                                           CountCase{"Instant", 3, 9, 0.0f, Ease::OutQuad},
                                           CountCase{"LargerThanAFloatHolds", 0, 2'000'000'001, 1.0f, Ease::OutQuad}),
                         [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTweens, ALinearCountOfSixtyOverASecondGoesUpByOneEachFrame) {
  std::vector<int> written;
  Tweens::CountTo([&](int n) { written.push_back(n); }, 0, 60, 1.0f).SetEase(Ease::Linear);
  std::vector<int> expected;
  for (int frame = 1; frame <= 60; ++frame) {
    Step();
    expected.push_back(frame);
    // Comparing the whole list after each frame catches a number that rounding delays or skips in
    // the very frame where it happens. The start value 0 is not expected in the list, as the first
    // step already gives 1.
    ASSERT_EQ(written, expected);
  }
}

TEST_F(TweenTweens, ANaNOrInfiniteEndDurationOrPointIsRefusedAndTheTargetKeepsItsValue) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  GameObject* box = MakeObject("box", {1, 2, 0});
  Holder* holder = box->AddComponent<Holder>();
  holder->value = 4.0f;
  // Only one control point is bad, so the check has to look at every point and not just at the end
  // of the path.
  const std::array<Vector3, 3> badPath{Vector3{1, 1, 0}, Vector3{kNaN, 0, 0}, Vector3{2, 2, 0}};
  bool called = false;
  struct Case {
    const char* name;
    // Delays making the tween until the loop calls it, so that its log line falls within that
    // case's capture.
    std::function<Tween()> make;
  };
  const Case cases[] = {
      {"move to NaN", [&] { return Tweens::Move(box->transform(), {kNaN, 0, 0}, 1.0f); }},
      {"move for ever", [&] { return Tweens::Move(box->transform(), {5, 5, 0}, kInf); }},
      {"x to infinity", [&] { return Tweens::MoveX(box->transform(), -kInf, 1.0f); }},
      {"scale to NaN", [&] { return Tweens::Scale(box->transform(), kNaN, 1.0f); }},
      {"turn to infinity", [&] { return Tweens::Rotate(box->transform(), kInf, 1.0f); }},
      {"a float to NaN",
       [&] { return Tweens::To([&] { return holder->value; }, [&](float v) { holder->value = v; }, kNaN, 0.5f); }},
      {"a path through NaN", [&] { return Tweens::Path(box->transform(), badPath, 1.0f); }},
      {"a call after NaN seconds", [&] { return Tweens::DelayedCall(kNaN, [&] { called = true; }); }},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the single line expected below belongs to this case alone.
    engine::LogCapture capture;
    const Tween tween = c.make();
    EXPECT_FALSE(tween.IsActive()) << c.name;
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].text.find("refused"), std::string::npos) << lines[0].text;
    // Long enough for the 0.5 s case to have finished and the 1 s cases to have moved visibly, had
    // they been started.
    Steps(40);
    EXPECT_EQ(box->transform().position(), (Vector3{1, 2, 0})) << c.name;
    EXPECT_EQ(box->transform().localScale(), (Vector3{1, 1, 1})) << c.name;
    EXPECT_EQ(box->transform().rotation(), 0.0f) << c.name;
    EXPECT_EQ(holder->value, 4.0f) << c.name;
    EXPECT_FALSE(called) << c.name;
  }
}

// A delay that is not a number of seconds is refused; the tween keeps the delay it had and plays.
TEST_F(TweenTweens, ANaNOrInfiniteDelayIsRefusedAndTheTweenPlaysOnTime) {
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    GameObject* box = MakeObject("box", {0, 0, 0});
    // Opened before the valid SetDelay as well, so the one expected line also shows that a finite
    // delay logs nothing.
    engine::LogCapture capture;
    Tween tween = Tweens::MoveX(box->transform(), 3.0f, 0.5f).SetDelay(0.25f);
    tween.SetDelay(bad);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_NE(lines[0].text.find("refused"), std::string::npos) << lines[0].text;
    // The kept delay and the move take 0.25 + 0.5 s, or 45 frames, so 60 are enough. With an
    // infinite delay the box would still be at 0.
    Steps(60);
    EXPECT_FLOAT_EQ(box->transform().position().x, 3.0f) << bad;
  }
}
