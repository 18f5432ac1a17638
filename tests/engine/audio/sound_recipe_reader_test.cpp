/*
 * Checks that sound effects written as JSON become SoundRecipe values, and that a mistake in a
 * layer or sound gives one fault and no recipe. OneLayer wraps the members of a layer into a
 * document, and ReadText parses and reads it, with faults gathering in the test's own list. One
 * test compares the fields of a good layer; a table of bad documents runs through a single
 * parameterised check. The last tests cover a repeated sound name and a file that does not exist.
 */
#include "engine/audio/sound_recipe_reader.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/json_reader.hpp"

namespace engine {
namespace {

// A document of one sound "s" with the one layer `layer` (JSON members, without braces).
std::string OneLayer(const std::string& layer) {
  // `layer` goes straight between the braces, so it needs commas between its members but none at
  // either end.
  return R"({"sounds": [{"name": "s", "layers": [{)" + layer + "}]}]}";
}

// Parsing and reading share one fault list, passed in through the JsonReader, so the reader has to
// live until Read is done. If parsing fails, the result is empty and the list tells why.
std::vector<SoundRecipe> ReadText(const std::string& text, std::vector<std::string>& faults) {
  JsonReader reader(faults);
  const std::optional<JsonValue> top = reader.Parse(text, "sounds.json");
  return top ? SoundRecipeReader::Read(*top) : std::vector<SoundRecipe>{};
}

TEST(SoundRecipeReader, ReadsEveryFieldOfALayer) {
  std::vector<std::string> faults;
  const std::vector<SoundRecipe> recipes = ReadText(
      OneLayer(R"("kind": "sweep", "start": 0.1, "length": 0.3, "gain": 0.8, "attack": 0.01, "decay": 0.05,)"
               R"( "frequency": 200, "frequencyEnd": 60)"),
      faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  // These sizes are asserted, not just expected, since the reference below would point at nothing
  // if a vector were empty.
  ASSERT_EQ(recipes.size(), 1u);
  ASSERT_EQ(recipes[0].layers.size(), 1u);
  const SoundRecipe::Layer& l = recipes[0].layers[0];
  EXPECT_EQ(recipes[0].name, "s");
  EXPECT_EQ(l.kind, SoundRecipe::Kind::Sweep);
  EXPECT_FLOAT_EQ(l.start, 0.1f);
  EXPECT_FLOAT_EQ(l.length, 0.3f);
  EXPECT_FLOAT_EQ(l.gain, 0.8f);
  EXPECT_FLOAT_EQ(l.attack, 0.01f);
  EXPECT_FLOAT_EQ(l.decay, 0.05f);
  EXPECT_FLOAT_EQ(l.frequency, 200.0f);
  EXPECT_FLOAT_EQ(l.frequencyEnd, 60.0f);
}

// One row of the table below: a document with a single mistake and the fault it must give.
struct BrokenRecipe {
  // Used as the test's name suffix, so letters and digits only, and no two rows alike.
  const char* name;
  std::string text;
  const char* faultStart;  // the one fault line begins so: file and field
};

class SoundRecipeReaderBroken : public ::testing::TestWithParam<BrokenRecipe> {};

// The sound is dropped as a whole when its layer is bad; no half-read recipe comes back. The size
// check asserts that there is a faults[0] to read.
TEST_P(SoundRecipeReaderBroken, IsOneFaultLineAndTheSoundIsLeftOut) {
  std::vector<std::string> faults;
  const std::vector<SoundRecipe> recipes = ReadText(GetParam().text, faults);
  EXPECT_TRUE(recipes.empty());
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  // A match at position 0 means the fault starts with the expected text, so a row can stop after
  // the field's name where the wording does not matter.
  EXPECT_EQ(faults[0].rfind(GetParam().faultStart, 0), 0u) << faults[0];
}

// A new row must be wrong in one way only. AttackLongerThanLayer sets an attack of 0.2 against a
// length of 0.1, though 0.2 alone would be no odd value. MisspeltField holds "length" beside
// "lenght", or the missing length would be a second fault. The bell rows give no frequency and
// still expect a single fault, about the partials, so a bell does not need one. Missing partials
// and an empty list are separate rows because they take different paths: an absent field and a
// wrong count.
INSTANTIATE_TEST_SUITE_P(
    Faults, SoundRecipeReaderBroken,
    ::testing::Values(
        BrokenRecipe{"UnknownKind", OneLayer(R"("kind": "flute", "length": 0.1, "gain": 0.5, "frequency": 440)"),
                     "sounds.json: sounds[0].layers[0].kind: \"flute\" is not a layer kind"},
        BrokenRecipe{"NegativeLength", OneLayer(R"("kind": "blip", "length": -1, "gain": 0.5, "frequency": 440)"),
                     "sounds.json: sounds[0].layers[0].length:"},
        BrokenRecipe{"GainAboveOne", OneLayer(R"("kind": "blip", "length": 0.1, "gain": 2, "frequency": 440)"),
                     "sounds.json: sounds[0].layers[0].gain:"},
        BrokenRecipe{"NoFrequency", OneLayer(R"("kind": "pluck", "length": 0.1, "gain": 0.5)"),
                     "sounds.json: sounds[0].layers[0].frequency:"},
        BrokenRecipe{"InaudibleFrequency", OneLayer(R"("kind": "blip", "length": 0.1, "gain": 0.5, "frequency": 5)"),
                     "sounds.json: sounds[0].layers[0].frequency:"},
        BrokenRecipe{"AttackLongerThanLayer",
                     OneLayer(R"("kind": "blip", "length": 0.1, "gain": 0.5, "attack": 0.2, "frequency": 440)"),
                     "sounds.json: sounds[0].layers[0].attack:"},
        BrokenRecipe{"BellWithoutPartials", OneLayer(R"("kind": "bell", "length": 0.1, "gain": 0.5)"),
                     "sounds.json: sounds[0].layers[0].partials:"},
        BrokenRecipe{"BellWithNoPartial", OneLayer(R"("kind": "bell", "length": 0.1, "gain": 0.5, "partials": [])"),
                     "sounds.json: sounds[0].layers[0].partials: must hold 1 to 8"},
        BrokenRecipe{"BlipThatGlides",
                     OneLayer(R"("kind": "blip", "length": 0.1, "gain": 0.5, "frequency": 440, "frequencyEnd": 220)"),
                     "sounds.json: sounds[0].layers[0].frequencyEnd: only a noise or a sweep glides"},
        BrokenRecipe{"MisspeltField", OneLayer(R"("kind": "blip", "lenght": 0.1, "length": 0.1, "gain": 0.5, "frequency": 440)"),
                     "sounds.json: sounds[0].layers[0].lenght:"},
        BrokenRecipe{"NoLayer", R"({"sounds": [{"name": "s", "layers": []}]})",
                     "sounds.json: sounds[0].layers: must hold at least one layer"},
        BrokenRecipe{"NoName", R"({"sounds": [{"layers": [{"kind": "blip", "length": 0.1, "gain": 0.5, "frequency": 440}]}]})",
                     "sounds.json: sounds[0].name:"}),
    [](const auto& c) { return std::string(c.param.name); });

// The two sounds differ in nothing, so the index in the fault, sounds[1], is what shows that the
// second is the one turned away. The first is kept despite the fault, so a non-empty fault list
// does not mean an empty result.
TEST(SoundRecipeReader, SecondSoundOfTheSameNameIsAFaultAndTheFirstStays) {
  std::vector<std::string> faults;
  const std::string blip = R"({"kind": "blip", "length": 0.1, "gain": 0.5, "frequency": 440})";
  const std::vector<SoundRecipe> recipes = ReadText(R"({"sounds": [{"name": "a", "layers": [)" + blip +
                                                        R"(]}, {"name": "a", "layers": [)" + blip + "]}]}",
                                                    faults);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "sounds.json: sounds[1].name: \"a\" is already a sound");
  EXPECT_EQ(recipes.size(), 1u);
}

// Load must come back normally with an empty list and a single fault, without a further one about
// content that was never read.
TEST(SoundRecipeReader, MissingFileIsOneFault) {
  std::vector<std::string> faults;
  EXPECT_TRUE(SoundRecipeReader::Load("/nonexistent/sounds.json", faults).empty());
  EXPECT_EQ(faults.size(), 1u);
}

}  // namespace
}  // namespace engine
