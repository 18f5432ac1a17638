/*
 * Drains SDL's event queue and passes each event it knows to the engine's input queue or its focus
 * and pause notifications. Pump feeds the events to Handle one by one, and Handle maps pointer and
 * finger positions through the letterbox. Between events it remembers which buttons and fingers
 * went down in a bar, so that their later events can be dropped, and whether a pause was
 * announced.
 */
#include "engine/platform/sdl_event_pump.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

namespace {

// Keys outside this table become Unknown, which Handle drops, so a new key must be added here
// before the game can see it.
KeyCode ToKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    default: return KeyCode::Unknown;
  }
}

// SDL numbers the middle button 2 and the right one 3, so the mapping swaps them and cannot be a
// plain subtraction. Handle ignores -1.
int ToButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Whether `at`, in pixels of the view, lies on the picture rather than in a bar beside it.
bool OnPicture(const Letterbox& view, Vector2 at) {
  const PixelSize size = view.ViewSize();
  // The far edges are exclusive: in a view 540 wide, x = 539.5 is on the picture and 540 is not.
  return at.x >= 0.0f && at.y >= 0.0f && at.x < static_cast<float>(size.width) && at.y < static_cast<float>(size.height);
}

}  // namespace

bool SdlEventPump::Pump(Engine& engine, const Letterbox& view) {
  // Stays false once a quit is seen, yet Handle is still called for the events queued behind it.
  bool keepRunning = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) keepRunning = Handle(engine, event, view) && keepRunning;
  return keepRunning;
}

bool SdlEventPump::Handle(Engine& engine, const SDL_Event& event, const Letterbox& view) {
  Input& input = engine.input();
  using Type = Input::Event::Type;
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ToButton(event.button.button);
      if (button < 0) break;
      const Vector2 at = view.WindowToView({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      // A press in a bar beside the picture is no tap on the game, nor is its release; a press
      // on the picture is always released, wherever the pointer went.
      const unsigned bit = 1u << button;
      if (event.type == SDL_MOUSEBUTTONDOWN && !OnPicture(view, at)) {
        barButtons_ |= bit;
        break;
      }
      // The release is swallowed wherever it happens, and clearing the bit lets the button's next
      // press be judged afresh. The right button, number 1, uses bit value 2.
      if (event.type == SDL_MOUSEBUTTONUP && (barButtons_ & bit) != 0) {
        barButtons_ &= ~bit;
        break;
      }
      input.Queue({event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp, button, at, 0,
                   KeyCode::Unknown});
      break;
    }
    case SDL_MOUSEMOTION:
      // Moves are queued over the bars as well; only presses are tested against the picture.
      input.QueuePointerMove(view.WindowToView({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, not pixels, hence a different
      // mapping from the mouse's.
      const Vector2 at = view.TouchToView({event.tfinger.x, event.tfinger.y});
      // A finger put down in a bar is left out for as long as it stays down.
      const SDL_FingerID finger = event.tfinger.fingerId;
      const auto bar = std::find(barFingers_.begin(), barFingers_.end(), finger);
      if (event.type == SDL_FINGERDOWN && !OnPicture(view, at)) {
        // A finger is listed once at most, because its release erases a single entry.
        if (bar == barFingers_.end()) barFingers_.push_back(finger);
        break;
      }
      if (bar != barFingers_.end()) {
        if (event.type == SDL_FINGERUP) barFingers_.erase(bar);
        break;
      }
      // A touch that began on the picture gets here even when it has moved into a bar, so its
      // TouchUp is still delivered.
      const Type type = event.type == SDL_FINGERDOWN ? Type::TouchDown
                        : event.type == SDL_FINGERUP ? Type::TouchUp
                                                     : Type::TouchMove;
      input.Queue({type, 0, at, static_cast<std::int64_t>(event.tfinger.fingerId), KeyCode::Unknown});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.keysym.sym == SDLK_F11) {
        // F11 is consumed on press and release alike, even when no callback is set.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && fullscreenKey_) fullscreenKey_();
        break;
      }
      const KeyCode key = ToKey(event.key.keysym.sym);
      if (key == KeyCode::Unknown) break;
      if (event.type == SDL_KEYDOWN) {
        input.QueueKeyDown(key);
      } else {
        input.QueueKeyUp(key);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.NotifyFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.NotifyFocus(false); break;
        // A minimised window is the desktop's "app went to the background".
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag makes each pause and resume go out once, although restoring a window can
          // bring both RESTORED and SHOWN, and SHOWN can come with no pause before it.
          if (!paused_) {
            paused_ = true;
            engine.NotifyPause(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (paused_) {
            paused_ = false;
            engine.NotifyPause(false);
          }
          break;
        default: break;
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace engine
