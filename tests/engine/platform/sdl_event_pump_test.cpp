#include "engine/platform/sdl_event_pump.hpp"

#include <gtest/gtest.h>

#include "engine/platform/input.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine {
namespace {

// A pump feeding a headless engine, with the portrait view letterboxed in a 1280 x 720 screen:
// 405 pixels wide from x = 437.
class PlatformSdlEventPump : public testing_support::EngineFixture {
 protected:
  PlatformSdlEventPump() {
    pump.OnFullscreenKey([this] { ++toggles; });
  }
  void Feed(const SDL_Event& event) { pump.Handle(engine, event, view); }
  static SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }

  const Letterbox view{{540, 960}, {1280, 720}, {1280, 720}};
  SdlEventPump pump;
  int toggles = 0;
};

TEST_F(PlatformSdlEventPump, PointerAndTouchLandInTheViewsPixels) {
  Feed(Button(SDL_MOUSEBUTTONDOWN, 640, 360));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 203.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 360.0f);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 437;
  move.motion.y = 100;
  Feed(move);
  Step();
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 0.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 100.0f);

  Feed(Button(SDL_MOUSEBUTTONUP, 842, 720));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Feed(finger);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 405.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 203.0f);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 180.0f);
}

TEST_F(PlatformSdlEventPump, PressesInTheBarsAreNoTaps) {
  // Pressed and released in the left bar, then in the right one: the game sees neither.
  for (const int x : {100, 1000}) {
    SCOPED_TRACE(x);
    Feed(Button(SDL_MOUSEBUTTONDOWN, x, 300));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Feed(Button(SDL_MOUSEBUTTONUP, 640, 300));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
  }
  // Pressed on the picture and let go over a bar: the release still comes, or the button would
  // stay held.
  Feed(Button(SDL_MOUSEBUTTONDOWN, 640, 300));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Feed(Button(SDL_MOUSEBUTTONUP, 100, 300));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PlatformSdlEventPump, FingersPutDownInTheBarsAreLeftOut) {
  auto finger = [](Uint32 type, SDL_FingerID id, float x) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = 0.5f;
    return e;
  };
  // Finger 1 goes down in the left bar and slides onto the picture; finger 2 goes down on it.
  Feed(finger(SDL_FINGERDOWN, 1, 0.05f));
  Feed(finger(SDL_FINGERMOTION, 1, 0.5f));
  Feed(finger(SDL_FINGERDOWN, 2, 0.5f));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 203.0f);
  Feed(finger(SDL_FINGERUP, 1, 0.5f));
  Feed(finger(SDL_FINGERUP, 2, 0.5f));
  Step();
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // Once lifted, the same finger may tap the picture.
  Feed(finger(SDL_FINGERDOWN, 1, 0.5f));
  Step();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(PlatformSdlEventPump, F11AsksForFullScreenOncePerPress) {
  struct Case {
    const char* name;
    SDL_Event event;
    int wantToggles;
  };
  const Case cases[] = {
      {"pressed", Key(SDL_KEYDOWN, SDLK_F11), 1},
      {"held: the key repeats", Key(SDL_KEYDOWN, SDLK_F11, 1), 0},
      {"released", Key(SDL_KEYUP, SDLK_F11), 0},
      {"another key", Key(SDL_KEYDOWN, SDLK_F3), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toggles = 0;
    Feed(c.event);
    Step();
    EXPECT_EQ(toggles, c.wantToggles);
  }
}

}  // namespace
}  // namespace engine
