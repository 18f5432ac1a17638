#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector2.hpp"

namespace engine {

// Keys the game reads. Escape doubles as the phone's back key.
enum class KeyCode : std::uint8_t { Unknown, Escape, Space, Return, Backspace, Left, Right, Up, Down, F1, F2, F3, Count };

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, in output pixels (origin top-left, y down).
struct Touch {
  std::int64_t fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

// The input of the current frame. Platform events (or a test script) are queued at any
// time and applied together at the start of the next frame, so a frame sees a stable state.
// The mouse is the primary pointer: button 0 is the left button (or the first finger).
class Input {
 public:
  struct Event {
    enum class Type : std::uint8_t { PointerDown, PointerUp, PointerMove, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    int button = 0;                // mouse button: 0 left, 1 right, 2 middle
    Vector2 position;              // pixels
    std::int64_t fingerId = 0;     // touch events
    KeyCode key = KeyCode::Unknown;
  };

  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The input of the running engine; there must be one.
  static Input& Current();

  // Queues one event for the next frame.
  void Queue(const Event& event) { queue_.push_back(event); }
  // Script helpers for tests and tools: a press, release or move of the primary pointer.
  void QueuePointerDown(Vector2 pixel, int button = 0);
  void QueuePointerUp(Vector2 pixel, int button = 0);
  void QueuePointerMove(Vector2 pixel);
  // Script helpers for a finger: it touches, moves and lifts (fingerId tells fingers apart).
  void QueueTouchDown(std::int64_t fingerId, Vector2 pixel);
  void QueueTouchMove(std::int64_t fingerId, Vector2 pixel);
  void QueueTouchUp(std::int64_t fingerId, Vector2 pixel);
  void QueueKeyDown(KeyCode key);
  void QueueKeyUp(KeyCode key);
  // Applies the queued events: called by the engine at the start of each frame.
  void BeginFrame();

  // True in the frame the button went down / is held / went up.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Last known pointer position in pixels.
  static Vector2 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Fingers on the screen this frame (including those that lifted this frame).
  static int touchCount();
  // The i-th touch; a default Touch when out of range.
  static Touch GetTouch(int index);

 private:
  static constexpr int kButtons = 3;
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);

  std::vector<Event> queue_;
  bool buttonHeld_[kButtons] = {};
  bool buttonDown_[kButtons] = {};
  bool buttonUp_[kButtons] = {};
  bool keyHeld_[kKeys] = {};
  bool keyDown_[kKeys] = {};
  bool keyUp_[kKeys] = {};
  Vector2 mousePosition_;
  std::vector<Touch> touches_;
};

}  // namespace engine
