#pragma once

#include "core/singleton.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

class HouseAdsProvider;
class ItemIcon;
struct HouseAd;

// The full-screen card of a house advert, over everything the game draws (popups, the top bar
// and the coins flying to it). It follows the house provider that AdsManager holds: up exactly
// while that provider shows a card, filled from the card (its title and text, and the icon of the
// weapon or outfit it promotes, or its tip), with the seconds left as a number and a shrinking
// bar, and a close "X" that ends the card at once. A rewarded card says, under its title, that
// closing now earns nothing. While the card is up a full-screen backdrop takes every tap and the
// back key does nothing, so neither the level nor a popup beneath reacts.
class AdCardScreen : public Singleton<AdCardScreen> {
 public:
  // Draw order of the card's canvas: above the popups (20), the top bar (25) and flying rewards (30).
  static constexpr int kSortingOrder = 50;
  // What a rewarded card says under its title.
  static constexpr const char* kEarlyCloseNote = "Close now and you earn nothing";

  // Everything the card shows; inactive while no card is up.
  engine::Ref<engine::GameObject> objCard;
  engine::Ref<engine::Label> txtTitle;
  // The card's line about what it promotes, or its tip.
  engine::Ref<engine::Label> txtText;
  // The promoted weapon or outfit; hidden on a tip card.
  engine::Ref<ItemIcon> imgItem;
  // The tip card's badge in the icon's place; hidden on an item card.
  engine::Ref<engine::GameObject> objTip;
  // Whole seconds left, rounded up.
  engine::Ref<engine::Label> txtCountdown;
  // The fraction of the countdown left.
  engine::Ref<engine::Image> imgCountdown;
  engine::Ref<engine::Button> btnClose;
  // The rewarded card's note that closing early earns nothing.
  engine::Ref<engine::GameObject> objEarlyCloseNote;

  // True while a card is on screen (false when no screen was made).
  static bool IsUp();
  // The house provider AdsManager holds, or null when it holds another kind or none.
  static HouseAdsProvider* House();

  // Makes the canvas and the card's parts, hidden.
  void Awake() override;
  // Shows, fills and counts the card down while the provider shows one; hides it otherwise.
  void Update() override;

 private:
  // Puts `ad`'s title, text and picture on the card.
  void Fill(const HouseAd& ad, bool rewarded);
  // The close button: ends the card on screen.
  void OnClose();
};

}  // namespace game
