#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/prefab.hpp"
#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/canvas.hpp"
#include "fx/fx_clamp_item.hpp"
#include "fx/fx_particle.hpp"
#include "fx/fx_text.hpp"
#include "fx/fx_ui_item.hpp"
#include "profile/item_id.hpp"

namespace game {

// The level's short visual effects: blood, dust, impacts, explosions, sparkles, floating texts
// and the reward icons that fly to the coin and gem counters. Frequent effects come from the
// scene's pool and go back into it before the caller's `done` runs; rare ones are fresh copies.
// Templates left empty are filled from content/fx/effects.json the first time one is needed,
// so the scene builder need not set them.
class FxManager : public SingleMonobeha<FxManager> {
 public:
  // One effect asked for (kept for tools and tests that check what was shown).
  struct Request {
    std::string name;
    engine::Vector3 pos;
  };
  using Done = std::function<void()>;
  // Builds a flying icon under the given parent; never null.
  using ItemBuilder = std::function<Fx_ClampItem*(engine::Transform& parent)>;

  Prefab<FxParticle> fxBlood;
  Prefab<FxParticle> fxThungNo;
  Prefab<FxParticle> fxGround;
  Prefab<FxParticle> fxNo;
  Prefab<FxText> fxHeadShot;
  Prefab<FxParticle> fxSmoke;
  Prefab<FxText> fxNoAmmo;
  Prefab<FxText> fxCheckPoint;
  Prefab<FxParticle> fxPlayerReborn;
  Prefab<FxParticle> fxEnemyReborn;
  // The flying coin and gem icons (never pooled).
  ItemBuilder fxClampCoin;
  ItemBuilder fxClampGem;
  // Where coin and gem icons fly to: a counter on a screen-space canvas (the icons land on the
  // world point under its centre as the main camera sees it, followed through the flight while
  // the camera moves) or any world object; when absent, the top of the main camera's view.
  engine::Ref<engine::GameObject> tfCoin;
  engine::Ref<engine::GameObject> tfGem;

  // Pooled effects always end deactivated, whatever `skipAutoDestroy` says: a destroyed copy
  // would leave a dead entry in the pool. Every creator returns the effect, or null when its
  // template is missing from the content (then `done` runs at once).

  // Blood on a hit body (pooled), its up axis along `direc`.
  FxParticle* CreateBlood(engine::Vector3 pos, engine::Vector2 direc, bool skipAutoDestroy, Done done = {});
  // An arrow hitting the ground (pooled), its up axis along `direc`.
  FxParticle* CreateFxGround(engine::Vector3 pos, engine::Vector2 direc, bool skipAutoDestroy, Done done = {});
  // A dust puff under the hero (pooled).
  FxParticle* CreateFxSmoke(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // The sparkle where the hero comes back (pooled).
  FxParticle* CreateFxPlayerReborn(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // An explosion, an arrow hitting a trap (fresh copy).
  FxParticle* CreateFxNo(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // The sparkle where an enemy comes back (pooled).
  FxParticle* CreateFxEnemyReborn(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // A barrel's explosion (fresh copy).
  FxParticle* CreateFxThungNo(engine::Vector3 pos, bool skipAutoDestroy, Done done = {});
  // The floating "HEADSHOT!" text (pooled).
  FxText* CreateFxHeadShot(engine::Vector3 pos, bool skipDestroy, Done done = {});
  // The floating "No Ammo!" text: the one shown before when it is still there (started over at
  // `pos`; a show cut short runs its `done` first), else a fresh copy. Never two at once.
  FxText* CreateFxNoAmmo(engine::Vector3 pos, bool skipDestroy, Done done = {});
  // The floating "Checkpoint!" text (fresh copy).
  FxText* CreateFxCheckPoint(engine::Vector3 pos, bool skipDestroy, Done done = {});

  // The reward fly-in: `value` of `itemID` split into at most ten icons flying from `tfFrom`
  // (the main camera when null) over `duration` seconds; each adds its worth to the live
  // profile as it lands ("Get_Coin" for coins) and the last one calls `OnCompleted` (may be
  // empty). A value of 0 or less calls it at once.
  void OnCollectItem(int value, ItemID itemID, engine::Transform* tfFrom, float duration, Done OnCompleted = {});
  // The same fly-in for a reward already credited (a claim saved in one write): the icons only
  // show where it went and credit nothing.
  void OnShowCollectedItem(int value, ItemID itemID, engine::Transform* tfFrom, float duration);
  // One icon of `id` from `from`, after `delay` seconds; `done` runs on arrival, at once for
  // items that have no icon. Returns the icon, or null.
  Fx_ClampItem* FxCollectItem(engine::Vector3 from, float duration, float delay, Done done, int value, ItemID id);
  // One icon flying on screen, over every popup, from the canvas element `from` to the counter
  // of `id`; the `index`-th icon of a reward starts a little apart from the others.
  FxUiItem* FlyOnScreen(const engine::GameObject& from, int index, float duration, float delay, Done done, ItemID id);

  // Draw order of the canvas the on-screen reward icons fly on: above the popups (20).
  static constexpr int kOverlaySortingOrder = 30;

  // The effects asked for so far, oldest first (the last 64).
  const std::vector<Request>& requests() const { return requests_; }

 private:
  void Note(const char* name, engine::Vector3 pos);
  void FlyReward(int value, ItemID itemID, engine::Transform* tfFrom, float duration, bool credit, Done OnCompleted);
  void LoadTemplates();
  FxParticle* RunPooled(const char* name, Prefab<FxParticle>& prefab, engine::Vector3 pos, const engine::Vector2* direc,
                        Done done);
  FxParticle* RunFresh(const char* name, Prefab<FxParticle>& prefab, engine::Vector3 pos, bool skipAutoDestroy,
                       Done done);
  FxText* ShowText(const char* name, Prefab<FxText>& prefab, bool pooled, engine::Vector3 pos, bool skipDestroy,
                   Done done);
  // Where an icon for `anchor` lands right now (see tfCoin).
  static engine::Vector3 LandingPoint(const engine::GameObject* anchor);

  std::vector<Request> requests_;
  bool loaded_ = false;

  // True for an element of a canvas (it has no place in the world).
  static bool OnCanvas(const engine::GameObject* object);
  // The canvas on-screen reward icons fly on, made on first use.
  engine::Canvas& Overlay();

  static constexpr float kIconSize = 96.0f;
  static constexpr float kSpread = 40.0f;
  engine::Ref<engine::Canvas> overlay_;
  engine::Ref<FxText> noAmmo_;  // the last "No Ammo!" shown
};

}  // namespace game
