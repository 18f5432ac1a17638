#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/draw_list.hpp"
#include "profile/item_id.hpp"

namespace engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ItemIcon;
class Popup;

// The shared look of popups and menus: a dimmed backdrop, a navy card with a title band, large
// rounded buttons coloured by meaning, labels and item icons. Sizes are canvas units at the
// 1080 x 1920 reference.
class PopupKit {
 public:
  // Button colours by meaning: go on / claim, rewarded video (with a play mark), neutral, danger.
  enum class Tone { Green, Yellow, Blue, Red };

  static constexpr engine::Color kPanel = engine::Color::FromHex(0x1D2340);
  static constexpr engine::Color kPanelBand = engine::Color::FromHex(0x2C3563);
  static constexpr engine::Color kCream = engine::Color::FromHex(0xF4EDE1);
  static constexpr engine::Color kInk = engine::Color::FromHex(0x0B0E1E);
  static constexpr engine::Color kGold = engine::Color::FromHex(0xF2B630);
  static constexpr engine::Color kMuted = engine::Color::FromHex(0xAEB4D6);
  // The tallest card a screen full of rows gets, and where it sits: its close button stays clear
  // of the top bar (coins, gems, settings) and the card of the advert banner below.
  static constexpr engine::Vector2 kTallCardSize{960.0f, 1500.0f};
  static constexpr engine::Vector2 kTallCardOffset{0.0f, -70.0f};

  // The parts of a popup's frame.
  struct Shell {
    engine::RectTransform* root = nullptr;  // full screen: backdrop, fade group and animations
    engine::RectTransform* card = nullptr;  // the panel; scaled by the open and close animations
    engine::Label* title = nullptr;         // in the card's top band
  };

  // Makes an inactive-ready popup frame named `name` under `parent`: a backdrop that dims the
  // screen and swallows taps, a card of `cardSize` at `cardOffset` from the centre with `title`,
  // and the "Open" (scale 0.8 to 1 with overshoot and fade in, 0.25 s) and "Close" (the reverse,
  // 0.2 s) animations. The root is left inactive; add the Popup component to it afterwards.
  static Shell MakeShell(engine::Transform& parent, const std::string& name, engine::Vector2 cardSize,
                         const std::string& title, engine::Vector2 cardOffset = {0.0f, 0.0f});
  // A plain rect of `size` at `at` (anchored at the parent's centre).
  static engine::RectTransform* MakeRect(engine::Transform& parent, const std::string& name, engine::Vector2 size,
                                         engine::Vector2 at);
  // A label; bold for titles and buttons, regular for body text. Shrinks to fit its rect.
  static engine::Label* MakeLabel(engine::Transform& parent, const std::string& name, const std::string& text,
                                  engine::Vector2 size, engine::Vector2 at, float fontSize,
                                  engine::Color color = kCream, engine::FontStyle style = engine::FontStyle::Bold);
  // A rounded button with a bold caption; a Yellow one carries a play mark for a video.
  // At least 140 units tall, as fingers need.
  static engine::Button* MakeButton(engine::Transform& parent, const std::string& name, const std::string& text,
                                    Tone tone, engine::Vector2 size, engine::Vector2 at);
  // The caption label of a button made by MakeButton.
  static engine::Label* CaptionOf(engine::Button& button);
  // A round red close "X" at the card's top-right corner.
  static engine::Button* MakeCloseButton(engine::RectTransform& card);
  // The green tick disc of something taken (a claimed gift or mission), of `size` at `at`.
  static engine::GameObject* MakeTick(engine::Transform& parent, const std::string& name, float size,
                                      engine::Vector2 at);
  // An item icon (coin, gem, weapon ...) of `size` at `at`.
  static ItemIcon* MakeIcon(engine::Transform& parent, const std::string& name, ItemID item, engine::Vector2 size,
                            engine::Vector2 at);
  // The base colour of a tone.
  static engine::Color ToneColor(Tone tone);

  // Rewires `button` to play the click and close `popup` (while it lives); older listeners go.
  static void WireClose(const engine::Ref<engine::Button>& button, Popup* popup);
  // Rewires `button`: its older listeners go, and a click runs `action` of `owner` while the
  // owner lives.
  template <class Owner>
  static void Wire(const engine::Ref<engine::Button>& button, Owner* owner, void (Owner::*action)()) {
    engine::Button* b = button.Get();
    if (b == nullptr) return;
    b->onClick.RemoveAllListeners();
    engine::Ref<Owner> self(owner);
    b->onClick.AddListener([self, action] {
      if (Owner* o = self.Get()) (o->*action)();
    });
  }
};

}  // namespace game
