#pragma once

#include <memory>

#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/scroll_list_cell.hpp"
#include "engine/ui/vector_sprite.hpp"

namespace engine {
class Image;
class SpriteImage;
class Transform;
}  // namespace engine

namespace game {

// One level on the menu's progress strip: a bar, coloured when the level is done or current,
// taller for the current level and taller still for a boss level, which also shows its boss
// mark above the bar. The current level's glow pulses. Cells are reused as the strip scrolls, so
// Init starts every time from the template's look.
class MenuLevelProgressCellView : public engine::ScrollListCell {
 public:
  // The template's bar height, canvas units.
  static constexpr float kBarHeight = 22.0f;
  // What a boss level and the current level add to the bar's height.
  static constexpr float kBossGrowth = 10.0f;
  static constexpr float kCurrentGrowth = 5.0f;
  // Seconds of one swell of the current level's pulse (it swells and shrinks back, for ever).
  static constexpr float kPulseSeconds = 0.6f;

  // The cell's bar.
  engine::Image* imgStatus = nullptr;
  // The boss mark; switched off unless the level is a boss level.
  engine::SpriteImage* imgBossIcon = nullptr;
  // Bar colour of a level done, and of the current level.
  engine::Color doneColor;
  engine::Color currentColor;
  // The current level's glow behind the bar, pulsed while the cell is current; may be null.
  engine::Image* anim = nullptr;
  // Boss marks of a boss level not yet done, and of one done.
  std::shared_ptr<const engine::VectorSprite> spriteIconBoss;
  std::shared_ptr<const engine::VectorSprite> spriteTickBoss;
  // Template id (Prefab).
  int id = 0;

  // Shows one level: a boss level grows its bar by kBossGrowth and shows its mark (the tick
  // when done) at the mark's natural size; otherwise the current level grows by kCurrentGrowth.
  // A done level takes doneColor; else the current one takes currentColor and pulses.
  void Init(bool bossLevel, bool isCurrent, bool isDone);
  // True while the current level's pulse runs.
  bool isPulsing() const { return pulse_.IsActive(); }

  // A cell as the strip's template makes it, under `parent`, with the two boss marks.
  static MenuLevelProgressCellView* Build(engine::Transform& parent,
                                          std::shared_ptr<const engine::VectorSprite> iconBoss,
                                          std::shared_ptr<const engine::VectorSprite> tickBoss);

  void OnDisable() override;

 private:
  // Puts the template's look back (bar size and colour, no mark, no pulse).
  void ResetLook();
  void SetPulse(float phase);

  bool captured_ = false;
  float barHeight_ = kBarHeight;
  engine::Color barColor_;
  engine::Tween pulse_;
};

}  // namespace game
