/*
 * Turns the look file into a SceneLook, or into an empty result when a fault was found. Reading
 * goes on past a bad field with a default standing in, so one run can list faults from both
 * sections; the final count comparison then discards the partly filled look.
 */
#include "core/scene_look.hpp"

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

using engine::Color;

std::optional<SceneLook> SceneLook::Read(std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Load(engine::ContentDirectory::Resolve(kFile));
  if (!doc || !doc->ExpectObject()) return std::nullopt;
  // A baseline, since `faults` may already hold lines from other readers.
  const std::size_t before = doc->faultCount();
  doc->OnlyKnown({"splash", "sample"});
  SceneLook l;
  const auto colour = [](const engine::JsonValue& o, std::string_view key, Color& out) {
    if (std::optional<Color> c = o.Colour(key)) out = *c;
  };
  if (const std::optional<engine::JsonValue> splash = doc->Object("splash")) {
    splash->OnlyKnown({"title", "subtitle", "background", "titleColor", "subtitleColor"});
    l.title = splash->Text("title", true).value_or("");
    l.subtitle = splash->Text("subtitle", true).value_or("");
    colour(*splash, "background", l.splashBackground);
    colour(*splash, "titleColor", l.titleColor);
    colour(*splash, "subtitleColor", l.subtitleColor);
  }
  if (const std::optional<engine::JsonValue> sample = doc->Object("sample")) {
    // The sample object mixes the world's fields with two of its own, so both sets must be listed
    // before the unknown-field check.
    std::vector<std::string_view> known(std::begin(WorldLook::kFields), std::end(WorldLook::kFields));
    known.insert(known.end(), {"hero", "runSpeed"});
    sample->OnlyKnown(known);
    WorldLook::ReadInto(*sample, l.world, true);
    colour(*sample, "hero", l.hero);
    if (auto v = sample->Float("runSpeed", 0.0f, 20.0f)) l.runSpeed = *v;
  }
  if (doc->faultCount() != before) return std::nullopt;
  return l;
}

}  // namespace game
