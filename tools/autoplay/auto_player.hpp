#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace game {
class GameScene;
class Player;
class Popup;
}  // namespace game

namespace tools {

// A player for headless runs. It taps the screen whenever the level waits in its Start state
// for a tap, as a person would; while the hero aims, it taps (or, with an automatic weapon,
// holds) as soon as the aim line crosses something worth shooting and no hostage; and it presses
// the buttons of the popups that end a level (next, restart, revive by gems when it has them),
// each by a tap on the button's place on screen; at the menu it buys the weapons it can pay for
// on the weapon screen and wears its newest outfit; once the game says no level is left, it closes
// that notice and quits the game. It lives across scene loads, so it plays attempt after
// attempt. Told to lose, it stops firing once a death would be offered a revive,
// so the hero falls to the enemies. Told to watch adverts, it takes every rewarded video a
// popup offers (the win popup's doubling, the lose popup's skip, the revive popup's video) once
// per showing of that popup, and waits the advert card out, or closes it early when told to.
// At an end-of-level shop it buys every weapon it can afford, spins while it has the gems and,
// when it takes videos, the free offers and the chests too; then it closes the shop.
// Given a seed, it plays with a person's habits drawn from it: it takes a moment to tap start
// and to press a popup's button, and now and then taps while no aim window is open (a tap that
// lands as a window opens is a wasted arrow, as it would be for a person); the same seed plays
// the same way every time. It still fires on the first frame the line crosses a target: the
// boss fights are lost by a player who fires even two frames later.
class AutoPlayer : public engine::Component {
 public:
  // What it does with the rewarded videos the popups offer.
  enum class Adverts {
    Decline,     // never asks for one
    Watch,       // asks, and lets the card count down to its reward
    CloseEarly,  // asks, and closes the card before its countdown ends
  };

  // Seconds of game time it waits after a shot before firing again at what the line crosses:
  // the arrow needs a moment to get there.
  static constexpr float kShotSpacing = 0.35f;

  // Seconds of real time it lets a popup show before pressing its button (the win popup's
  // coins count and fly meanwhile).
  static constexpr float kPopupPatience = 0.8f;
  // Real seconds it gives the gift calendar: its scroll to today's row takes 2.
  static constexpr float kGiftPatience = 2.4f;
  static constexpr float kWinPatience = 2.6f;
  // Seconds of real time it looks at an advert card before closing it early.
  static constexpr float kCardPatience = 1.0f;

  // The spread of a seeded player's habits. Real seconds before it taps to start, and extra real
  // seconds it lets a popup show beyond the patience above.
  static constexpr float kMinStartReaction = 0.2f;
  static constexpr float kMaxStartReaction = 1.2f;
  static constexpr float kMaxPopupLag = 0.5f;
  // Game seconds between its stray taps while the hero runs with no aim window open.
  static constexpr float kMinStrayGap = 1.5f;
  static constexpr float kMaxStrayGap = 6.0f;

  // Puts a player on a new persistent object; call once, after the first scene is loaded.
  static AutoPlayer* Install(bool loseOnPurpose = false, Adverts adverts = Adverts::Decline);
  // Draws its habits from `seed` from now on; unseeded, it acts on the first frame it may.
  void Seed(std::uint64_t seed);
  // What it does with rewarded videos.
  Adverts adverts = Adverts::Decline;
  // Stops firing once a revive would be offered: the hero dies, so the revive and lose screens
  // get played.
  bool loseOnPurpose = false;
  // Popup buttons pressed so far.
  int popupPresses() const { return popupPresses_; }
  // Taps given so far, to start and to fire.
  int taps() const { return taps_; }
  // Shots it asked for (taps and holds while aiming).
  int shots() const { return shots_; }
  // Taps given while the hero ran with no aim window open.
  int strayTaps() const { return strayTaps_; }

  // What the last shot was fired at (empty for a shot the tutorial overlay asked for), and
  // whether the aim line had bounced off a mirror on the way.
  const std::vector<engine::Ref<const engine::Component>>& lastShot() const { return lastShot_; }
  bool lastShotMirrored() const { return lastShotMirrored_; }
  void Update() override;

  // True when the hero's aim line crosses a standing target, a barrel or a live enemy body, and
  // no live hostage (nor a barrel that would take one with it).
  static bool AimsAtTarget(const game::Player& hero);
  // What on the aim line is worth the shot, in ray order, once each: standing practice targets,
  // barrels and armed spike traps on screen, live bodies on screen. Empty when nothing is, or
  // when a hostage would be hit.
  static std::vector<const engine::Component*> TargetsOnLine(const game::Player& hero);

 private:
  void Press();
  void PressAt(engine::Vector2 pixel);
  // Handles the topmost popup, if one is open; true when it did (or is waiting on one).
  bool HandlePopup();
  // Uses the end-of-level shop screen that is up, if one is: buys what it can afford, opens the
  // chests and takes the free offers by video unless it declines videos, spins while it has the
  // gems, then closes the screen. True while a screen is up.
  bool HandleEndGameShop();
  // The button it presses next on the shop screen `screen`, or null to close it.
  engine::Button* ShopChoice(engine::GameObject& screen);
  // Waits on the advert card, or closes it early; true while one is up.
  bool HandleAdvertCard();
  // The rewarded-video button of `popup` to press now, or null (not told to, none offered, or
  // already asked for during this showing of the popup).
  engine::Button* OfferedVideo(game::Popup& popup);
  // A number in [lo, hi] from its habits; 0 when it has none.
  float Draw(float lo, float hi);
  // The button it presses on the weapon, outfit and new-item screens: on the weapon screen it pages
  // to the first weapon it can buy and taps it (buying equips it), on the outfit screen it taps
  // the outfit it means to wear, then it closes; a new item is claimed, or declined when it is
  // offered for a video (a video it is told to watch is OfferedVideo's). Null for other popups.
  engine::Button* ScreenChoice(game::Popup& popup);
  // At the menu, once it has won a level in this run: opens the weapon screen when there is a
  // weapon it can buy, and once a run the outfit screen when it owns an outfit it does not wear;
  // true when it pressed a button.
  bool VisitShelves(const game::GameScene& scene);
  // Taps to start once its reaction time has passed; true when it tapped.
  bool TapToStart();
  // Now and then taps while the hero runs with the aim line off.
  void StrayTap(bool aiming);

  int taps_ = 0;
  int shots_ = 0;
  int strayTaps_ = 0;
  std::optional<std::mt19937> habits_;
  // Real seconds the level has waited in Start, and how long it waits this time (negative: not drawn).
  float startWaited_ = 0.0f;
  float startReaction_ = -1.0f;
  // Extra real seconds for the popup on top.
  float popupLag_ = 0.0f;
  // Game seconds until the next stray tap (negative: not drawn).
  float strayIn_ = -1.0f;
  bool pressed_ = false;
  bool holding_ = false;
  float sinceShot_ = kShotSpacing;
  int popupPresses_ = 0;
  // The popup on top and how long (real seconds) it has been there.
  const void* seenPopup_ = nullptr;
  // Where the finger went down.
  engine::Vector2 spot_;
  float popupSeconds_ = 0.0f;
  float cardSeconds_ = 0.0f;
  // The popup whose video it asked for, while that popup stays open.
  engine::Ref<game::Popup> videoAskedOf_;
  std::vector<engine::Ref<const engine::Component>> lastShot_;
  bool lastShotMirrored_ = false;
  // Real seconds the shop screen on top has been up since the last press.
  float shopSeconds_ = 0.0f;
  // Whether it has opened the missions from the menu in this run.
  bool missionsLooked_ = false;
  // Whether it has opened the outfit screen in this run.
  bool outfitsLooked_ = false;
  // Whether a win popup has shown in this run (it shops only after its first win).
  bool wonOnce_ = false;
};

}  // namespace tools
