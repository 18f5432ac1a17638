#include "engine/ui/button.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Button;
using engine::Canvas;
using engine::Image;
using engine::Vector2;

namespace {
// At 540 x 960 a canvas unit is half a pixel and the canvas centre is pixel (270, 480).
constexpr Vector2 kCentre{270, 480};
}  // namespace

class UiButton : public ui_test::UiFixture {
 protected:
  // A 400 x 160 button at canvas position `at` that counts its clicks in `clicks`.
  Button* MakeButton(const std::string& name, engine::Transform& parent, int& clicks, Vector2 at = {}) {
    Image* face = MakeImage(name, parent, {400, 160}, at, engine::Color::FromHex(0x4CC36B));
    auto* button = face->gameObject().AddComponent<Button>();
    button->onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }
  Canvas* canvas = nullptr;
  void SetUp() override { canvas = MakeCanvas(); }
};

TEST_F(UiButton, DownAndUpOverTheButtonIsOneClick) {
  int clicks = 0;
  MakeButton("play", canvas->transform(), clicks);
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  // Within the edge (200 units = 100 px to each side) still counts; beyond it does not.
  Tap(kCentre + Vector2{99, 39});
  EXPECT_EQ(clicks, 2);
  Tap(kCentre + Vector2{101, 0});
  EXPECT_EQ(clicks, 2);
  // A press and release inside one frame is still a click.
  engine.input().QueuePointerDown(kCentre);
  engine.input().QueuePointerUp(kCentre);
  Step();
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiButton, ReleasingElsewhereOrPressingElsewhereIsNoClick) {
  int clicks = 0;
  MakeButton("play", canvas->transform(), clicks);
  Press(kCentre, kCentre + Vector2{0, 200});
  EXPECT_EQ(clicks, 0);
  Press(kCentre + Vector2{0, 200}, kCentre);
  EXPECT_EQ(clicks, 0);
  // Sliding off and back on before letting go still clicks.
  engine.input().QueuePointerDown(kCentre);
  Step();
  engine.input().QueuePointerMove(kCentre + Vector2{0, 200});
  Step();
  engine.input().QueuePointerUp(kCentre);
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, ANotInteractableButtonTakesNoClicksAndDrawsDimmed) {
  int clicks = 0;
  Button* button = MakeButton("claim", canvas->transform(), clicks);
  const engine::Color green = engine::Color::FromHex(0x4CC36B);
  Step();
  ASSERT_FALSE(engine.drawList().vertices().empty());
  EXPECT_EQ(engine.drawList().vertices().front().color, green);

  button->SetInteractable(false);
  Tap(kCentre);
  EXPECT_EQ(clicks, 0);
  const engine::Color dimmed = engine.drawList().vertices().front().color;
  EXPECT_LT(dimmed.g, green.g);
  EXPECT_LT(dimmed.a, 1.0f);

  // A press that was under way is dropped when the button turns off.
  button->SetInteractable(true);
  engine.input().QueuePointerDown(kCentre);
  Step();
  EXPECT_TRUE(button->isPressed());
  button->SetInteractable(false);
  button->SetInteractable(true);
  engine.input().QueuePointerUp(kCentre);
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine.drawList().vertices().front().color, green);
}

TEST_F(UiButton, TheTopmostTargetTakesTheClick) {
  int below = 0;
  int above = 0;
  MakeButton("below", canvas->transform(), below);
  MakeButton("above", canvas->transform(), above, {100, 0});  // later sibling: drawn on top
  Tap(kCentre);                                               // where both overlap
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Tap(kCentre + Vector2{-90, 0});  // only the lower one
  EXPECT_EQ(below, 1);

  // A panel laid over both swallows the tap; one that is no raycast target lets it through.
  Image* cover = MakeImage("cover", canvas->transform(), {1080, 1920}, {}, engine::Color::Clear());
  Tap(kCentre);
  EXPECT_EQ(above + below, 2);
  cover->SetRaycastTarget(false);
  Tap(kCentre);
  EXPECT_EQ(above, 2);
}

TEST_F(UiButton, ALabelOrIconOnTheButtonStillClicksIt) {
  int clicks = 0;
  Button* button = MakeButton("ok", canvas->transform(), clicks);
  Image* icon = MakeImage("icon", button->transform(), {80, 80}, {-120, 0});
  auto* label = MakeRect("label", button->transform(), {200, 100})->gameObject().AddComponent<engine::Label>();
  label->SetText("OK");
  label->SetRaycastTarget(true);
  Tap(kCentre);
  Tap(kCentre + Vector2{-60, 0});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(engine::UiInput::Raycast(kCentre + Vector2{-60, 0}), icon);
  // A button nested inside another takes its own clicks.
  int inner = 0;
  auto* innerRect = MakeButton("inner", button->transform(), inner, {150, 0})->GetComponent<engine::RectTransform>();
  ASSERT_NE(innerRect, nullptr);
  innerRect->SetSizeDelta({60, 60});
  Tap(kCentre + Vector2{75, 0});
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiButton, TheCanvasWithTheHigherSortOrderIsOnTop) {
  int popup = 0;
  int hud = 0;
  Canvas* popups = MakeCanvas("popups", 10);
  MakeButton("popup", popups->transform(), popup);
  MakeButton("hud", canvas->transform(), hud);  // created later, but its canvas sorts lower
  Tap(kCentre);
  EXPECT_EQ(popup, 1);
  EXPECT_EQ(hud, 0);
  popups->gameObject().SetActive(false);
  Tap(kCentre);
  EXPECT_EQ(hud, 1);
}

TEST_F(UiButton, RemovedListenersAreNotCalled) {
  int clicks = 0;
  Button* button = MakeButton("b", canvas->transform(), clicks);
  int connected = 0;
  {
    engine::Connection c = button->onClick.Connect([&connected] { ++connected; });
    Tap(kCentre);
    EXPECT_EQ(connected, 1);
  }
  Tap(kCentre);
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(clicks, 2);
  engine::Connection late = button->onClick.Connect([&connected] { ++connected; });
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  Tap(kCentre);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(connected, 1);
  late.Disconnect();  // after the list was cleared: nothing to do, no harm
}

TEST_F(UiButton, AListenerMayCloseItsOwnPopup) {
  int clicks = 0;
  engine::RectTransform* popup = MakeRect("popup", canvas->transform(), {800, 800});
  Button* close = MakeButton("close", popup->transform(), clicks);
  close->onClick.AddListener([popup] { popup->gameObject().SetActive(false); });
  close->onClick.AddListener([close] { close->onClick.RemoveAllListeners(); });
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(popup->gameObject().activeInHierarchy());
  popup->gameObject().SetActive(true);
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, HoldingShrinksTheButtonALittleAndLettingGoRestoresIt) {
  int clicks = 0;
  Button* button = MakeButton("b", canvas->transform(), clicks);
  auto* rect = button->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  auto width = [&] {
    const auto& v = engine.drawList().vertices();
    float lo = 1e9f, hi = -1e9f;
    for (const engine::Vertex& p : v) {
      lo = std::min(lo, p.position.x);
      hi = std::max(hi, p.position.x);
    }
    return hi - lo;
  };
  Step();
  EXPECT_NEAR(width(), 200.0f, 1e-3f);
  engine.input().QueuePointerDown(kCentre);
  Steps(10);
  EXPECT_TRUE(button->isPressed());
  EXPECT_NEAR(rect->feedbackScale(), Button::kPressedScale, 1e-5f);
  EXPECT_NEAR(width(), 200.0f * Button::kPressedScale, 1e-2f);
  EXPECT_EQ(rect->transform().localScale().x, 1.0f);  // the Transform stays free for tweens
  // Moving off while held releases the look but keeps the press.
  engine.input().QueuePointerMove(kCentre + Vector2{0, 300});
  Steps(10);
  EXPECT_FALSE(button->isPressed());
  EXPECT_NEAR(rect->feedbackScale(), 1.0f, 1e-5f);
  engine.input().QueuePointerMove(kCentre);
  Steps(10);
  engine.input().QueuePointerUp(kCentre);
  Steps(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(width(), 200.0f, 1e-3f);

  // A tween's scale and the press multiply.
  rect->transform().SetLocalScale({2, 2, 1});
  engine.input().QueuePointerDown(kCentre);
  Steps(10);
  EXPECT_NEAR(width(), 400.0f * Button::kPressedScale, 1e-2f);
}

TEST_F(UiButton, AFingerClicksLikeTheMouse) {
  int clicks = 0;
  MakeButton("b", canvas->transform(), clicks);
  engine.input().QueueTouchDown(3, kCentre);
  Step();
  engine.input().QueueTouchMove(3, kCentre + Vector2{10, 0});
  Step();
  engine.input().QueueTouchUp(3, kCentre + Vector2{10, 0});
  Step();
  EXPECT_EQ(clicks, 1);
  engine.input().QueueTouchDown(4, kCentre);
  Step();
  engine.input().QueueTouchUp(4, kCentre + Vector2{0, 300});
  Step();
  EXPECT_EQ(clicks, 1);
}
