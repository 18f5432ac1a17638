#pragma once

#include <string_view>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {
class JsonValue;
}

namespace game {

// The colours a level is drawn in: the sky's gradient, the hill layers behind, the ground with
// its rim, and the scenery. The main scene has one (content/scenes/look.json); a chapter may
// bring its own (content/levels/chapters.json).
struct WorldLook {
  struct Hill {
    engine::Color color;
    float height = 1.0f;  // world units above the ground line
    float speed = 0.5f;   // world units per second the layer drifts left
  };

  engine::Color skyTop = engine::Color::FromHex(0x2B2F77);
  engine::Color skyBottom = engine::Color::FromHex(0xF6A45B);
  engine::Color ground = engine::Color::FromHex(0x15131C);
  engine::Color rim = engine::Color::FromHex(0xF6A45B);
  engine::Color foliage = engine::Color::FromHex(0x3E5C4A);  // tree crowns and grass
  engine::Color trunk = engine::Color::FromHex(0x3B2A33);
  engine::Color stone = engine::Color::FromHex(0x574A66);
  std::vector<Hill> hills;

  // The fields every look names; ReadInto takes them from an object and leaves the rest alone.
  static constexpr std::string_view kFields[] = {"skyTop", "skyBottom", "ground", "rim",
                                                 "foliage", "trunk", "stone", "hills"};
  // Reads the look's fields of the object `o` into `look`; a field `o` lacks keeps its value
  // unless `complete`, when the sky, ground, rim and hills must all be given. Faults go to the
  // reader of `o`.
  static void ReadInto(const engine::JsonValue& o, WorldLook& look, bool complete);
};

}  // namespace game
