#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/label.hpp"

namespace game {

// The HUD's magazine counter (bottom right): shots left, with a short animation when it
// appears ("Show"), is refilled ("Up") and counts down ("Down").
class CapacityUI : public engine::Component {
 public:
  // The number shown; set by the HUD.
  engine::Ref<engine::Label> txt;

  // Activates the counter, plays "Show" and shows `capacity`.
  void Show(int capacity);
  // Plays "Up" and shows `capacity`.
  void ShowUp(int capacity);
  // Plays "Down" and shows `capacity`.
  void ShowDown(int capacity);

  // The clip last played ("Show", "Up", "Down"; empty before any).
  const std::string& lastClip() const { return lastClip_; }

 private:
  std::string lastClip_;
};

}  // namespace game
