#include "engine/ui/ui_animation.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

void UiAnimation::AddClip(std::string name, Clip clip) {
  for (Entry& entry : clips_) {
    if (entry.name == name) {
      entry.clip = std::move(clip);
      return;
    }
  }
  clips_.push_back({std::move(name), std::move(clip)});
}

bool UiAnimation::HasClip(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const Entry& e) { return e.name == name; });
}

bool UiAnimation::Play(std::string_view name, std::function<void()> onEnd) {
  const auto it = std::find_if(clips_.begin(), clips_.end(), [&](const Entry& e) { return e.name == name; });
  if (it == clips_.end()) return false;
  Stop();
  current_ = it->name;
  onEnd_ = std::move(onEnd);
  const unsigned generation = ++generation_;
  ++playCount_;
  playing_ = Tweens::NewSequence();
  playing_.SetUpdate(true).SetTarget(gameObject());
  it->clip(playing_);
  // The end callback is looked up when the timeline ends, so a clip cut short by Stop (which
  // completes it) does not report an end it never reached.
  playing_.AppendCallback([this, generation] {
    if (generation != generation_) return;
    std::function<void()> done = std::move(onEnd_);
    onEnd_ = nullptr;
    if (done) done();
  });
  return true;
}

void UiAnimation::Stop() {
  ++generation_;
  onEnd_ = nullptr;
  if (playing_.IsActive()) playing_.Complete();
}

bool UiAnimation::isPlaying() const { return playing_.IsActive(); }

void UiAnimation::OnDestroy() {
  ++generation_;
  onEnd_ = nullptr;
}

}  // namespace engine
