#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/text_renderer.hpp"

namespace game {

// A floating text that plays its "Show" clip once and goes ("HEADSHOT!", "No Ammo!",
// "Checkpoint!"): it pops up from a smaller scale, rises and fades out.
class FxText : public engine::Component {
 public:
  // The "Show" clip: seconds it lasts, world units it rises, the scale it pops up from, and
  // whether it runs on real time (reads the same in slow motion).
  struct ShowClip {
    float duration = 0.9f;
    float rise = 0.8f;
    float startScale = 0.5f;
    bool useRealTime = true;
  };

  // Pool key: two texts with the same id are interchangeable.
  int id = 0;
  // The label in the world; when unset, the first one on the object or below it.
  engine::Ref<engine::TextRenderer> txt;
  // The clip Show plays.
  ShowClip anim;

  // Moves to `pos` (world), activates, plays the clip and then calls `done` (may be empty) and
  // deactivates the object (`skipDestroy`) or destroys it.
  void Show(engine::Vector3 pos, bool skipDestroy, std::function<void()> done);
  // The label's fill and outline as authored (the fade works from them); applied to it now.
  void SetLook(engine::Color color, engine::Color outline);
  // True while the clip plays.
  bool isShowing() const { return running_.IsRunning(); }

 private:
  engine::Routine Play(bool skipDestroy, std::function<void()> done);

  engine::Coroutine running_;
  engine::Color color_;  // the label's colours as authored; the fade works from them
  engine::Color outline_;
  bool colorsKnown_ = false;
};

}  // namespace game
