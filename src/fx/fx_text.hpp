#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/text_renderer.hpp"

namespace game {

// A floating text that plays its "Show" clip once and goes ("HEADSHOT!", "No Ammo!",
// "Checkpoint!"): it pops up from a smaller scale, rises and fades out, wholly inside the main
// camera's view all the while.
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

  // The outline a text takes when its look gives none: every floating text reads on any sky.
  static constexpr engine::Color kInk = engine::Color::FromHex(0x1A1A22);

  // Moves to `pos` (world; moved inside the view if the text would cross its edge), activates,
  // plays the clip and then calls `done` (may be empty) and deactivates the object
  // (`skipDestroy`) or destroys it. Shown again while it plays, the earlier show ends at once
  // (its `done` runs) and the clip starts over from `pos`.
  void Show(engine::Vector3 pos, bool skipDestroy, std::function<void()> done);
  // The label's fill and outline as authored (the fade works from them); applied to it now.
  void SetLook(engine::Color color, engine::Color outline);
  // True while the clip plays.
  bool isShowing() const { return running_.IsRunning(); }

 private:
  engine::Routine Play(bool skipDestroy);
  // `pos` moved just far enough that the whole label shows in the main camera's view.
  engine::Vector3 KeptInView(engine::Vector3 pos) const;

  engine::Coroutine running_;
  std::function<void()> done_;  // the running show's caller's callback
  engine::Color color_;  // the label's colours as authored; the fade works from them
  engine::Color outline_;
  bool colorsKnown_ = false;
};

}  // namespace game
