#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/music_recipe.hpp"
#include "engine/platform/json_value.hpp"

namespace engine {

// Reads music loops from a document {"music": [{"name": ..., "tempo": ..., "bars": ..., "voices":
// [...]}, ...]}, with "beatsPerBar" (4) and "stepsPerBar" (8) if wanted. A voice names its
// "instrument" (pluck, square, sine, bell, kick, hat, snare), a "gain" and a "pattern": steps
// apart by spaces, each a note ("A4", "F#3", "Bb2"), a chord ("C4+E4+G4"), a rest "." or "-" to
// hold the note before; "|" may mark the bars. The pattern repeats to fill the loop, so its
// steps must divide the loop's. Every fault is one line "file: field: what is wrong", and a loop
// with a fault is left out.
class MusicRecipeReader {
 public:
  // The longest loop read, in seconds: a loop is held in memory whole.
  static constexpr float kMaxSeconds = 60.0f;

  // Names taken by other clips played through the same backend.
  using Names = std::set<std::string, std::less<>>;

  // The loops of the document `top`; a loop named in `taken` is a fault.
  static std::vector<MusicRecipe> Read(const JsonValue& top, const Names& taken = {});
  // The loops of the file `file`; faults are appended to `faults`.
  static std::vector<MusicRecipe> Load(const std::filesystem::path& file, std::vector<std::string>& faults,
                                       const Names& taken = {});
  // The frequency in hertz of a note name such as "A4" (440), "C#3" or "Bb2"; nullopt for
  // anything else.
  static std::optional<float> NoteHertz(std::string_view name);
};

}  // namespace engine
