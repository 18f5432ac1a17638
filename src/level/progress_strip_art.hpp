#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/vector_sprite.hpp"

namespace game {

// The drawings of the menu's level progress strip, made from vector shapes in the style of the
// interface: the boss mark of a boss level still to beat (a cream skull under a gold crown), the
// one of a boss level beaten (a cream tick on a green disc) and the round badge of a chapter (its
// sky, hills and sun or moon inside a cream rim). Sizes are natural sizes in canvas units.
class ProgressStripArt {
 public:
  static constexpr float kBossIconSize = 44.0f;
  static constexpr float kBossTickSize = 38.0f;
  static constexpr float kBadgeSize = 92.0f;

  // The boss mark of a boss level not yet done ("boss_icon").
  static std::shared_ptr<const engine::VectorSprite> BossIcon();
  // The boss mark of a boss level done ("boss_tick").
  static std::shared_ptr<const engine::VectorSprite> BossTick();
  // The badge of the chapter whose icon is named `icon` (the sprite takes that name). The shipped
  // chapters' names (chapter_dusk, chapter_forest, chapter_desert) get their skies; any other
  // name gets one of a few other palettes, always the same for the same name.
  static std::shared_ptr<const engine::VectorSprite> ChapterBadge(std::string_view icon);
};

}  // namespace game
