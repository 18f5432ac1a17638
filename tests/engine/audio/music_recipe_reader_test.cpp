/*
 * Checks that music loops written as JSON become MusicRecipe values, and that bad input is refused
 * with one clear fault. The helpers wrap fragments of JSON into a whole document, and ReadMusic
 * parses and reads it while faults gather in a list the test owns. Good input is compared field by
 * field, down to the step and length of each note. Bad input comes from a table whose rows run
 * through one shared check: no loop comes back, and the single fault line names the file and
 * field. Two closing tests cover a repeated loop name and a missing file.
 */
#include "engine/audio/music_recipe_reader.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/json_reader.hpp"

namespace engine {
namespace {

// A document of one loop "m" with the loop fields `fields` and the voices `voices` (JSON members
// and objects, without the outer braces and brackets).
std::string OneLoop(const std::string& fields, const std::string& voices) {
  // The commas on both sides of `fields` are fixed here, so `fields` must hold at least one
  // member: an empty one would leave two commas in a row, which is not JSON. `voices` may be empty
  // and then gives an empty array, which the NoVoice row relies on.
  return R"({"music": [{"name": "m", )" + fields + R"(, "voices": [)" + voices + "]}]}";
}
// A loop of 2 bars at 120 beats a minute (16 steps) with the one voice `voice`.
std::string OneVoice(const std::string& voice) { return OneLoop(R"("tempo": 120, "bars": 2)", "{" + voice + "}"); }

// The fault list is handed only to the JsonReader, yet what Read finds wrong lands in it too, so
// the parsed value reports by way of its reader. Keep `reader` alive until Read has returned.
std::vector<MusicRecipe> ReadMusic(const std::string& text, std::vector<std::string>& faults) {
  JsonReader reader(faults);
  // The text comes from memory; "music.json" is just the label that starts each fault line the
  // tests compare.
  const std::optional<JsonValue> top = reader.Parse(text, "music.json");
  // Text that does not parse gives an empty list, so a caller tells it from a document without
  // loops by looking at `faults`.
  return top ? MusicRecipeReader::Read(*top) : std::vector<MusicRecipe>{};
}

// The pattern takes 6 steps: A4 at 0, its hold at 1, a rest at 2, the chord at 3, Bb2 at 4 and its
// hold at 5. That makes three notes, since a hold lengthens the note before it and a chord is one
// note with several pitches. The loop has 2 bars of 6 steps, so the pattern fits into it twice.
TEST(MusicRecipeReader, ReadsNotesChordsHoldsAndRests) {
  std::vector<std::string> faults;
  const std::vector<MusicRecipe> loops = ReadMusic(
      OneLoop(R"("tempo": 90, "bars": 2, "beatsPerBar": 3, "stepsPerBar": 6)",
              R"({"instrument": "pluck", "gain": 0.3, "pattern": "A4 - . C4+E4+G4 | Bb2 -"})"),
      faults);
  // ASSERT rather than EXPECT, here and at the size checks below: the lines after them index into
  // the vectors, which would be out of range if reading had failed.
  ASSERT_TRUE(faults.empty()) << faults.front();
  ASSERT_EQ(loops.size(), 1u);
  const MusicRecipe& m = loops[0];
  EXPECT_EQ(m.name, "m");
  EXPECT_FLOAT_EQ(m.tempo, 90.0f);
  EXPECT_EQ(m.bars, 2);
  EXPECT_EQ(m.beatsPerBar, 3);
  EXPECT_EQ(m.stepsPerBar, 6);
  // 3 beats of 2/3 s over 6 steps: a step is 1/3 s, the loop 4 s.
  EXPECT_FLOAT_EQ(m.StepSeconds(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(m.Seconds(), 4.0f);
  ASSERT_EQ(m.voices.size(), 1u);
  const MusicRecipe::Voice& v = m.voices[0];
  EXPECT_EQ(v.instrument, MusicRecipe::Instrument::Pluck);
  EXPECT_FLOAT_EQ(v.gain, 0.3f);
  EXPECT_EQ(v.patternSteps, 6);  // the bar mark is no step
  ASSERT_EQ(v.notes.size(), 3u);
  EXPECT_EQ(v.notes[0].step, 0);
  EXPECT_EQ(v.notes[0].steps, 2);
  EXPECT_EQ(v.notes[1].step, 3);
  EXPECT_EQ(v.notes[1].hertz.size(), 3u);
  EXPECT_EQ(v.notes[2].step, 4);
  EXPECT_EQ(v.notes[2].steps, 2);
}

// Each semitone is a factor of 2^(1/12), counted from A4. C4 lies 9 semitones below it: 440 *
// 2^(-9/12) = 261.63. A#3 lies 11 below: 440 * 2^(-11/12) = 233.08. The octave number changes at
// C, not at A, which is why C4 is lower than A4.
TEST(MusicRecipeReader, NamesNotesInEqualTemperamentFromA440) {
  EXPECT_FLOAT_EQ(*MusicRecipeReader::NoteHertz("A4"), 440.0f);
  EXPECT_NEAR(*MusicRecipeReader::NoteHertz("C4"), 261.63f, 0.01f);
  EXPECT_NEAR(*MusicRecipeReader::NoteHertz("A#3"), 233.08f, 0.01f);
  EXPECT_FLOAT_EQ(*MusicRecipeReader::NoteHertz("Bb3"), *MusicRecipeReader::NoteHertz("A#3"));
  EXPECT_NEAR(*MusicRecipeReader::NoteHertz("E2"), 82.41f, 0.01f);
  // A sharp B is the C of the octave above.
  EXPECT_FLOAT_EQ(*MusicRecipeReader::NoteHertz("B#3"), *MusicRecipeReader::NoteHertz("C4"));
  // Refused in turn: no text, no octave, a letter past G, octave 9, a small letter, a sharp
  // without an octave, an unknown accidental and an octave of two digits. The result is an empty
  // optional, not a frequency of 0.
  for (const char* bad : {"", "A", "H4", "A9", "a4", "A#", "Ax4", "A44"})
    EXPECT_FALSE(MusicRecipeReader::NoteHertz(bad).has_value()) << bad;
}

// One row of the fault table. `text` is a std::string because the rows build it by joining pieces,
// while the other two are plain literals.
struct BrokenLoop {
  // Becomes the last part of the test's name, so it must be unique in the table and hold no spaces
  // or punctuation.
  const char* name;
  std::string text;
  const char* faultStart;  // the one fault line begins so: file and field
};

class MusicRecipeReaderBroken : public ::testing::TestWithParam<BrokenLoop> {};

// Exactly one fault is asked for, so a mistake must not set off further faults about the same
// loop. The count is asserted first because faults[0] is read next.
TEST_P(MusicRecipeReaderBroken, IsOneFaultLineAndTheLoopIsLeftOut) {
  std::vector<std::string> faults;
  const std::vector<MusicRecipe> loops = ReadMusic(GetParam().text, faults);
  EXPECT_TRUE(loops.empty());
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  // rfind with start position 0 can match only at the very beginning, so this is a test for a
  // prefix. Rows may therefore leave out the tail of a message.
  EXPECT_EQ(faults[0].rfind(GetParam().faultStart, 0), 0u) << faults[0];
}

// Ends in a comma, so a further member has to follow it. It must also stay above kVoice, which is
// built from it: constants of one file are initialised in the order they are written.
const std::string kSine = R"("instrument": "sine", "gain": 0.2, )";
// A valid voice for the rows that break a loop field. Its 4 steps divide the usual 16, so the
// pattern adds no second fault.
const std::string kVoice = "{" + kSine + R"("pattern": "A4 . . ."})";

// Each row breaks one thing and keeps the rest valid, or the count of one fault would fail. Steps
// in the messages count from 1, unlike Note::step: in "A4 . H4 ." the bad note is step 3. A loop
// of 2 bars has 16 steps by default, so a pattern of 3 leaves a remainder, and one of 32 is
// refused although it is a multiple. The loop that is too long has fields that pass singly; only
// together do 64 * 16 beats of 2 s make 2048 s. MisspeltField keeps the real tempo, so only the
// unknown field is at fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, MusicRecipeReaderBroken,
    ::testing::Values(
        BrokenLoop{"UnknownNote", OneVoice(kSine + R"("pattern": "A4 . H4 .")"),
                   "music.json: music[0].voices[0].pattern: \"H4\" (step 3) is not a note"},
        BrokenLoop{"UnknownNoteInAChord", OneVoice(kSine + R"("pattern": "C4+E4+Q4 . . .")"),
                   "music.json: music[0].voices[0].pattern: \"C4+E4+Q4\" (step 1) is not a note"},
        BrokenLoop{"ChordOfFive", OneVoice(kSine + R"("pattern": "C4+E4+G4+B4+D5 . . .")"),
                   "music.json: music[0].voices[0].pattern: \"C4+E4+G4+B4+D5\" (step 1) is not a note"},
        BrokenLoop{"EmptyPattern", OneVoice(kSine + R"("pattern": "")"),
                   "music.json: music[0].voices[0].pattern: must hold at least one step"},
        BrokenLoop{"BarMarksOnly", OneVoice(kSine + R"("pattern": "| |")"),
                   "music.json: music[0].voices[0].pattern: must hold at least one step"},
        BrokenLoop{"RestsOnly", OneVoice(kSine + R"("pattern": ". . . .")"),
                   "music.json: music[0].voices[0].pattern: has rests only"},
        BrokenLoop{"HoldWithNothingSounding", OneVoice(kSine + R"("pattern": "- A4 . .")"),
                   "music.json: music[0].voices[0].pattern: step 1 holds a note that is not sounding"},
        BrokenLoop{"HoldAfterARest", OneVoice(kSine + R"("pattern": "A4 . - .")"),
                   "music.json: music[0].voices[0].pattern: step 3 holds a note"},
        BrokenLoop{"PatternThatDoesNotDivideTheLoop", OneVoice(kSine + R"("pattern": "A4 . .")"),
                   "music.json: music[0].voices[0].pattern: its 3 steps do not divide the loop's 16"},
        BrokenLoop{"PatternLongerThanTheLoop", OneVoice(kSine + R"("pattern": "A4 . . . . . . . | . . . . . . . . | )"
                                                                R"(. . . . . . . . | . . . . . . . .")"),
                   "music.json: music[0].voices[0].pattern: its 32 steps do not divide the loop's 16"},
        BrokenLoop{"UnknownInstrument", OneVoice(R"("instrument": "tuba", "gain": 0.2, "pattern": "A4 . . .")"),
                   "music.json: music[0].voices[0].instrument: \"tuba\" is not an instrument"},
        BrokenLoop{"GainAboveOne", OneVoice(R"("instrument": "sine", "gain": 1.5, "pattern": "A4 . . .")"),
                   "music.json: music[0].voices[0].gain:"},
        BrokenLoop{"PatternNotText", OneVoice(R"("instrument": "sine", "gain": 0.2, "pattern": ["A4"])"),
                   "music.json: music[0].voices[0].pattern:"},
        BrokenLoop{"NegativeTempo", OneLoop(R"("tempo": -120, "bars": 2)", kVoice), "music.json: music[0].tempo:"},
        BrokenLoop{"NoTempo", OneLoop(R"("bars": 2)", kVoice), "music.json: music[0].tempo:"},
        BrokenLoop{"NoBars", OneLoop(R"("tempo": 120, "bars": 0)", kVoice), "music.json: music[0].bars:"},
        BrokenLoop{"AbsurdBars", OneLoop(R"("tempo": 120, "bars": 100000)", kVoice), "music.json: music[0].bars:"},
        BrokenLoop{"FractionalBars", OneLoop(R"("tempo": 120, "bars": 2.5)", kVoice), "music.json: music[0].bars:"},
        // 64 bars of 16 beats at 30 a minute: over half an hour of samples.
        BrokenLoop{"LoopTooLongToHold", OneLoop(R"("tempo": 30, "bars": 64, "beatsPerBar": 16)", kVoice),
                   "music.json: music[0].bars: the loop would last 2048 s; a loop lasts at most 60 s"},
        BrokenLoop{"AbsurdStepsPerBar", OneLoop(R"("tempo": 120, "bars": 2, "stepsPerBar": 1000)", kVoice),
                   "music.json: music[0].stepsPerBar:"},
        BrokenLoop{"NoVoice", OneLoop(R"("tempo": 120, "bars": 2)", ""), "music.json: music[0].voices: must hold 1 to 8"},
        BrokenLoop{"MisspeltField", OneLoop(R"("tempo": 120, "bars": 2, "tempi": 3)", kVoice), "music.json: music[0].tempi:"},
        BrokenLoop{"NoName", R"({"music": [{"tempo": 120, "bars": 2, "voices": [)" + kVoice + "]}]}",
                   "music.json: music[0].name:"}),
    [](const auto& c) { return std::string(c.param.name); });

// Both entries are the same text, so the count shows that one of them is kept, and the index in
// music[1] shows that the later one is refused. The whole message is compared here, not just its
// start.
TEST(MusicRecipeReader, SecondLoopOfTheSameNameIsAFaultAndTheFirstStays) {
  std::vector<std::string> faults;
  const std::string loop = R"({"name": "a", "tempo": 120, "bars": 2, "voices": [)" + kVoice + "]}";
  const std::vector<MusicRecipe> loops = ReadMusic(R"({"music": [)" + loop + ", " + loop + "]}", faults);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "music.json: music[1].name: \"a\" is already a loop");
  EXPECT_EQ(loops.size(), 1u);
}

// Load takes the fault list itself, unlike Read. A file that cannot be opened is reported there
// once and gives an empty result.
TEST(MusicRecipeReader, MissingFileIsOneFault) {
  std::vector<std::string> faults;
  EXPECT_TRUE(MusicRecipeReader::Load("/nonexistent/music.json", faults).empty());
  EXPECT_EQ(faults.size(), 1u);
}

}  // namespace
}  // namespace engine
