#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/sound_recipe.hpp"
#include "engine/platform/json_value.hpp"

namespace engine {

// Reads sound recipes from a document {"sounds": [{"name": ..., "layers": [...]}, ...]}. A
// layer names its "kind" (pluck, noise, sweep, bell, blip) and gives "length" and "gain", with
// "start", "attack" and "decay" if wanted; pluck, noise, sweep and blip need "frequency" (noise
// and sweep may end at "frequencyEnd"), a bell needs "partials". Every fault is one line
// "file: field: what is wrong", and a sound with a fault is left out.
class SoundRecipeReader {
 public:
  // The recipes of the document `top`.
  static std::vector<SoundRecipe> Read(const JsonValue& top);
  // The recipes of the file `file`; faults are appended to `faults`.
  static std::vector<SoundRecipe> Load(const std::filesystem::path& file, std::vector<std::string>& faults);
};

}  // namespace engine
