#include "engine/audio/music_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/clip_synth.hpp"
#include "engine/audio/music_recipe_reader.hpp"
#include "engine/audio/sound_recipe_reader.hpp"
#include "support/samples.hpp"

namespace engine {
namespace {

constexpr int kLoopRate = 22050;

// A loop of `bars` bars of 8 steps at 120 beats a minute (a step is 1/4 s) with one voice.
MusicRecipe OneVoiceLoop(MusicRecipe::Instrument instrument, std::vector<MusicRecipe::Note> notes, int patternSteps,
                         int bars = 2) {
  MusicRecipe m;
  m.name = "m";
  m.tempo = 120.0f;
  m.bars = bars;
  m.voices.push_back(MusicRecipe::Voice{instrument, 0.4f, patternSteps, std::move(notes)});
  return m;
}

MusicRecipe::Note NoteAt(int step, int steps, float hertz) { return MusicRecipe::Note{step, steps, {hertz}}; }

using testing_support::LargestStep;
using testing_support::Rms;
using testing_support::ZeroCrossings;

TEST(MusicSynth, LoopLastsItsBarsAtItsTempo) {
  // 3 bars of 4 beats at 90 a minute: 8 s.
  MusicRecipe m = OneVoiceLoop(MusicRecipe::Instrument::Pluck, {NoteAt(0, 1, 220.0f)}, 8, 3);
  m.tempo = 90.0f;
  const AudioClip clip = MusicSynth(kLoopRate).Render(m);
  EXPECT_EQ(clip.name(), "m");
  EXPECT_EQ(clip.sampleRate(), kLoopRate);
  EXPECT_EQ(clip.samples().size(), static_cast<std::size_t>(8 * kLoopRate));
}

TEST(MusicSynth, HeldNoteSoundsAtItsPitch) {
  // A4 held for the first bar (2 s), then silence.
  const AudioClip clip = MusicSynth(kLoopRate).Render(OneVoiceLoop(MusicRecipe::Instrument::Sine, {NoteAt(0, 8, 440.0f)}, 16));
  const std::vector<float>& s = clip.samples();
  // Away from the ends of the note: 2 crossings a cycle.
  const int crossings = ZeroCrossings(s, kLoopRate / 4, 7 * kLoopRate / 4);
  EXPECT_NEAR(crossings, 2 * 440 * 3 / 2, 4);
  EXPECT_NEAR(clip.Peak(), 0.4f, 0.01f);
  float after = 0.0f;
  for (std::size_t i = static_cast<std::size_t>(2.1 * kLoopRate); i < s.size(); ++i) after = std::max(after, std::fabs(s[i]));
  EXPECT_EQ(after, 0.0f) << "the note must stop where its hold ends";
}

TEST(MusicSynth, PatternRepeatsToFillTheLoop) {
  // A one-bar pattern over two bars: the second bar is the first again.
  const AudioClip clip =
      MusicSynth(kLoopRate).Render(OneVoiceLoop(MusicRecipe::Instrument::Pluck, {NoteAt(0, 1, 330.0f)}, 8));
  const std::vector<float>& s = clip.samples();
  const std::size_t bar = s.size() / 2;
  for (std::size_t i = 0; i < bar; i += 97) ASSERT_FLOAT_EQ(s[i], s[bar + i]) << "sample " << i;
  EXPECT_GT(clip.Peak(), 0.1f);
}

TEST(MusicSynth, TailRunningPastTheEndWrapsToTheStartWithoutAStep) {
  // A sine on the very last step, held one step (1/4 s): it rings on across the end of the loop,
  // which falls on a crest of the tone (55.25 cycles in). Cut there, the join would jump by the
  // whole level; wrapped, the tone goes on smoothly at the start.
  const AudioClip clip =
      MusicSynth(kLoopRate).Render(OneVoiceLoop(MusicRecipe::Instrument::Sine, {NoteAt(15, 1, 221.0f)}, 16));
  const std::vector<float>& s = clip.samples();
  ASSERT_GT(s.size(), 2u);
  const float join = std::fabs(s.front() - s.back());
  EXPECT_LE(join, LargestStep(s));
  // The note's ring-out is at the start of the loop, not lost.
  float start = 0.0f;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.005 * kLoopRate); ++i) start = std::max(start, std::fabs(s[i]));
  EXPECT_GT(start, 0.05f);
}

TEST(MusicSynth, ChordIsNoLouderThanItsVoiceAllows) {
  // Three notes at a voice gain of 0.4 share it: the chord's peak stays near the gain, not 1.2.
  const AudioClip clip = MusicSynth(kLoopRate).Render(
      OneVoiceLoop(MusicRecipe::Instrument::Sine, {MusicRecipe::Note{0, 4, {261.6f, 329.6f, 392.0f}}}, 16));
  EXPECT_LT(clip.Peak(), 0.99f);
  EXPECT_GT(clip.Peak(), 0.3f);
}

class ShippedMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    loops = MusicRecipeReader::Load(std::string(SLOWSHOT_TEST_CONTENT_DIR) + "/audio/music.json", faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
  }
  std::vector<std::string> faults;
  std::vector<MusicRecipe> loops;
};

TEST_F(ShippedMusic, HasTheThreeLoopsEachSmoothAndInRange) {
  std::set<std::string> names;
  const MusicSynth synth(kLoopRate);
  for (const MusicRecipe& m : loops) {
    names.insert(m.name);
    EXPECT_GE(m.bars, 8) << m.name;
    EXPECT_LE(m.bars, 16) << m.name;
    const AudioClip clip = synth.Render(m);
    const std::vector<float>& s = clip.samples();
    for (float v : s) ASSERT_FALSE(std::isnan(v)) << m.name;
    EXPECT_LT(clip.Peak(), 1.0f) << m.name << " clips";
    EXPECT_GT(clip.Peak(), 0.2f) << m.name;
    EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(s)) << m.name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"music_menu", "music_level", "music_boss"}));
}

TEST_F(ShippedMusic, BossIsFasterAndLowerThanTheLevel) {
  const auto find = [&](const std::string& name) {
    return *std::find_if(loops.begin(), loops.end(), [&](const MusicRecipe& m) { return m.name == name; });
  };
  const MusicRecipe level = find("music_level");
  const MusicRecipe boss = find("music_boss");
  const MusicRecipe menu = find("music_menu");
  EXPECT_GT(boss.tempo, level.tempo);
  EXPECT_LT(menu.tempo, level.tempo);
  // The lowest note the loop plays on a pitched instrument.
  const auto lowest = [](const MusicRecipe& m) {
    float low = 1e9f;
    for (const MusicRecipe::Voice& v : m.voices)
      if (v.instrument != MusicRecipe::Instrument::Kick && v.instrument != MusicRecipe::Instrument::Hat &&
          v.instrument != MusicRecipe::Instrument::Snare)
        for (const MusicRecipe::Note& n : v.notes) low = std::min(low, *std::min_element(n.hertz.begin(), n.hertz.end()));
    return low;
  };
  EXPECT_LT(lowest(boss), lowest(level));
}

TEST_F(ShippedMusic, SitsUnderTheEffects) {
  // The music plays under every other sound: on average it is quieter than the effects heard
  // over it, so a shot still stands out.
  std::vector<std::string> soundFaults;
  const std::vector<SoundRecipe> sounds =
      SoundRecipeReader::Load(std::string(SLOWSHOT_TEST_CONTENT_DIR) + "/audio/sounds.json", soundFaults);
  ASSERT_TRUE(soundFaults.empty());
  const ClipSynth effects(kLoopRate);
  float quietestEffectPeak = 1.0f;
  for (const std::string name : {"gun_shot", "hit", "explosion", "bow_release"}) {
    const auto recipe = std::find_if(sounds.begin(), sounds.end(), [&](const SoundRecipe& r) { return r.name == name; });
    ASSERT_NE(recipe, sounds.end()) << name;
    quietestEffectPeak = std::min(quietestEffectPeak, effects.Render(*recipe).Peak());
  }
  const MusicSynth synth(kLoopRate);
  for (const MusicRecipe& m : loops) {
    const AudioClip clip = synth.Render(m);
    EXPECT_LT(Rms(clip.samples()), quietestEffectPeak / 3.0f) << m.name;
    EXPECT_GT(Rms(clip.samples()), 0.03f) << m.name << " is too quiet to hear";
  }
}

}  // namespace
}  // namespace engine
