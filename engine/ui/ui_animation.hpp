#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/sequence.hpp"

namespace engine {

// Named animations of a piece of UI ("Open", "Close", "MenuHide"): each clip is a function that
// fills a timeline of tweens for one playing. Clips run on real time, so menus and popups move
// while the game is paused, and die with this object. One clip plays at a time: starting one
// ends the one playing at its end values, without its end callback.
class UiAnimation : public Component {
 public:
  // Fills `timeline` with the clip's tweens (made now, so they start from the current values).
  using Clip = std::function<void(Sequence& timeline)>;

  // Adds (or replaces) the clip `name`.
  void AddClip(std::string name, Clip clip);
  // True when a clip of that name exists.
  bool HasClip(std::string_view name) const;
  // Plays `name` from its start; `onEnd` (may be empty) runs when it finishes. False, and nothing
  // changes, when there is no such clip.
  bool Play(std::string_view name, std::function<void()> onEnd = {});
  // Ends the playing clip at its end values, without its end callback.
  void Stop();
  // True while a clip plays.
  bool isPlaying() const;
  // The clip playing or played last; empty before any.
  const std::string& clipName() const { return current_; }
  // How many clips have been started.
  int playCount() const { return playCount_; }

  void OnDestroy() override;

 private:
  struct Entry {
    std::string name;
    Clip clip;
  };
  std::vector<Entry> clips_;
  Sequence playing_;
  std::string current_;
  std::function<void()> onEnd_;
  unsigned generation_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
