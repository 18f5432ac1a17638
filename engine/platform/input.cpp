/*
 * Collects events in a queue and turns them into a state that stays fixed for a frame. The Queue
 * helpers only append; BeginFrame clears the one-frame flags, drops lifted fingers and then
 * replays the queue in arrival order. Held flags, the pointer position and the remaining touches
 * carry over from frame to frame. The constructor registers the object in gInput, and the static
 * getters reach it through Current, so an Input must exist before they read any state.
 */
#include "engine/platform/input.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
Input* gInput = nullptr;

// The 3 must match kButtons, the length of the button arrays this check guards.
bool ValidButton(int button) { return button >= 0 && button < 3; }
// The result indexes the key arrays unchecked. They have KeyCode::Count entries, so Count itself
// must not be queued or asked for.
int KeyIndex(KeyCode key) { return static_cast<int>(key); }
}  // namespace

Input::Input() {
  assert(gInput == nullptr && "only one Input at a time");
  gInput = this;
}

Input::~Input() {
  // With asserts compiled out, a second Input replaces the first in gInput; destroying the first
  // must then leave that registration alone.
  if (gInput == this) gInput = nullptr;
}

Input& Input::Current() {
  assert(gInput != nullptr && "no Input: create an Engine first");
  return *gInput;
}

void Input::QueuePointerDown(Vector2 pixel, int button) {
  Queue({Event::Type::PointerDown, button, pixel, 0, KeyCode::Unknown});
}

void Input::QueuePointerUp(Vector2 pixel, int button) {
  Queue({Event::Type::PointerUp, button, pixel, 0, KeyCode::Unknown});
}

void Input::QueuePointerMove(Vector2 pixel) { Queue({Event::Type::PointerMove, 0, pixel, 0, KeyCode::Unknown}); }

void Input::QueueTouchDown(std::int64_t fingerId, Vector2 pixel) {
  Queue({Event::Type::TouchDown, 0, pixel, fingerId, KeyCode::Unknown});
}

void Input::QueueTouchMove(std::int64_t fingerId, Vector2 pixel) {
  Queue({Event::Type::TouchMove, 0, pixel, fingerId, KeyCode::Unknown});
}

void Input::QueueTouchUp(std::int64_t fingerId, Vector2 pixel) {
  Queue({Event::Type::TouchUp, 0, pixel, fingerId, KeyCode::Unknown});
}

void Input::QueueKeyDown(KeyCode key) { Queue({Event::Type::KeyDown, 0, {}, 0, key}); }

void Input::QueueKeyUp(KeyCode key) { Queue({Event::Type::KeyUp, 0, {}, 0, key}); }

void Input::BeginFrame() {
  // Down and up flags last one frame. The held arrays are not cleared, because a button or key
  // kept down sends no new press to set them again.
  std::fill(std::begin(buttonDown_), std::end(buttonDown_), false);
  std::fill(std::begin(buttonUp_), std::end(buttonUp_), false);
  std::fill(std::begin(keyDown_), std::end(keyDown_), false);
  std::fill(std::begin(keyUp_), std::end(keyUp_), false);
  // Fingers that lifted last frame are gone; the others stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

  for (const Event& e : queue_) {
    switch (e.type) {
      case Event::Type::PointerDown:
        mousePosition_ = e.position;
        // A button outside 0 to 2 still moves the pointer but sets no flag.
        if (ValidButton(e.button)) {
          buttonDown_[e.button] = true;
          buttonHeld_[e.button] = true;
        }
        break;
      case Event::Type::PointerUp:
        mousePosition_ = e.position;
        if (ValidButton(e.button)) {
          // buttonDown_ is left as it is: a press and release queued for the same frame read as
          // down and up both true with held false, so a quick click is not lost.
          buttonUp_[e.button] = true;
          buttonHeld_[e.button] = false;
        }
        break;
      case Event::Type::PointerMove:
        mousePosition_ = e.position;
        break;
      case Event::Type::TouchDown:
        touches_.push_back({e.fingerId, e.position, TouchPhase::Began});
        break;
      case Event::Type::TouchMove:
      case Event::Type::TouchUp: {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        // A move or lift of a finger that is not in the list is ignored.
        if (it == touches_.end()) break;
        it->position = e.position;
        // A finger that touched down in this frame keeps Began even if it also moved, so readers
        // do not miss its start; its position is already the newest. A lift does replace Began, so
        // a touch and lift within one frame show only Ended.
        if (e.type == Event::Type::TouchUp) {
          it->phase = TouchPhase::Ended;
        } else if (it->phase != TouchPhase::Began) {
          it->phase = TouchPhase::Moved;
        }
        break;
      }
      case Event::Type::KeyDown:
        if (!keyHeld_[KeyIndex(e.key)]) keyDown_[KeyIndex(e.key)] = true;  // key repeat is not a new press
        keyHeld_[KeyIndex(e.key)] = true;
        break;
      case Event::Type::KeyUp:
        keyUp_[KeyIndex(e.key)] = true;
        keyHeld_[KeyIndex(e.key)] = false;
        break;
    }
  }
  // Events left here would be applied a second time in the next frame.
  queue_.clear();
}

// ValidButton comes first, so a button out of range gives false and never indexes the array.
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && Current().buttonDown_[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && Current().buttonHeld_[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && Current().buttonUp_[button]; }
Vector2 Input::mousePosition() { return Current().mousePosition_; }
bool Input::GetKeyDown(KeyCode key) { return Current().keyDown_[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) { return Current().keyHeld_[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Current().keyUp_[KeyIndex(key)]; }
int Input::touchCount() { return static_cast<int>(Current().touches_.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Current().touches_;
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}

}  // namespace engine
