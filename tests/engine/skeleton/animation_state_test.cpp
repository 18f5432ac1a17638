/*
 * Drives AnimationState through its tracks, first by the poses it leaves on a skeleton and then by
 * the notices it sends to listeners. The pose tests step a state and a skeleton together and
 * compare two bone rotations; the notice tests mostly need just the state and record what fires in
 * a string or a list. An entry is set or queued on a track, time is advanced with Update, and
 * Apply then writes the result to the bones. Many deltas are binary fractions such as 0.125, so
 * that sums land exactly on keys and ends.
 */
#include "engine/skeleton/animation_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.hpp"
#include "tests/engine/skeleton/skeleton_test_data.hpp"

namespace engine {
namespace {

using testing_skeleton::Inline;

// A state and a skeleton of the limbs data, stepped together as a component would.
struct Rig {
  // Declared first because the two members below are built from it, and both must share the same
  // data.
  std::shared_ptr<const SkeletonData> data = testing_skeleton::Limbs();
  AnimationState state{data};
  Skeleton skeleton{data};

  // Update comes first so that Apply poses the skeleton at the new time; swapped, the bones would
  // lag one step behind.
  void Step(float delta) {
    state.Update(delta);
    state.Apply(skeleton);
  }
  float arm() { return skeleton.FindBone("arm")->pose.rotation; }
  float leg() { return skeleton.FindBone("leg")->pose.rotation; }
  // Gives "-" for a track with nothing on it, whether it was never used, was cleared or has faded
  // out.
  std::string On(int track) const {
    const TrackEntry* e = state.GetCurrent(track);
    return e == nullptr ? "-" : e->animationName();
  }
};

TEST(SkeletonTracks, Operations) {
  struct Case {
    std::string name;
    // A run may hold checks of its own midway. A failed ASSERT there leaves just the lambda, and
    // the final comparisons still happen.
    std::function<void(Rig&)> run;
    std::string track0, track1;
    float arm, leg;
  };
  // In the expected numbers wave turns the arm 100 degrees over one second, raise holds it at 90,
  // lower holds it at -30, and kick holds the leg at 45 and ends at 0.5 s.
  const std::vector<Case> cases{
      {"set replaces what plays",
       [](Rig& r) {
         r.state.SetAnimation(0, "raise", false);
         r.Step(0.1f);
         // No mix duration is given, so the arm goes straight to -30 with nothing left of the 90.
         r.state.SetAnimation(0, "lower", false);
         r.Step(0.1f);
       },
       "lower", "-", -30, 0},
      {"queued after a one-shot starts at its end",
       [](Rig& r) {
         r.state.SetAnimation(0, "kick", false);
         // Delay 0 means the end of the entry before it. The time past that end is carried over,
         // so wave does not start late when a step is long.
         r.state.AddAnimation(0, "wave", false, 0);
         r.Step(0.25f);
         r.Step(0.5f);  // the hand-over at 0.5 leaves wave 0.25 s in
       },
       "wave", "-", 25, 0},
      {"queued with a delay counts from the previous start",
       [](Rig& r) {
         r.state.SetAnimation(0, "wave", true);
         // A positive delay counts from the start of wave, not from its end or from this call:
         // raise takes over at 0.375, between the two steps.
         r.state.AddAnimation(0, "raise", false, 0.375f);
         r.Step(0.25f);
         ASSERT_EQ(r.On(0), "wave");
         r.Step(0.25f);
       },
       "raise", "-", 90, 0},
      {"a negative delay starts before the end",
       [](Rig& r) {
         r.state.SetAnimation(0, "kick", false);
         // A negative delay counts back from the end of kick: 0.5 - 0.25 = 0.25. At 0.5 wave has
         // then played 0.25 s.
         r.state.AddAnimation(0, "wave", false, -0.25f);
         r.Step(0.125f);
         ASSERT_EQ(r.On(0), "kick");
         r.Step(0.375f);  // started at 0.25
       },
       "wave", "-", 25, 0},
      {"queued after a loop waits for the play-through in progress",
       [](Rig& r) {
         r.state.SetAnimation(0, "wave", true);
         r.Step(1.5f);
         // Wave is half way through its second pass, so raise is due at 2.0. The next step reaches
         // 1.875, still wave at 87.5 degrees, and the one after it passes 2.0.
         r.state.AddAnimation(0, "raise", false, 0);
         r.Step(0.375f);
         ASSERT_EQ(r.On(0), "wave");
         EXPECT_NEAR(r.arm(), 87.5f, 1e-3f);
         r.Step(0.25f);
       },
       "raise", "-", 90, 0},
      {"queued on an empty track waits for its delay",
       [](Rig& r) {
         // With no entry to count from, the delay runs from the moment of queuing: nothing at
         // 0.375, kick by 0.625.
         r.state.AddAnimation(1, "kick", false, 0.5f);
         r.Step(0.375f);
         ASSERT_EQ(r.leg(), 0.0f);
         r.Step(0.25f);
       },
       "-", "kick", 0, 45},
      {"an empty animation fades the track to the setup pose",
       [](Rig& r) {
         r.state.SetAnimation(0, "raise", true);
         r.Step(0.1f);
         // Half of the 0.5 s fade leaves half of the 90 degrees. Once the fade is over the empty
         // entry leaves too, and the track reads "-".
         r.state.SetEmptyAnimation(0, 0.5f);
         r.Step(0.25f);
         EXPECT_NEAR(r.arm(), 45.0f, 1e-3f);
         r.Step(0.375f);
       },
       "-", "-", 0, 0},
      {"an empty upper track fades to the pose beneath",
       [](Rig& r) {
         r.state.SetAnimation(0, "lower", true);
         r.state.SetAnimation(1, "raise", true);
         r.Step(0.1f);
         EXPECT_FLOAT_EQ(r.arm(), 90.0f);
         r.state.SetEmptyAnimation(1, 0.5f);
         r.Step(0.25f);
         EXPECT_NEAR(r.arm(), 30.0f, 1e-3f);  // half way from 90 to -30
         r.Step(0.5f);
       },
       "lower", "-", -30, 0},
      {"queued empty fade-out after a one-shot",
       [](Rig& r) {
         r.state.SetAnimation(1, "kick", false);
         r.state.AddEmptyAnimation(1, 0.25f, 0);
         // One step crosses both the end of kick and half of the 0.25 s fade, so the leg is at
         // 22.5. The next step passes 0.75, where the track empties.
         r.Step(0.625f);  // fade began at 0.5
         EXPECT_NEAR(r.leg(), 22.5f, 1e-3f);
         r.Step(0.25f);
       },
       "-", "-", 0, 0},
      {"a mixed entry cross-fades by weight",
       [](Rig& r) {
         r.state.SetAnimation(0, "raise", true);
         r.Step(0.1f);
         // The mix duration is set on the returned entry before the next step, in time for the
         // whole fade.
         r.state.SetAnimation(0, "lower", true)->SetMixDuration(0.5f);
         r.Step(0.125f);  // weight 0.25: 90 + 0.25 * (-30 - 90)
       },
       "lower", "-", 60, 0},
      {"what only the old entry keyed fades out during a mix",
       [](Rig& r) {
         r.state.SetAnimation(0, "kick", true);
         r.Step(0.1f);
         r.state.SetAnimation(0, "raise", true)->SetMixDuration(0.5f);
         // Half way through the mix the arm has come half way from setup to 90, while the leg,
         // which raise does not key, has gone half way from 45 back to setup.
         r.Step(0.25f);
       },
       "raise", "-", 45, 22.5f},
      {"a lower track shows through where the upper keys nothing",
       [](Rig& r) {
         r.state.SetAnimation(0, "kick", true);
         r.state.SetAnimation(1, "raise", true);
         r.Step(0.1f);
       },
       "kick", "raise", 90, 45},
      {"clearing one track returns its bones to the pose beneath",
       [](Rig& r) {
         r.state.SetAnimation(0, "lower", true);
         r.state.SetAnimation(1, "raise", true);
         r.Step(0.1f);
         // Clearing has no fade: at the next step the arm is back at the lower track's -30.
         r.state.ClearTrack(1);
         r.Step(0.1f);
       },
       "lower", "-", -30, 0},
      {"clearing all tracks returns to the setup pose",
       [](Rig& r) {
         r.state.SetAnimation(0, "lower", true);
         r.state.SetAnimation(1, "kick", true);
         r.Step(0.1f);
         r.state.ClearTracks();
         // Apply alone, with no time passing and no entry left, still has to put back the bones
         // that were posed before.
         r.state.Apply(r.skeleton);
       },
       "-", "-", 0, 0},
      {"a one-shot holds its last frame",
       [](Rig& r) {
         r.state.SetAnimation(0, "wave", false);
         // Long past its end the one-shot is still the current entry; finishing does not empty the
         // track.
         r.Step(3.0f);
       },
       "wave", "-", 100, 0},
      {"bones no track keys keep what the game set",
       [](Rig& r) {
         r.state.SetAnimation(0, "kick", true);
         // Kick keys the leg and not the arm, so Apply must leave this value alone instead of
         // resetting it to the setup pose.
         r.skeleton.FindBone("arm")->pose.rotation = 12;
         r.Step(0.1f);
       },
       "kick", "-", 12, 45},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rig r;
    k.run(r);
    EXPECT_EQ(r.On(0), k.track0);
    EXPECT_EQ(r.On(1), k.track1);
    EXPECT_NEAR(r.arm(), k.arm, 1e-3f);
    EXPECT_NEAR(r.leg(), k.leg, 1e-3f);
  }
}

TEST(SkeletonTracks, UnknownNamesAndTracksGiveNothing) {
  Rig r;
  // Refused calls return null and leave no entry behind, which is why Apply at the end reports
  // that it had nothing to apply.
  EXPECT_EQ(r.state.SetAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(r.state.AddAnimation(0, "fly", true, 0), nullptr);
  EXPECT_EQ(r.state.SetAnimation(-1, "wave", true), nullptr);
  EXPECT_EQ(r.state.GetCurrent(7), nullptr);
  r.state.ClearTrack(7);
  EXPECT_FALSE(r.state.Apply(r.skeleton));
}

// Events "a" at 0, "b" at 0.25 and "c" at 0.5 of a one-second animation.
std::shared_ptr<const SkeletonData> Beats() {
  // The int and string of "b" stand in its declaration and the float of "c" on its key, so that
  // both sources of event values can be tested.
  return Inline(R"({
    "bones": [{"name": "root"}],
    "events": [{"name": "a"}, {"name": "b", "int": 3, "string": "hi"}, {"name": "c"}],
    "animations": [{"name": "beat", "duration": 1, "events": [
      {"time": 0, "name": "a"}, {"time": 0.25, "name": "b"}, {"time": 0.5, "name": "c", "float": 2.5}]}]})");
}

// Records notices as "a", "b", "c" for events, "C" for completions, "|" between updates.
struct Recorder {
  std::shared_ptr<const SkeletonData> data = Beats();
  AnimationState state{data};
  std::string log;
  // The callbacks hold this, so a Recorder must stay where it was built. The connections come
  // after the state and the log, and so are destroyed before them.
  Connection events = state.OnEvent([this](TrackEntry&, const Event& e) { log += e.name(); });
  Connection completes = state.OnComplete([this](TrackEntry&) { log += "C"; });

  void Run(const std::vector<float>& deltas) {
    for (float d : deltas) {
      // No skeleton is applied here: events and completions come from Update alone.
      state.Update(d);
      log += "|";
    }
  }
};

TEST(SkeletonNotices, EventsOnceForEachCrossingAndCompletionsPerPlayThrough) {
  struct Case {
    std::string name;
    bool loop;
    std::vector<float> deltas;
    std::string expected;
  };
  // A key fires in the update that reaches it, and the key at 0 fires in the first update even
  // with no time passed. Landing on the loop end completes the pass and fires the next start key
  // at once. From 0.125, a delta of 2.25 ends at 2.375: "bcC" finishes the first pass, "abcC" is
  // the second, and "ab" begins the third.
  const std::vector<Case> cases{
      {"small steps", false, {0.125f, 0.125f, 0.125f, 0.125f, 0.5f, 0.5f}, "a|b||c|C||"},
      {"one delta over two keys", false, {0.125f, 0.5f}, "a|bc|"},
      {"past the end at once", false, {2.0f, 1.0f}, "abcC||"},
      {"loop boundary crossed", true, {0.875f, 0.25f, 0.125f}, "abc|Ca|b|"},
      {"landing exactly on the loop end", true, {0.5f, 0.5f, 0.25f}, "abc|Ca|b|"},
      {"two loops in one delta", true, {0.125f, 2.25f}, "a|bcCabcCab|"},
      {"zero delta fires the start key only once", true, {0.0f, 0.0f, 0.25f}, "a||b|"},
  };
  for (const Case& k : cases) {
    Recorder rec;
    rec.state.SetAnimation(0, "beat", k.loop);
    rec.Run(k.deltas);
    EXPECT_EQ(rec.log, k.expected) << k.name;
  }
}

TEST(SkeletonNotices, EventValuesComeFromTheKeyOrTheDeclaration) {
  Recorder rec;
  std::vector<std::string> seen;
  Connection c = rec.state.OnEvent([&](TrackEntry& entry, const Event& e) {
    // to_string writes six decimals, so 2.5 comes out as "2.500000" and is cut to three
    // characters.
    seen.push_back(entry.animationName() + ":" + e.name() + ":" + std::to_string(e.intValue) + ":" +
                   std::to_string(e.floatValue).substr(0, 3) + ":" + e.stringValue);
  });
  rec.state.SetAnimation(0, "beat", false);
  rec.state.Update(0.75f);
  EXPECT_EQ(seen, (std::vector<std::string>{"beat:a:0:0.0:", "beat:b:3:0.0:hi", "beat:c:0:2.5:"}));
}

TEST(SkeletonNotices, EntriesFadingOutGiveNoEvents) {
  Recorder rec;
  rec.state.SetAnimation(0, "beat", true);
  rec.state.Update(0.125f);
  Skeleton s(rec.data);
  // Beat has been updated and applied before the swap, so it really fades out. An entry that was
  // never shown ends without fading and would prove nothing here.
  rec.state.Apply(s);
  rec.state.SetEmptyAnimation(0, 1.0f);
  // Drops the "a" from the first update. In the two steps that follow, beat would pass "b" and "c"
  // if it still gave events.
  rec.log.clear();
  rec.Run({0.25f, 0.25f});
  // Only the empty entry's own completion (it has no length); the fading beat stays silent.
  EXPECT_EQ(rec.log, "C||");
}

TEST(SkeletonNotices, ResubscribingDoesNotDoubleDeliveries) {
  Recorder rec;
  int events = 0;
  int completes = 0;
  Connection onEvent;
  Connection onComplete;
  // What an actor's init does, twice: drop the old subscription, then subscribe.
  for (int init = 0; init < 2; ++init) {
    // Assigning over a held Connection ends the subscription it had. Otherwise the second round
    // would leave two listeners, and one play would count 6 events and 2 completions.
    onEvent = rec.state.OnEvent([&](TrackEntry&, const Event&) { ++events; });
    onComplete = rec.state.OnComplete([&](TrackEntry&) { ++completes; });
  }
  rec.state.SetAnimation(0, "beat", false);
  rec.state.Update(1.0f);
  EXPECT_EQ(events, 3);
  EXPECT_EQ(completes, 1);
  onEvent.Disconnect();
  rec.state.SetAnimation(0, "beat", false);
  rec.state.Update(1.0f);
  EXPECT_EQ(events, 3);
  // The completion listener is still connected and counts the second play, while the event count
  // stays at 3.
  EXPECT_EQ(completes, 2);
}

TEST(SkeletonNotices, ConnectionsMayOutliveTheState) {
  Connection kept;
  {
    AnimationState state(Beats());
    kept = state.OnEvent([](TrackEntry&, const Event&) {});
  }
  kept.Disconnect();  // must not touch the destroyed state
  EXPECT_FALSE(kept.connected());
}

TEST(SkeletonNotices, StartInterruptEndInOrder) {
  Rig r;
  std::vector<std::string> log;
  Connection a = r.state.OnStart([&](TrackEntry& e) { log.push_back("start " + e.animationName()); });
  Connection b = r.state.OnInterrupt([&](TrackEntry& e) { log.push_back("interrupt " + e.animationName()); });
  Connection c = r.state.OnEnd([&](TrackEntry& e) { log.push_back("end " + e.animationName()); });
  r.state.SetAnimation(0, "raise", true);
  r.Step(0.1f);
  // The old entry is interrupted before the new one starts, but it ends later, when the 0.25 s mix
  // has run out after two steps.
  r.state.SetAnimation(0, "lower", true)->SetMixDuration(0.25f);
  r.Step(0.125f);
  r.Step(0.125f);  // the fade is over: raise leaves
  r.state.SetAnimation(0, "kick", false);
  r.state.SetAnimation(0, "wave", false);  // kick was never shown: it ends without fading
  r.Step(0.0f);  // wave has no mix: lower leaves at the next update
  EXPECT_EQ(log, (std::vector<std::string>{"start raise", "interrupt raise", "start lower", "end raise",
                                           "interrupt lower", "start kick", "end kick", "start wave", "end lower"}));
  log.clear();
  // Clearing sends an end for wave with no interrupt before it, since nothing takes its place.
  r.state.ClearTracks();
  EXPECT_EQ(log, (std::vector<std::string>{"end wave"}));
}

TEST(SkeletonNotices, ListenersMaySetAnimationsOnTheSameTrackWithoutReentry) {
  Recorder rec;
  int depth = 0;
  int deepest = 0;
  std::vector<std::string> started;
  // Records the deepest nesting of listeners; a value above 1 would mean that one was called while
  // another was still running.
  auto enter = [&] { deepest = std::max(deepest, ++depth); };
  Connection onComplete = rec.state.OnComplete([&](TrackEntry& entry) {
    enter();
    // What an actor does when a one-shot finishes: clear it, then play the next thing there.
    rec.state.ClearTrack(entry.trackIndex());
    rec.state.SetAnimation(entry.trackIndex(), "beat", true);
    --depth;
  });
  Connection onStart = rec.state.OnStart([&](TrackEntry& entry) {
    enter();
    started.push_back(entry.animationName() + (entry.loop() ? " loop" : " once"));
    --depth;
  });
  rec.state.SetAnimation(0, "beat", false);
  // The update lands on the end of the one-shot. The listener starts the loop from inside the
  // completion notice, and the start notice for it must wait until that listener has returned.
  rec.state.Update(1.0f);
  EXPECT_EQ(deepest, 1) << "no listener ran inside another";
  EXPECT_EQ(started, (std::vector<std::string>{"beat once", "beat loop"}));
  ASSERT_NE(rec.state.GetCurrent(0), nullptr);
  EXPECT_TRUE(rec.state.GetCurrent(0)->loop());
  // The looping entry now plays from its own start.
  rec.log.clear();
  // Stays below one second, so the loop does not complete and set off the listener again. "a"
  // fires because the new entry starts at 0.
  rec.Run({0.625f});
  EXPECT_EQ(rec.log, "abc|");
}

TEST(SkeletonNotices, TimeScalesSlowTheState) {
  Rig r;
  r.state.SetTimeScale(0.5f);
  TrackEntry* e = r.state.SetAnimation(0, "wave", true);
  e->SetTimeScale(0.5f);
  r.Step(1.0f);
  // The two scales multiply: 1.0 * 0.5 * 0.5 = 0.25 s of wave, or 25 degrees, and trackTime counts
  // in the same scaled seconds.
  EXPECT_NEAR(r.arm(), 25.0f, 1e-3f);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.25f);
}

}  // namespace
}  // namespace engine
