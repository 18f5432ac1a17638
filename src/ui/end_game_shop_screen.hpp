#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"

namespace game {

class EndGameShopAnim;

// What the three end-of-level shop screens share. They are plain scene objects, not popups:
// the level controller switches one on, its close button switches it off, and switching off
// asks the chest at the path's end for its End. While one is on, the banner advert is hidden
// once a second. The back key closes it like its close button.
class EndGameShopScreen : public engine::Component {
 public:
  // Seconds of game time between two hidings of the banner.
  static constexpr float kBannerHideSeconds = 1.0f;

  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Label> txtClose;
  // The card the screen's parts sit on.
  engine::Ref<engine::RectTransform> card;
  // The chest whose End follows this screen; set by the level controller.
  engine::Ref<EndGameShopAnim> shopAnim;

  // Switches the screen off (the close button), with the click.
  void OnClose();
  void OnEnable() override;
  void OnDisable() override;
  // The back key closes the screen, unless a popup over it takes the key.
  void Update() override;

 protected:
  // The parts of a screen's frame.
  struct Frame {
    engine::RectTransform* root = nullptr;  // full screen, dimmed; holds the screen's component
    engine::RectTransform* card = nullptr;
    engine::Button* close = nullptr;
  };
  // Builds a frame under `parent`, left inactive: a dimmed backdrop that keeps taps from the
  // level, a card of `cardSize` with `title`, and the close button at the card's foot.
  static Frame MakeFrame(engine::Transform& parent, const std::string& name, const std::string& title,
                         engine::Vector2 cardSize);
  // Puts the screen component `Screen` on a new frame and hands it the frame's parts.
  template <class Screen>
  static Screen* MakeScreen(engine::Transform& parent, const std::string& name, const std::string& title,
                            engine::Vector2 cardSize) {
    const Frame frame = MakeFrame(parent, name, title, cardSize);
    auto* screen = frame.root->gameObject().template AddComponent<Screen>();
    screen->card = frame.card;
    screen->btnClose = frame.close;
    screen->txtClose = PopupKit::CaptionOf(*frame.close);
    return screen;
  }
  // Marks the close button "I'm Done!" once everything offered was taken.
  void ShowDone();

 private:
  engine::Routine HideBanner();
};

}  // namespace game
