#include "core/scene_look.hpp"

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

using engine::Color;

std::optional<SceneLook> SceneLook::Read(std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Load(engine::ContentDirectory::Resolve(kFile));
  if (!doc || !doc->ExpectObject()) return std::nullopt;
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
    sample->OnlyKnown({"skyTop", "skyBottom", "ground", "rim", "hero", "runSpeed", "hills"});
    colour(*sample, "skyTop", l.skyTop);
    colour(*sample, "skyBottom", l.skyBottom);
    colour(*sample, "ground", l.ground);
    colour(*sample, "rim", l.rim);
    colour(*sample, "hero", l.hero);
    if (auto v = sample->Float("runSpeed", 0.0f, 20.0f)) l.runSpeed = *v;
    l.hills = sample->ObjectList<SceneLook::Hill>("hills", [&](const engine::JsonValue& h) {
      h.OnlyKnown({"color", "height", "speed"});
      SceneLook::Hill hill;
      colour(h, "color", hill.color);
      if (auto v = h.Float("height", 0.0f, 10.0f)) hill.height = *v;
      if (auto v = h.Float("speed", 0.0f, 20.0f)) hill.speed = *v;
      return std::optional<SceneLook::Hill>(hill);
    });
  }
  if (doc->faultCount() != before) return std::nullopt;
  return l;
}

}  // namespace game
