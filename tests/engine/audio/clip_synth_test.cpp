/*
 * Renders recipes with ClipSynth and measures the samples that come out: length, peak, fade, pitch
 * and decay. MakeLayer builds a plain layer that Glide and Decaying then alter, and the
 * parameterised test runs one such layer per kind through the same checks. Separate tests cover
 * string tuning, late starts, decay and clipping. The last one renders every shipped sound recipe
 * and holds it to common limits.
 */
#include "engine/audio/clip_synth.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sound_recipe_reader.hpp"
#include "support/samples.hpp"

namespace engine {
namespace {

constexpr int kRate = 22050;

SoundRecipe::Layer MakeLayer(SoundRecipe::Kind kind, float frequency, float length) {
  SoundRecipe::Layer layer;
  layer.kind = kind;
  layer.frequency = frequency;
  // Equal start and end frequencies keep the pitch steady; Glide overwrites the end afterwards.
  layer.frequencyEnd = frequency;
  layer.length = length;
  layer.gain = 0.5f;
  // A single partial at the base frequency leaves the bell one pitch, which the zero crossings can
  // then show.
  if (kind == SoundRecipe::Kind::Bell) layer.partials = {frequency};
  return layer;
}

struct SynthCase {
  const char* name;
  SoundRecipe::Layer layer;
  float minPeak;
  float maxPeak;
  float hertz;  // the tone the crossings should show; 0 when the sound has no single pitch
};

// The cases are supplied by INSTANTIATE_TEST_SUITE_P below.
class ClipSynthLayer : public ::testing::TestWithParam<SynthCase> {};

TEST_P(ClipSynthLayer, HasItsLengthLevelAndPitch) {
  const SynthCase& c = GetParam();
  const AudioClip clip = ClipSynth(kRate).Render(SoundRecipe{c.name, {c.layer}});
  const std::vector<float>& s = clip.samples();
  EXPECT_EQ(clip.sampleRate(), kRate);
  // The length may be off by one sample, since seconds need not come to a whole number of samples.
  EXPECT_NEAR(clip.seconds(), c.layer.start + c.layer.length, 1.0f / kRate);
  // Looked for sample by sample, because NaN compares false with everything and a search for the
  // peak could step over it.
  for (float v : s) ASSERT_FALSE(std::isnan(v));
  EXPECT_GE(clip.Peak(), c.minPeak);
  EXPECT_LE(clip.Peak(), c.maxPeak);
  EXPECT_LT(std::fabs(s.back()), 0.01f) << "the tail must fade to silence";
  if (c.hertz > 0.0f) {
    // A tone crosses zero twice a period: 1000 Hz for 0.1 s gives 200 crossings, and the tolerance
    // is then 200 / 20 + 2 = 12.
    const int expected = static_cast<int>(2.0f * c.hertz * c.layer.length);
    EXPECT_NEAR(testing_support::ZeroCrossings(s, 0, s.size()), expected, expected / 20 + 2);
  }
}

SoundRecipe::Layer Glide(SoundRecipe::Kind kind, float from, float to, float length) {
  SoundRecipe::Layer layer = MakeLayer(kind, from, length);
  layer.frequencyEnd = to;
  return layer;
}

// Takes the layer by value, so the change stays in the returned copy.
SoundRecipe::Layer Decaying(SoundRecipe::Layer layer, float decay) {
  layer.decay = decay;
  return layer;
}

// The steady and gliding tones must reach almost their full gain of 0.5. Pluck and Noise get a
// lower floor and 0 hertz, which skips the count of crossings. The case names become part of the
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClipSynthLayer,
    ::testing::Values(SynthCase{"Blip", MakeLayer(SoundRecipe::Kind::Blip, 1000.0f, 0.1f), 0.49f, 0.5f, 1000.0f},
                      SynthCase{"Sine", MakeLayer(SoundRecipe::Kind::Sweep, 440.0f, 0.2f), 0.49f, 0.5f, 440.0f},
                      SynthCase{"Bell", MakeLayer(SoundRecipe::Kind::Bell, 660.0f, 0.2f), 0.49f, 0.5f, 660.0f},
                      // A glide from 400 to 100 Hz averages (400 - 100) / ln 4 = 216 Hz.
                      SynthCase{"Sweep", Glide(SoundRecipe::Kind::Sweep, 400.0f, 100.0f, 0.3f), 0.49f, 0.5f, 216.4f},
                      SynthCase{"Pluck", Decaying(MakeLayer(SoundRecipe::Kind::Pluck, 180.0f, 0.25f), 0.1f), 0.1f,
                                0.5f, 0.0f},
                      SynthCase{"Noise", Glide(SoundRecipe::Kind::Noise, 8000.0f, 300.0f, 0.12f), 0.05f, 0.5f, 0.0f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ClipSynth, PluckedStringIsInTuneBetweenWholeSamplePeriods) {
  // The string's loop is a whole number of samples long; a fraction of a sample more tunes it.
  // D5 at 44.1 kHz is 75.08 samples a period: a whole 75 or 76 would be 10 to 20 cents off.
  constexpr int kCdRate = 44100;
  // At 392 Hz the period is 112.5 samples, as far from a whole number as it can be.
  for (const float hertz : {110.0f, 392.0f, 587.33f, 880.0f}) {
    SoundRecipe::Layer layer = MakeLayer(SoundRecipe::Kind::Pluck, hertz, 0.3f);
    const std::vector<float> s = ClipSynth(kCdRate).Render(SoundRecipe{"string", {layer}}).samples();
    const double expected = kCdRate / static_cast<double>(hertz);
    // The search stays within 20 percent of the expected period, because a repeating wave matches
    // itself just as well at two or three periods.
    const double period = testing_support::PeriodByAutocorrelation(
        s, kCdRate / 50, kCdRate / 5, static_cast<std::size_t>(expected * 0.8), static_cast<std::size_t>(expected * 1.2));
    // 3 cents either way.
    EXPECT_NEAR(period / expected, 1.0, 0.0018) << hertz << " Hz: " << period << " samples, not " << expected;
  }
}

TEST(ClipSynth, LayerIsSilentBeforeItsStartAndSoundsRightAfter) {
  SoundRecipe::Layer late = MakeLayer(SoundRecipe::Kind::Blip, 500.0f, 0.1f);
  late.start = 0.05f;
  const AudioClip clip = ClipSynth(kRate).Render(SoundRecipe{"late", {late}});
  const std::vector<float>& s = clip.samples();
  // 0.05 s is 1102.5 samples, cut to 1102, so samples 0 to 1101 must be exactly zero.
  const auto onset = static_cast<std::size_t>(0.05f * kRate);
  for (std::size_t i = 0; i < onset; ++i) ASSERT_EQ(s[i], 0.0f) << "sample " << i;
  // 2 ms of attack, then the square is at its full gain.
  EXPECT_NEAR(std::fabs(s[onset + static_cast<std::size_t>(0.003f * kRate)]), 0.5f, 1e-4f);
}

TEST(ClipSynth, DecayLowersTheLevelByItsTimeConstant) {
  SoundRecipe::Layer layer = Decaying(MakeLayer(SoundRecipe::Kind::Blip, 100.0f, 0.5f), 0.1f);
  // Without an attack, the level read below depends on the decay alone.
  layer.attack = 0.0f;
  const std::vector<float> s = ClipSynth(kRate).Render(SoundRecipe{"fall", {layer}}).samples();
  // One time constant in, the square stands at 1/e of its gain.
  EXPECT_NEAR(std::fabs(s[static_cast<std::size_t>(0.1f * kRate)]), 0.5f / std::exp(1.0f), 0.01f);
}

TEST(ClipSynth, LoudLayersAreClippedAndConvertToFullScalePcm) {
  SoundRecipe::Layer a = MakeLayer(SoundRecipe::Kind::Blip, 100.0f, 0.1f);
  a.gain = 1.0f;
  // The same layer twice adds up to 2.0, which must be cut to 1.0.
  const AudioClip clip = ClipSynth(kRate).Render(SoundRecipe{"loud", {a, a}});
  EXPECT_FLOAT_EQ(clip.Peak(), 1.0f);
  const std::vector<std::int16_t> pcm = clip.ToPcm16();
  ASSERT_EQ(pcm.size(), clip.samples().size());
  // Sample 66 is past the attack and within the first half period of 100 Hz, about 110 samples, so
  // both squares are at their positive top.
  EXPECT_EQ(pcm[static_cast<std::size_t>(0.003f * kRate)], 32767);
}

TEST(ClipSynth, EveryShippedSoundRendersAudibleAndInRange) {
  std::vector<std::string> faults;
  const std::vector<SoundRecipe> recipes =
      SoundRecipeReader::Load(std::string(SLOWSHOT_TEST_CONTENT_DIR) + "/audio/sounds.json", faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  std::set<std::string> names;
  const ClipSynth synth(kRate);
  for (const SoundRecipe& recipe : recipes) {
    names.insert(recipe.name);
    const AudioClip clip = synth.Render(recipe);
    for (float v : clip.samples()) ASSERT_FALSE(std::isnan(v)) << recipe.name;
    // The floor catches a recipe that renders without fault yet is next to silent.
    EXPECT_GT(clip.Peak(), 0.05f) << recipe.name;
    EXPECT_LE(clip.Peak(), 1.0f) << recipe.name;
    EXPECT_LE(clip.seconds(), 1.5f) << recipe.name;
  }
  // The sounds the look of the game asks for are among them.
  for (const char* wanted : {"bow_release", "gun_shot", "hit", "head_shot", "explosion", "coin", "ui_click",
                             "win_chime", "lose_chime"})
    EXPECT_EQ(names.count(wanted), 1u) << wanted;
}

}  // namespace
}  // namespace engine
