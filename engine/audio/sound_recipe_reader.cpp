/*
 * Turns the JSON description of sound effects into SoundRecipe values. Load opens the file and
 * hands its top value to Read, which goes through the sounds and has ReadLayer build each layer.
 * ReadLayer takes the fields common to all kinds first, then those that depend on the kind:
 * partials for a bell, a frequency for the others, and an end frequency for the two that glide.
 */
#include "engine/audio/sound_recipe_reader.hpp"

#include <optional>
#include <set>
#include <string_view>

#include "engine/platform/json_reader.hpp"

namespace engine {
namespace {

constexpr float kMaxSeconds = 10.0f;
constexpr float kLowestHz = 20.0f;
constexpr float kHighestHz = 20000.0f;
constexpr std::size_t kMaxPartials = 8;

// The names are repeated in the fault text in ReadLayer, so both lists change together.
std::optional<SoundRecipe::Kind> KindFromName(std::string_view name) {
  if (name == "pluck") return SoundRecipe::Kind::Pluck;
  if (name == "noise") return SoundRecipe::Kind::Noise;
  if (name == "sweep") return SoundRecipe::Kind::Sweep;
  if (name == "bell") return SoundRecipe::Kind::Bell;
  if (name == "blip") return SoundRecipe::Kind::Blip;
  return std::nullopt;
}

std::optional<SoundRecipe::Layer> ReadLayer(const JsonValue& json) {
  if (!json.ExpectObject()) return std::nullopt;
  json.OnlyKnown({"kind", "start", "length", "gain", "attack", "decay", "frequency", "frequencyEnd", "partials"});
  SoundRecipe::Layer layer;
  const auto kind = json.Named<SoundRecipe::Kind>("kind", "a layer kind (pluck, noise, sweep, bell, blip)", KindFromName);
  const auto length = json.Float("length", 0.001f, kMaxSeconds);
  const auto gain = json.Float("gain", 0.0f, 1.0f);
  // The length has to be known before the attack is read, since it is the attack's upper limit.
  if (!kind || !length || !gain) return std::nullopt;
  layer.kind = *kind;
  layer.length = *length;
  layer.gain = *gain;
  layer.start = json.FloatOr("start", 0.0f, kMaxSeconds, 0.0f);
  // The default attack is shortened to fit: a layer of 0.001 s gets 0.001 s instead of the usual
  // 0.002 s, so the fallback stays within its own range.
  layer.attack = json.FloatOr("attack", 0.0f, layer.length, std::min(layer.attack, layer.length));
  layer.decay = json.FloatOr("decay", 0.0f, kMaxSeconds, 0.0f);
  if (layer.kind == SoundRecipe::Kind::Bell) {
    const auto partials = json.Array("partials");
    if (!partials) return std::nullopt;
    if (partials->size() == 0 || partials->size() > kMaxPartials) {
      partials->Fault("must hold 1 to " + std::to_string(kMaxPartials) + " frequencies");
      return std::nullopt;
    }
    for (const JsonValue& partial : partials->Elements()) {
      const auto hz = partial.AsFloat(kLowestHz, kHighestHz);
      // One bad partial refuses the whole layer, rather than leaving a bell with fewer tones than
      // written.
      if (!hz) return std::nullopt;
      layer.partials.push_back(*hz);
    }
  } else {
    const auto frequency = json.Float("frequency", kLowestHz, kHighestHz);
    if (!frequency) return std::nullopt;
    layer.frequency = *frequency;
    const bool glides = layer.kind == SoundRecipe::Kind::Noise || layer.kind == SoundRecipe::Kind::Sweep;
    if (glides) {
      // Without an end frequency the layer stays at its start. Leaving the field alone would keep
      // the struct's 440 Hz, and a sweep written as 2000 Hz would glide down to it.
      layer.frequencyEnd = json.FloatOr("frequencyEnd", kLowestHz, kHighestHz, layer.frequency);
    } else if (json.Has("frequencyEnd")) {
      // Records a fault but still goes on to the check on partials, so both misplaced fields can
      // be reported in one pass.
      json.FaultAt("frequencyEnd", "only a noise or a sweep glides");
    }
  }
  if (layer.kind != SoundRecipe::Kind::Bell && json.Has("partials")) {
    json.FaultAt("partials", "only a bell has partials");
  }
  return layer;
}

}  // namespace

std::vector<SoundRecipe> SoundRecipeReader::Read(const JsonValue& top) {
  if (!top.ExpectObject()) return {};
  top.OnlyKnown({"sounds"});
  std::set<std::string> seen;
  return top.ObjectList<SoundRecipe>("sounds", [&](const JsonValue& json) -> std::optional<SoundRecipe> {
    if (!json.ExpectObject()) return std::nullopt;
    json.OnlyKnown({"name", "layers"});
    SoundRecipe recipe;
    const auto name = json.Text("name");
    if (!name) return std::nullopt;
    // The name is taken before the layers are read, so a second sound of that name is refused even
    // if the first turns out faulty.
    if (!seen.insert(*name).second) {
      json.FaultAt("name", "\"" + *name + "\" is already a sound");
      return std::nullopt;
    }
    recipe.name = *name;
    recipe.layers = json.ObjectList<SoundRecipe::Layer>("layers", ReadLayer);
    const auto layers = json.Array("layers");
    // ObjectList gives the layers themselves; the array is fetched again so that an empty list
    // gets a fault of its own.
    if (layers && layers->size() == 0) layers->Fault("must hold at least one layer");
    return recipe;
  });
}

std::vector<SoundRecipe> SoundRecipeReader::Load(const std::filesystem::path& file, std::vector<std::string>& faults) {
  JsonReader reader(faults);
  const std::optional<JsonValue> top = reader.Load(file);
  return top ? Read(*top) : std::vector<SoundRecipe>{};
}

}  // namespace engine
