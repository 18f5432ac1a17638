/*
 * Turns the JSON text of music loops into MusicRecipe values, checking limits on the way. Control
 * runs from Load through Read to ReadLoop for each loop, ReadVoice for each voice and ReadPattern
 * for its text, where ChordHertz and NoteHertz turn note names into frequencies. Problems found
 * here are put on the JSON value they belong to, and the step that found them gives back nothing.
 * A loop's grid has to be known before its voices are read, because each pattern is measured
 * against the loop's step count.
 */
#include "engine/audio/music_recipe_reader.hpp"

#include <cmath>
#include <set>
#include <sstream>

#include "engine/platform/json_reader.hpp"

namespace engine {
namespace {

constexpr int kMaxBars = 64;
constexpr std::size_t kMaxVoices = 8;
constexpr std::size_t kMaxChordNotes = 4;
constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 8;

using Instrument = MusicRecipe::Instrument;

// Matches exact lower-case names. ReadVoice repeats the same list in its fault text, so a new
// instrument has to be added in both places.
std::optional<Instrument> InstrumentFromName(std::string_view name) {
  if (name == "pluck") return Instrument::Pluck;
  if (name == "square") return Instrument::Square;
  if (name == "sine") return Instrument::Sine;
  if (name == "bell") return Instrument::Bell;
  if (name == "kick") return Instrument::Kick;
  if (name == "hat") return Instrument::Hat;
  if (name == "snare") return Instrument::Snare;
  return std::nullopt;
}

// The frequencies of a step "C4" or "C4+E4+G4"; empty when any part is no note.
std::vector<float> ChordHertz(std::string_view token) {
  std::vector<float> hertz;
  while (true) {
    // Each pass takes the text before the first plus and then drops it with the plus: "C4+E4"
    // gives "C4", then "E4", where no plus is left and substr takes the whole rest. A trailing
    // plus leaves an empty part, which NoteHertz refuses, so "C4+" is no chord.
    const std::size_t plus = token.find('+');
    const std::optional<float> note = MusicRecipeReader::NoteHertz(token.substr(0, plus));
    // Tested before the push, so a fifth note empties the whole result instead of being dropped
    // quietly.
    if (!note || hertz.size() == kMaxChordNotes) return {};
    hertz.push_back(*note);
    if (plus == std::string_view::npos) return hertz;
    token.remove_prefix(plus + 1);
  }
}

// The notes of the pattern text of `voice`, or a fault on its "pattern" field.
bool ReadPattern(const JsonValue& voiceJson, const std::string& text, MusicRecipe::Voice& voice) {
  std::istringstream steps(text);
  std::string token;
  int step = 0;
  while (steps >> token) {
    // Bar marks take no step, and their position is not compared with the real bars.
    if (token == "|") continue;
    if (token == "-") {
      // A hold must start exactly where the last note ends. In "C4 - . -" the first hold stretches
      // C4 to steps 0 and 1; the second stands at step 3, but the note ended at 2, so it is a
      // fault, reported as step 4 because messages count from 1. A pattern cannot open with a
      // hold, even though it repeats.
      if (voice.notes.empty() || voice.notes.back().step + voice.notes.back().steps != step) {
        voiceJson.FaultAt("pattern", "step " + std::to_string(step + 1) + " holds a note that is not sounding");
        return false;
      }
      ++voice.notes.back().steps;
    } else if (token != ".") {
      std::vector<float> hertz = ChordHertz(token);
      if (hertz.empty()) {
        voiceJson.FaultAt("pattern", "\"" + token + "\" (step " + std::to_string(step + 1) +
                                         ") is not a note (A4, F#3, Bb2), a chord of up to " +
                                         std::to_string(kMaxChordNotes) + " (C4+E4+G4), a rest (.) or a hold (-)");
        return false;
      }
      // A new note lasts one step until holds lengthen it. As the step only grows, the notes end
      // up in step order, as MusicRecipe asks.
      voice.notes.push_back(MusicRecipe::Note{step, 1, std::move(hertz)});
    }
    ++step;
  }
  if (step == 0) {
    voiceJson.FaultAt("pattern", "must hold at least one step");
    return false;
  }
  if (voice.notes.empty()) {
    voiceJson.FaultAt("pattern", "has rests only");
    return false;
  }
  // Rests at the end count towards the length: "C4 . . ." is a pattern of four steps with one
  // note.
  voice.patternSteps = step;
  return true;
}

std::optional<MusicRecipe::Voice> ReadVoice(const JsonValue& json, int loopSteps) {
  json.OnlyKnown({"instrument", "gain", "pattern"});
  MusicRecipe::Voice voice;
  const auto instrument =
      json.Named<Instrument>("instrument", "an instrument (pluck, square, sine, bell, kick, hat, snare)", InstrumentFromName);
  const auto gain = json.Float("gain", 0.0f, 1.0f);
  const auto pattern = json.Text("pattern", true);
  // All three fields are read before this test, so a bad one does not keep the others from being
  // looked at.
  if (!instrument || !gain || !pattern) return std::nullopt;
  voice.instrument = *instrument;
  voice.gain = *gain;
  if (!ReadPattern(json, *pattern, voice)) return std::nullopt;
  // A loop of 8 bars of 8 steps has 64 steps, so a pattern of 16 fits four times, while one of 12
  // would be cut off after 4 steps of its sixth round. ReadPattern has already refused an empty
  // pattern, so the divisor is at least 1.
  if (loopSteps > 0 && loopSteps % voice.patternSteps != 0) {
    json.FaultAt("pattern", "its " + std::to_string(voice.patternSteps) + " steps do not divide the loop's " +
                                std::to_string(loopSteps));
    return std::nullopt;
  }
  return voice;
}

std::optional<MusicRecipe> ReadLoop(const JsonValue& json, const MusicRecipeReader::Names& taken,
                                    std::set<std::string>& seen) {
  json.OnlyKnown({"name", "tempo", "bars", "beatsPerBar", "stepsPerBar", "voices"});
  MusicRecipe recipe;
  const auto name = json.Text("name");
  const auto tempo = json.Float("tempo", 30.0f, 300.0f);
  const auto bars = json.Int("bars", 1, kMaxBars);
  // The fallbacks are the defaults set in MusicRecipe itself, so they are changed there.
  recipe.beatsPerBar = json.IntOr("beatsPerBar", 1, 16, recipe.beatsPerBar);
  recipe.stepsPerBar = json.IntOr("stepsPerBar", 1, 32, recipe.stepsPerBar);
  if (!name || !tempo || !bars) return std::nullopt;
  if (taken.contains(*name)) {
    json.FaultAt("name", "\"" + *name + "\" is already the name of a sound effect");
    return std::nullopt;
  }
  // The name is claimed before length and voices are checked, so a loop refused further down still
  // blocks a later one of the same name.
  if (!seen.insert(*name).second) {
    json.FaultAt("name", "\"" + *name + "\" is already a loop");
    return std::nullopt;
  }
  recipe.name = *name;
  recipe.tempo = *tempo;
  recipe.bars = *bars;
  // The steps per bar cancel out of the length, leaving 60 x beats x bars / tempo: 8 bars of 4
  // beats last 16 s at tempo 120, but 64 s at tempo 30, which is too long.
  if (recipe.Seconds() > MusicRecipeReader::kMaxSeconds) {
    std::ostringstream what;
    what << "the loop would last " << std::lround(recipe.Seconds()) << " s; a loop lasts at most "
         << MusicRecipeReader::kMaxSeconds << " s";
    json.FaultAt("bars", what.str());
    return std::nullopt;
  }
  const auto voices = json.Array("voices");
  if (voices && (voices->size() == 0 || voices->size() > kMaxVoices)) {
    voices->Fault("must hold 1 to " + std::to_string(kMaxVoices) + " voices");
    return std::nullopt;
  }
  const int loopSteps = recipe.LoopSteps();
  recipe.voices = json.ObjectList<MusicRecipe::Voice>(
      "voices", [loopSteps](const JsonValue& voice) { return ReadVoice(voice, loopSteps); });
  return recipe;
}

}  // namespace

std::optional<float> MusicRecipeReader::NoteHertz(std::string_view name) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // Letters must be capitals. The size is tested before any character is read, and the letter
  // range keeps the table index within its seven entries.
  if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitones[name[0] - 'A'];
  if (name.size() == 3) {
    if (name[1] == '#') {
      ++semitone;
    } else if (name[1] == 'b') {
      --semitone;
    } else {
      return std::nullopt;
    }
  }
  const char octave = name.back();
  if (octave < '0' + kLowestOctave || octave > '0' + kHighestOctave) return std::nullopt;
  // Semitones are counted so that A4 is 12 * 5 + 9 = 69, the 440 Hz reference, and every 12 double
  // the frequency. A sharp or flat may leave the octave and the sum carries it over: Cb4 gives 60
  // - 1 = 59, the same as B3.
  const int midi = 12 * (octave - '0' + 1) + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

std::vector<MusicRecipe> MusicRecipeReader::Read(const JsonValue& top, const Names& taken) {
  if (!top.ExpectObject()) return {};
  top.OnlyKnown({"music"});
  // Lives for one call, so repeated names are caught within one document; clashes with other clips
  // come in through `taken`.
  std::set<std::string> seen;
  return top.ObjectList<MusicRecipe>("music", [&](const JsonValue& json) { return ReadLoop(json, taken, seen); });
}

std::vector<MusicRecipe> MusicRecipeReader::Load(const std::filesystem::path& file, std::vector<std::string>& faults,
                                                 const Names& taken) {
  JsonReader reader(faults);
  const std::optional<JsonValue> top = reader.Load(file);
  return top ? Read(*top, taken) : std::vector<MusicRecipe>{};
}

}  // namespace engine
