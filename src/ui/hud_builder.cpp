#include "ui/hud_builder.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "config/config_data_manager.hpp"
#include "config/feature_unlock_config.hpp"
#include "core/game_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animation.hpp"
#include "fx/fx_manager.hpp"
#include "level/menu_level_progress.hpp"
#include "ui/button_custom.hpp"
#include "ui/capacity_ui.hpp"
#include "ui/currency_bar.hpp"
#include "ui/popup_id.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"
#include "ui/slow_motion_vignette.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Feature = FeatureUnlockConfig::FeatureID;

namespace {

constexpr float kSlideSeconds = 0.35f;
// Above the popups (20), below the reward icons flying over them (30).
constexpr int kTopBarSortingOrder = 25;
// The tutorial band hangs this far below the top edge (clear of the label, the checkpoint bar
// and the boss bar, which end 346 units down), reference units.
constexpr float kTutorialBandTop = -370.0f;
constexpr float kTutorialBandHeight = 180.0f;

engine::RectTransform* Rect(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 size, Vector2 at) {
  auto* rect = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

engine::Label* Text(engine::Transform& parent, const char* name, const std::string& text, Vector2 size, Vector2 at,
                    float fontSize) {
  engine::Label* label = PopupKit::MakeLabel(parent, name, text, size, at, fontSize, PopupKit::kCream);
  label->SetOutline(PopupKit::kInk);
  return label;
}

// A round icon button of the menu, gated by `feature`: locked, it shows a padlock and the level
// that opens it. Hidden when the screen it opens is not in this game.
engine::Button* MenuButton(engine::Transform& bar, const char* name, const char* caption, Feature feature,
                           PopupID opens, float x) {
  engine::RectTransform* rect = Rect(name, bar, {0.5f, 0.5f}, {210, 210}, {x, 20});
  auto* face = rect->gameObject().AddComponent<engine::Image>();
  face->SetColor(Color::FromHex(0x2C3563));
  face->SetGradientTop(Color::FromHex(0x3F4A85));
  face->SetCornerRadius(48);
  face->SetOutline(Color::FromHex(0x151A35), 5);
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  Text(rect->transform(), "Caption", caption, {200, 60}, {0, -72}, 36);
  GameObject* open = GameObject::Create("Unlocked", &rect->transform());
  open->AddComponent<engine::RectTransform>()->Stretch();
  Text(open->transform(), "Glyph", std::string(1, caption[0]), {150, 120}, {0, 20}, 100)->SetColor(PopupKit::kGold);
  GameObject* locked = GameObject::Create("Locked", &rect->transform());
  locked->AddComponent<engine::RectTransform>()->Stretch();
  // A padlock: a rounded body under a shackle ring.
  auto* shackle =
      Rect("Shackle", locked->transform(), {0.5f, 0.5f}, {60, 70}, {0, 52})->gameObject().AddComponent<engine::Image>();
  shackle->SetShape(engine::Image::Shape::Ellipse);
  shackle->SetColor(Color::Clear());
  shackle->SetOutline(Color::FromHex(0xAEB4D6), 11);
  shackle->SetRaycastTarget(false);
  auto* body =
      Rect("Body", locked->transform(), {0.5f, 0.5f}, {96, 70}, {0, 14})->gameObject().AddComponent<engine::Image>();
  body->SetColor(Color::FromHex(0xAEB4D6));
  body->SetCornerRadius(14);
  body->SetRaycastTarget(false);
  auto* gate = rect->gameObject().AddComponent<ButtonCustom>();
  gate->featureUnlock.featureID = feature;
  if (const auto* row = ConfigDataManager::Instance()->FeatureUnlockConfig().Find(feature)) {
    gate->featureUnlock = *row;
    Text(locked->transform(), "Level", "Lv " + std::to_string(row->unlockLevel), {160, 50}, {0, -30}, 34);
  }
  gate->objUnlocked = open;
  gate->objLocked = locked;
  rect->gameObject().SetActive(PopupManager::IsRegistered(opens));
  return button;
}

// Lays the shown checkpoint segments side by side, centred on the bar, whatever their count.
class SegmentRow : public engine::Component {
 public:
  static constexpr float kStep = 60.0f;
  void LateUpdate() override {
    int shown = 0;
    for (engine::Transform* child : transform().children()) shown += child->gameObject().activeSelf() ? 1 : 0;
    float x = 360.0f - (static_cast<float>(shown) * kStep - 8.0f) * 0.5f;
    for (engine::Transform* child : transform().children()) {
      if (!child->gameObject().activeSelf()) continue;
      child->SetLocalPosition({x, 0.0f, 0.0f});
      x += kStep;
    }
  }
};

// Breathes the tap-to-play prompt in and out, on real time.
class Pulse : public engine::Component {
 public:
  void Update() override {
    const float t = static_cast<float>(engine::Time::unscaledTime());
    const float s = 1.0f + 0.06f * std::sin(t * 4.0f);
    transform().SetLocalScale({s, s, 1.0f});
  }
};

// Slides of the menu's bars between their resting places and off screen. The resting places
// are read the first time a slide plays (after the bars were laid out for the screen).
struct Bars {
  engine::Transform* top = nullptr;
  engine::Transform* bottom = nullptr;
  bool known = false;
  float topRest = 0.0f;
  float bottomRest = 0.0f;

  void Learn() {
    if (known) return;
    known = true;
    topRest = top->localPosition().y;
    bottomRest = bottom->localPosition().y;
  }
};

void AddMenuClips(engine::UiAnimation& anim, const std::shared_ptr<Bars>& bars, engine::Transform* bossBar) {
  using engine::Tweens;
  anim.AddClip("MenuHide", [bars](engine::Sequence& t) {
    bars->Learn();
    t.Append(Tweens::MoveLocalY(*bars->bottom, bars->bottomRest - 520.0f, kSlideSeconds).SetEase(engine::Ease::InBack));
    t.Join(Tweens::MoveLocalY(*bars->top, bars->topRest + 360.0f, kSlideSeconds).SetEase(engine::Ease::InBack));
  });
  anim.AddClip("MenuShow", [bars](engine::Sequence& t) {
    bars->Learn();
    t.Append(Tweens::MoveLocalY(*bars->bottom, bars->bottomRest, kSlideSeconds).SetEase(engine::Ease::OutBack));
    t.Join(Tweens::MoveLocalY(*bars->top, bars->topRest, kSlideSeconds).SetEase(engine::Ease::OutBack));
  });
  anim.AddClip("TopShow", [bars](engine::Sequence& t) {
    bars->Learn();
    t.Append(Tweens::MoveLocalY(*bars->top, bars->topRest, kSlideSeconds).SetEase(engine::Ease::OutBack));
  });
  anim.AddClip("TopHide", [bars](engine::Sequence& t) {
    bars->Learn();
    t.Append(Tweens::MoveLocalY(*bars->top, bars->topRest + 360.0f, kSlideSeconds).SetEase(engine::Ease::InBack));
  });
  anim.AddClip("BossFight", [bossBar](engine::Sequence& t) {
    // The bar drops in a little large and settles.
    bossBar->SetLocalScale({1.25f, 1.25f, 1.0f});
    t.Append(Tweens::Scale(*bossBar, 1.0f, 0.4f).SetEase(engine::Ease::OutBack));
  });
}

}  // namespace

void HudBuilder::Build(GameScene& scene, int level, InputManager* input) {
  GameObject* hud = GameObject::Create("HUD");
  auto* canvas = hud->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(10);
  auto* root = hud->AddComponent<engine::RectTransform>();
  root->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  engine::Transform& top = hud->transform();
  // Under everything else of the HUD: the edges darken while the game is slowed.
  SlowMotionVignette::Create(top, input);

  engine::RectTransform* title = Rect("TxtLevel", top, {0.5f, 1.0f}, {520, 110}, {0, -200});
  scene.txtLevel = Text(title->transform(), "Label", "Level " + std::to_string(level), {520, 110}, {0, 0}, 64);

  // The checkpoint bar under the label: one segment per checkpoint plus the end.
  engine::RectTransform* progress = Rect("Progress", top, {0.5f, 1.0f}, {720, 40}, {0, -300});
  for (int i = 0; i < kMostSegments; ++i) {
    engine::RectTransform* seg = Rect("Segment", progress->transform(), {0.0f, 0.5f}, {52, 26}, {0, 0});
    auto* image = seg->gameObject().AddComponent<engine::Image>();
    image->SetCornerRadius(13);
    image->SetOutline(Color::FromHex(0x0B0E1E, 0.8f), 4);
    image->SetRaycastTarget(false);
    seg->gameObject().SetActive(false);
    scene.img_progress.emplace_back(image);
  }
  progress->gameObject().AddComponent<SegmentRow>();
  progress->gameObject().SetActive(false);
  scene.objProgress = &progress->gameObject();

  // The pause button, top left, in every state.
  engine::RectTransform* pause = Rect("BtnPause", top, {0.0f, 1.0f}, {150, 150}, {40, -40});
  auto* pauseFace = pause->gameObject().AddComponent<engine::Image>();
  pauseFace->SetShape(engine::Image::Shape::Ellipse);
  pauseFace->SetColor(Color::FromHex(0x1D2340, 0.85f));
  pauseFace->SetOutline(Color::FromHex(0xF4EDE1, 0.8f), 5);
  for (float x : {-20.0f, 20.0f}) {
    auto* barImage =
        Rect("Bar", pause->transform(), {0.5f, 0.5f}, {22, 64}, {x, 0})->gameObject().AddComponent<engine::Image>();
    barImage->SetColor(PopupKit::kCream);
    barImage->SetCornerRadius(6);
    barImage->SetRaycastTarget(false);
  }
  scene.btnPause = pause->gameObject().AddComponent<engine::Button>();

  // The magazine counter: a dark rounded chip, the shots left in big figures over a caption.
  engine::RectTransform* chip = Rect("Capacity", top, {1.0f, 0.0f}, {220, 200}, {-40, 60});
  auto* back = chip->gameObject().AddComponent<engine::Image>();
  back->SetColor(Color::FromHex(0x1D2340, 0.82f));
  back->SetCornerRadius(36);
  auto* counter = chip->gameObject().AddComponent<CapacityUI>();
  counter->txt = Text(chip->transform(), "Count", "0", {200, 120}, {0, 22}, 96);
  Text(chip->transform(), "Caption", "ARROWS", {200, 50}, {0, -62}, 34);
  chip->gameObject().SetActive(false);
  scene.capacityUI = counter;

  // The boss health bar across the top: a dark track, the slow trailing fill, the fast front fill.
  engine::RectTransform* bar = Rect("BossHealth", top, {0.5f, 1.0f}, {820, 46}, {0, -300});
  auto* track = bar->gameObject().AddComponent<engine::Image>();
  track->SetColor(Color::FromHex(0x1D2340, 0.9f));
  track->SetCornerRadius(23);
  auto fill = [&](const char* name, Color colour) {
    engine::RectTransform* r = Rect(name, bar->transform(), {0.5f, 0.5f}, {800, 30}, {0, 0});
    auto* image = r->gameObject().AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(15);
    image->SetFilled(engine::Image::FillMethod::Horizontal, 0, 1.0f);
    return image;
  };
  scene.imgBossHealth2 = fill("Trail", Color::FromHex(0xF5C542));
  scene.imgBossHealth = fill("Front", Color::FromHex(0xD8433B));
  bar->gameObject().SetActive(false);

  // The tutorial overlay: a dim band with the instruction at the top of the view, under the
  // checkpoint and boss bars, above the sky the aim line sweeps and the hero runs under.
  engine::RectTransform* tutorial =
      Rect("Tutorial", top, {0.5f, 1.0f}, {1080, kTutorialBandHeight}, {0, kTutorialBandTop});
  auto* dim = tutorial->gameObject().AddComponent<engine::Image>();
  dim->SetColor(Color::FromHex(0x0B0E1E, 0.55f));
  dim->SetRaycastTarget(false);
  Text(tutorial->transform(), "Hint", "TAP TO SHOOT!", {900, 100}, {0, 22}, 72);
  scene.txtTutorialHint = Text(tutorial->transform(), "Sub", GameScene::kAimHint, {900, 50}, {0, -50}, 36);
  tutorial->gameObject().SetActive(false);
  scene.objTutorial = &tutorial->gameObject();

  // The tap-to-play prompt in the open sky above the hero, shown while the level waits in Start.
  engine::RectTransform* prompt = Rect("TapToPlay", top, {0.5f, 0.5f}, {900, 140}, {0, 120});
  Text(prompt->transform(), "Text", "TAP TO PLAY", {900, 140}, {0, 0}, 88)->SetColor(Color::FromHex(0xF6A45B));
  prompt->gameObject().AddComponent<Pulse>();
  prompt->gameObject().SetActive(false);
  scene.objTapToPlay = &prompt->gameObject();

  // The menu's top bar: the coin and gem counters, and the settings button at the right.
  // It has a canvas of its own above the popups, so coins flown in from a popup land on a
  // counter the player sees.
  GameObject* topCanvas = GameObject::Create("TopCanvas", &top);
  topCanvas->AddComponent<engine::Canvas>()->SetSortingOrder(kTopBarSortingOrder);
  engine::RectTransform* topBar = Rect("TopUI", topCanvas->transform(), {0.5f, 1.0f}, {1080, 200}, {0, 0});
  scene.tfTopUI = topBar;
  engine::RectTransform* setting = Rect("BtnSetting", topBar->transform(), {1.0f, 1.0f}, {150, 150}, {-40, -40});
  auto* gear = setting->gameObject().AddComponent<engine::Image>();
  gear->SetShape(engine::Image::Shape::Ellipse);
  gear->SetColor(Color::FromHex(0x1D2340, 0.85f));
  gear->SetOutline(Color::FromHex(0xF4EDE1, 0.8f), 5);
  Text(setting->transform(), "Gear", "\u2699", {120, 120}, {0, 4}, 96);
  scene.btnSetting = setting->gameObject().AddComponent<engine::Button>();
  setting->gameObject().SetActive(PopupManager::IsRegistered(PopupID::PopupSetting));
  // The coin and gem counters; rewards fly into their icons.
  engine::RectTransform* counters = Rect("Counters", topBar->transform(), {0.5f, 1.0f}, {1080, 150}, {0, -40});
  if (setting->gameObject().activeSelf()) {
    counters->SetSizeDelta({880, 150});
    counters->SetAnchoredPosition({-100, -40});
  }
  CurrencyBar* currency = CurrencyBar::Build(*counters);
  FxManager* fx = FxManager::Instance();
  fx->tfCoin = currency->coinIcon;
  fx->tfGem = currency->gemIcon;

  // The menu's bottom bar: one button per feature screen.
  engine::RectTransform* bottomBar = Rect("BottomUI", top, {0.5f, 0.0f}, {1080, 300}, {0, 40});
  scene.tfBottomUI = bottomBar;
  engine::Transform& row = bottomBar->transform();
  scene.btnWeapons = MenuButton(row, "BtnWeapons", "Weapons", Feature::Weapons, PopupID::PopupWeapon, -375);
  scene.btnOutfits = MenuButton(row, "BtnOutfits", "Outfits", Feature::Outfits, PopupID::PopupOutfit, -125);
  scene.btnMissions = MenuButton(row, "BtnMissions", "Missions", Feature::Missions, PopupID::PopupDailyMission, 125);
  scene.btnDailyGift = MenuButton(row, "BtnDailyGift", "Gift", Feature::DailyGift, PopupID::PopupDailyGift, 375);
  // The story button plays its click and nothing else; with no story to tell it stays hidden.
  engine::Button* story = MenuButton(row, "BtnStory", "Story", Feature::Story, PopupID::PopupEditor, 0);
  story->gameObject().SetActive(false);
  scene.btnStory = story;
  // The chapter's levels over the bottom bar; it slides away with the bar.
  engine::RectTransform* strip = Rect("LevelProgress", row, {0.5f, 1.0f}, {900, 120}, {0, 110});
  MenuLevelProgress::Build(strip->transform());
  scene.tfHide = {&topBar->gameObject(), &bottomBar->gameObject()};

  auto* anim = scene.gameObject().AddComponent<engine::UiAnimation>();
  auto bars = std::make_shared<Bars>();
  bars->top = &topBar->transform();
  bars->bottom = &bottomBar->transform();
  AddMenuClips(*anim, bars, &bar->transform());
}

}  // namespace game
