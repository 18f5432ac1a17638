#include "fx/fx_manager.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include <spdlog/spdlog.h>

#include "core/audio_manager.hpp"
#include "core/content_registry.hpp"
#include "core/pool_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/fx_templates.hpp"
#include "fx/fx_ui_item.hpp"
#include "profile/current_user.hpp"
#include "ui/item_icon.hpp"

namespace game {

namespace {

constexpr std::size_t kKeptRequests = 64;
constexpr int kMostIcons = 10;
constexpr float kFirstIconDelay = 0.5f;
constexpr float kIconDelayStep = 0.1f;
// Without a counter to fly to, icons head for the top of the view, a little inside it.
constexpr float kTopShare = 0.85f;

template <class T, class Effect>
void Fill(Prefab<T>& prefab, const Effect* effect) {
  if (prefab.build || effect == nullptr) return;
  prefab.id = effect->id;
  prefab.build = [copy = *effect](engine::Transform& parent) { return FxTemplates::Build(copy, parent); };
}

void Fill(FxManager::ItemBuilder& builder, const FxTemplates::ItemEffect* effect) {
  if (builder || effect == nullptr) return;
  builder = [copy = *effect](engine::Transform& parent) { return FxTemplates::Build(copy, parent); };
}

// The rotation that turns an object's up axis onto `direction`, in degrees.
float UpOnto(engine::Vector2 direction) {
  return std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
}

}  // namespace

void FxManager::Note(const char* name, engine::Vector3 pos) {
  spdlog::debug("fx {} at ({:.2f}, {:.2f})", name, pos.x, pos.y);
  if (requests_.size() == kKeptRequests) requests_.erase(requests_.begin());
  requests_.push_back({name, pos});
}

void FxManager::LoadTemplates() {
  if (loaded_) return;
  loaded_ = true;
  // Only templates nobody set are taken from the content, so a scene or a test may place its own.
  const FxTemplates& set = ContentRegistry::Get().effects;
  Fill(fxBlood, set.FindParticle("blood"));
  Fill(fxThungNo, set.FindParticle("thungNo"));
  Fill(fxGround, set.FindParticle("ground"));
  Fill(fxNo, set.FindParticle("no"));
  Fill(fxHeadShot, set.FindText("headShot"));
  Fill(fxSmoke, set.FindParticle("smoke"));
  Fill(fxNoAmmo, set.FindText("noAmmo"));
  Fill(fxCheckPoint, set.FindText("checkPoint"));
  Fill(fxPlayerReborn, set.FindParticle("playerReborn"));
  Fill(fxEnemyReborn, set.FindParticle("enemyReborn"));
  Fill(fxClampCoin, set.FindItem("clampCoin"));
  Fill(fxClampGem, set.FindItem("clampGem"));
}

FxParticle* FxManager::RunPooled(const char* name, Prefab<FxParticle>& prefab, engine::Vector3 pos,
                                 const engine::Vector2* direc, Done done) {
  Note(name, pos);
  LoadTemplates();
  if (!prefab.build) {
    spdlog::debug("fx {}: no template", name);
    if (done) done();
    return nullptr;
  }
  FxParticle* fx = PoolManager::Instance()->New(prefab);
  if (direc != nullptr && direc->SqrMagnitude() > 0.0f) fx->transform().SetRotation(UpOnto(*direc));
  // Back into the pool before the caller hears of the end. Without a caller's callback the
  // wrapper holds only the effect and fits inside the function object (no allocation for the
  // arrows' ground sparks and the blood of every hit).
  if (!done) {
    fx->Run(pos, true, [fx] { PoolManager::Instance()->Store(fx); });
    return fx;
  }
  fx->Run(pos, true, [fx, done = std::move(done)] {
    PoolManager::Instance()->Store(fx);
    done();
  });
  return fx;
}

FxParticle* FxManager::RunFresh(const char* name, Prefab<FxParticle>& prefab, engine::Vector3 pos, bool skipAutoDestroy,
                                Done done) {
  Note(name, pos);
  LoadTemplates();
  if (!prefab.build) {
    spdlog::debug("fx {}: no template", name);
    if (done) done();
    return nullptr;
  }
  FxParticle* fx = prefab.Instantiate(transform());
  fx->Run(pos, skipAutoDestroy, std::move(done));
  return fx;
}

FxText* FxManager::ShowText(const char* name, Prefab<FxText>& prefab, bool pooled, engine::Vector3 pos,
                            bool skipDestroy, Done done) {
  Note(name, pos);
  LoadTemplates();
  if (!prefab.build) {
    spdlog::debug("fx {}: no template", name);
    if (done) done();
    return nullptr;
  }
  if (!pooled) {
    FxText* fx = prefab.Instantiate(transform());
    fx->Show(pos, skipDestroy, std::move(done));
    return fx;
  }
  FxText* fx = PoolManager::Instance()->New(prefab);
  fx->Show(pos, true, [fx, done = std::move(done)] {
    PoolManager::Instance()->Store(fx);
    if (done) done();
  });
  return fx;
}

FxParticle* FxManager::CreateBlood(engine::Vector3 pos, engine::Vector2 direc, bool, Done done) {
  return RunPooled("blood", fxBlood, pos, &direc, std::move(done));
}

FxParticle* FxManager::CreateFxGround(engine::Vector3 pos, engine::Vector2 direc, bool, Done done) {
  return RunPooled("ground", fxGround, pos, &direc, std::move(done));
}

FxParticle* FxManager::CreateFxSmoke(engine::Vector3 pos, bool, Done done) {
  return RunPooled("smoke", fxSmoke, pos, nullptr, std::move(done));
}

FxParticle* FxManager::CreateFxPlayerReborn(engine::Vector3 pos, bool, Done done) {
  return RunPooled("player-reborn", fxPlayerReborn, pos, nullptr, std::move(done));
}

FxParticle* FxManager::CreateFxEnemyReborn(engine::Vector3 pos, bool, Done done) {
  return RunPooled("enemy-reborn", fxEnemyReborn, pos, nullptr, std::move(done));
}

FxParticle* FxManager::CreateFxNo(engine::Vector3 pos, bool skipAutoDestroy, Done done) {
  return RunFresh("explosion", fxNo, pos, skipAutoDestroy, std::move(done));
}

FxParticle* FxManager::CreateFxThungNo(engine::Vector3 pos, bool skipAutoDestroy, Done done) {
  return RunFresh("barrel-explosion", fxThungNo, pos, skipAutoDestroy, std::move(done));
}

FxText* FxManager::CreateFxHeadShot(engine::Vector3 pos, bool skipDestroy, Done done) {
  return ShowText("headshot", fxHeadShot, true, pos, skipDestroy, std::move(done));
}

FxText* FxManager::CreateFxNoAmmo(engine::Vector3 pos, bool skipDestroy, Done done) {
  // Taps on an empty bow come faster than the text fades: one text, started over by each tap,
  // instead of a stack of them smeared over each other (and kept, not remade, once it ended).
  if (FxText* shown = noAmmo_.Get(); shown != nullptr && !shown->gameObject().destroyRequested()) {
    Note("no-ammo", pos);
    shown->Show(pos, skipDestroy, std::move(done));
    return shown;
  }
  FxText* made = ShowText("no-ammo", fxNoAmmo, false, pos, skipDestroy, std::move(done));
  noAmmo_ = made;
  return made;
}

FxText* FxManager::CreateFxCheckPoint(engine::Vector3 pos, bool skipDestroy, Done done) {
  return ShowText("checkpoint", fxCheckPoint, false, pos, skipDestroy, std::move(done));
}

engine::Vector3 FxManager::LandingPoint(const engine::GameObject* anchor) {
  const engine::Camera* camera = engine::Camera::main();
  if (anchor != nullptr) {
    const auto* rect = anchor->GetComponent<engine::RectTransform>();
    if (rect == nullptr || camera == nullptr || rect->canvas() == nullptr) return anchor->transform().position();
    // A canvas element has no world place: take the world point that shows at its centre now.
    const std::array<engine::Vector2, 4> corners = rect->GetScreenCorners();
    engine::Vector3 under = camera->ScreenToWorldPoint((corners[0] + corners[2]) * 0.5f);
    under.z = 0.0f;
    return under;
  }
  if (camera == nullptr) return {};
  engine::Vector3 top = camera->transform().position();
  top.y += kTopShare * camera->orthographicSize();
  top.z = 0.0f;
  return top;
}

void FxManager::OnCollectItem(int value, ItemID itemID, engine::Transform* tfFrom, float duration, Done OnCompleted) {
  FlyReward(value, itemID, tfFrom, duration, true, std::move(OnCompleted));
}

void FxManager::OnShowCollectedItem(int value, ItemID itemID, engine::Transform* tfFrom, float duration) {
  FlyReward(value, itemID, tfFrom, duration, false, {});
}

void FxManager::FlyReward(int value, ItemID itemID, engine::Transform* tfFrom, float duration, bool credit,
                          Done OnCompleted) {
  if (value <= 0) {
    if (OnCompleted) OnCompleted();
    return;
  }
  // From a reward row of a popup to a counter, both on screen: the icons fly over everything.
  const engine::GameObject* target = (itemID == ItemID::GEM ? tfGem : tfCoin).Get();
  const bool onScreen = tfFrom != nullptr && OnCanvas(&tfFrom->gameObject()) && target != nullptr && OnCanvas(target);
  engine::Vector3 from;
  if (tfFrom != nullptr) {
    from = onScreen ? engine::Vector3{} : tfFrom->position();
  } else if (const engine::Camera* camera = engine::Camera::main()) {
    from = camera->transform().position();
  }
  from.z = 0.0f;

  // Ten icons for 10 or more (the last carries the remainder), else one per unit: together
  // they are worth exactly `value`.
  const int icons = value >= kMostIcons ? kMostIcons : value;
  const int each = value >= kMostIcons ? value / kMostIcons : 1;
  const int last = value >= kMostIcons ? value / kMostIcons + value % kMostIcons : 1;
  // The whole reward is owed from now on, so a game stopped before the last icon lands loses none of it.
  CurrentUser* owner = credit ? CurrentUser::main() : nullptr;
  if (owner != nullptr) owner->Owe(itemID, value);
  auto arrived = std::make_shared<int>(0);
  auto completed = std::make_shared<Done>(std::move(OnCompleted));
  for (int i = 0; i < icons; ++i) {
    auto land = [arrived, completed, icons, each, last, itemID, credit] {
      if (itemID == ItemID::COIN) AudioManager::Instance()->PlaySound("Get_Coin");
      ++*arrived;
      const bool final = *arrived == icons;
      if (CurrentUser* user = CurrentUser::main(); credit && user != nullptr) {
        user->PayOwed(itemID, final ? last : each);
      } else if (credit) {
        spdlog::debug("fx reward: no live profile to credit {} {}", final ? last : each, ItemIDName(itemID));
      }
      if (final && *completed) (*completed)();
    };
    const float delay = kFirstIconDelay + kIconDelayStep * static_cast<float>(i);
    if (onScreen) {
      FlyOnScreen(tfFrom->gameObject(), i, duration, delay, land, itemID);
    } else {
      FxCollectItem(from, duration, delay, land, 1, itemID);
    }
  }
}

bool FxManager::OnCanvas(const engine::GameObject* object) {
  const auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
  return rect != nullptr && rect->canvas() != nullptr;
}

engine::Canvas& FxManager::Overlay() {
  if (engine::Canvas* canvas = overlay_.Get()) return *canvas;
  engine::GameObject* holder = engine::GameObject::Create("RewardOverlay", &transform());
  auto* canvas = holder->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kOverlaySortingOrder);
  overlay_ = canvas;
  return *canvas;
}

FxUiItem* FxManager::FlyOnScreen(const engine::GameObject& from, int index, float duration, float delay, Done done,
                                 ItemID id) {
  engine::Canvas& overlay = Overlay();
  const engine::Ref<engine::Canvas> canvas(&overlay);
  // Where a canvas element's centre shows, in the overlay's units (null object: the origin).
  const auto placeOf = [canvas](const engine::GameObject* element) {
    const auto* rect = element != nullptr ? element->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr || !canvas) return engine::Vector2{};
    const std::array<engine::Vector2, 4> corners = rect->GetScreenCorners();
    return canvas->ScreenToCanvasPoint((corners[0] + corners[2]) * 0.5f);
  };
  // Icons leave the row spread on a small ring, so ten of them do not start as one.
  const float angle = static_cast<float>(index) * 2.3999632f;
  const engine::Vector2 start = placeOf(&from) + engine::Vector2{std::cos(angle), std::sin(angle)} * kSpread;
  engine::GameObject* icon = engine::GameObject::Create("RewardIcon", &overlay.transform());
  auto* rect = icon->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect->SetSizeDelta({kIconSize, kIconSize});
  icon->AddComponent<ItemIcon>()->SetItem(id);
  auto* flight = icon->AddComponent<FxUiItem>();
  const engine::Ref<engine::GameObject> anchor = id == ItemID::GEM ? tfGem : tfCoin;
  flight->OnRun(
      start, [placeOf, anchor] { return placeOf(anchor.Get()); }, duration, delay, std::move(done));
  return flight;
}

Fx_ClampItem* FxManager::FxCollectItem(engine::Vector3 from, float duration, float delay, Done done, int value,
                                       ItemID id) {
  LoadTemplates();
  const bool gem = id == ItemID::GEM;
  if (!gem && id != ItemID::COIN) {
    if (done) done();
    return nullptr;
  }
  ItemBuilder& builder = gem ? fxClampGem : fxClampCoin;
  if (!builder) {
    spdlog::debug("fx reward: no icon template for {}", ItemIDName(id));
    if (done) done();
    return nullptr;
  }
  Fx_ClampItem* icon = builder(transform());
  icon->OnRun(
      from, [anchor = gem ? tfGem : tfCoin] { return LandingPoint(anchor.Get()); }, duration, delay, std::move(done),
      value);
  return icon;
}

}  // namespace game
