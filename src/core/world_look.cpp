/*
 * Fills a WorldLook from a JSON object, either as a full look or as overrides on the values
 * already in it.
 */
#include "core/world_look.hpp"

#include "engine/platform/json_value.hpp"

namespace game {

void WorldLook::ReadInto(const engine::JsonValue& o, WorldLook& look, bool complete) {
  const auto colour = [&](std::string_view key, engine::Color& out, bool required) {
    // A required key is asked for even when absent, so the reader can record the fault.
    if (!required && !o.Has(key)) return;
    if (std::optional<engine::Color> c = o.Colour(key)) out = *c;
  };
  colour("skyTop", look.skyTop, complete);
  colour("skyBottom", look.skyBottom, complete);
  colour("ground", look.ground, complete);
  colour("rim", look.rim, complete);
  colour("foliage", look.foliage, false);
  colour("trunk", look.trunk, false);
  colour("stone", look.stone, false);
  if (!complete && !o.Has("hills")) return;
  // The given layers replace the whole list; nothing is merged.
  look.hills = o.ObjectList<Hill>("hills", [](const engine::JsonValue& h) {
    h.OnlyKnown({"color", "height", "speed"});
    Hill hill;
    if (std::optional<engine::Color> c = h.Colour("color")) hill.color = *c;
    // Without a usable value the layer keeps Hill's default height or speed.
    if (auto v = h.Float("height", 0.0f, 10.0f)) hill.height = *v;
    if (auto v = h.Float("speed", 0.0f, 20.0f)) hill.speed = *v;
    return std::optional<Hill>(hill);
  });
}

}  // namespace game
