#include "core/scene_builders.hpp"

#include <cmath>
#include <numbers>
#include <optional>

#include "actors/hero_builder.hpp"
#include "actors/player.hpp"
#include "core/content_registry.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "core/launch_settings.hpp"
#include "core/scene_look.hpp"
#include "core/splash_scene.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "engine/render/text_renderer.hpp"
#include "level/background_follower.hpp"
#include "level/camera_manager.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "profile/profile_assistant.hpp"
#include "ui/ad_card_screen.hpp"
#include "ui/banner_strip.hpp"
#include "ui/game_popups.hpp"
#include "ui/hud_builder.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Shapes;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kCameraSize = 5.5f;
constexpr float kGroundY = -2.6f;
constexpr float kLayerWidth = 24.0f;  // one hill layer tile; two tiles side by side cover the view

// Pulses the title while the start-up scene waits.
class SplashTitle : public engine::Component {
 public:
  void Update() override {
    const float pulse = 1.0f + 0.04f * std::sin(static_cast<float>(engine::Time::time()) * 4.0f);
    transform().SetLocalScale({pulse, pulse, 1.0f});
  }
};

// Drifts a hill layer left and wraps it, so the backdrop scrolls for ever.
class DriftingLayer : public engine::Component {
 public:
  explicit DriftingLayer(float speed) : speed_(speed) {}
  void Update() override {
    Vector3 p = transform().localPosition();
    p.x -= speed_ * engine::Time::deltaTime();
    if (p.x <= -kLayerWidth) p.x += kLayerWidth;
    transform().SetLocalPosition(p);
  }

 private:
  float speed_;
};

engine::ShapeRenderer* AddShape(GameObject* go, int layer, int order) {
  auto* r = go->AddComponent<engine::ShapeRenderer>();
  r->SetSortingLayer(layer);
  r->SetSortingOrder(order);
  return r;
}

GameObject* MakeCamera(Color background) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kCameraSize);
  camera->SetBackgroundColor(background);
  return go;
}

void BuildSplash() {
  const SceneLook& l = ContentRegistry::Get().sceneLook;
  MakeCamera(l.splashBackground);
  // The profile service and the clock live for the whole run; the start-up scene makes them.
  ProfileAssistant::Ensure();

  GameObject* background = GameObject::Create("BGLoading");
  Shapes::RoundedRect(AddShape(background, -10, 0)->mesh(), {-4.0f, -kCameraSize}, {4.0f, kCameraSize}, 0.0f,
                      l.splashBackground);

  GameObject* title = GameObject::Create("Title");
  title->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
  auto* text = title->AddComponent<engine::TextRenderer>();
  text->SetText(l.title);
  text->SetSize(0.75f);
  text->SetStyle(engine::FontStyle::Bold);
  text->SetColor(l.titleColor);
  text->SetOutline(Color::FromHex(0x0B0E1E));
  title->AddComponent<SplashTitle>();

  GameObject* subtitle = GameObject::Create("Subtitle");
  subtitle->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  auto* sub = subtitle->AddComponent<engine::TextRenderer>();
  sub->SetText(l.subtitle);
  sub->SetSize(0.32f);
  sub->SetColor(l.subtitleColor);

  // A bow under the title: an arc with its string.
  GameObject* bow = GameObject::Create("Bow");
  bow->transform().SetLocalPosition({0.0f, -2.2f, 0.0f});
  auto& mesh = AddShape(bow, 0, 0)->mesh();
  Shapes::Arc(mesh, {0.0f, 0.0f}, 0.9f, 1.0f, -70.0f, 70.0f, l.titleColor);
  const float rad = 70.0f * std::numbers::pi_v<float> / 180.0f;
  Shapes::Line(mesh, {0.95f * std::cos(rad), 0.95f * std::sin(rad)}, {0.95f * std::cos(rad), -0.95f * std::sin(rad)},
               engine::StrokeStyle::Solid(0.03f, l.subtitleColor));

  GameObject* version = GameObject::Create("Version");
  version->transform().SetLocalPosition({0.0f, -kCameraSize + 0.45f, 0.0f});
  auto* versionText = version->AddComponent<engine::TextRenderer>();
  versionText->SetSize(0.24f);
  versionText->SetColor(l.subtitleColor);

  const LaunchSettings& launch = LaunchSettings::Current();
  auto* controller = GameObject::Create("SplashScene")->AddComponent<SplashScene>();
  controller->tfBGLoading = &background->transform();
  controller->txtVersion = versionText;
  controller->isEnableEditor = launch.editor;
  controller->isClearData = launch.clearData;
  controller->neverDie = launch.neverDie;
  controller->unlockToLevel = launch.level;
  controller->version_device = launch.buildNumber;
}

void BuildSample() {
  const int levelNumber = CurrentUser::main() != nullptr ? CurrentUser::main()->level() : 1;
  const WorldLook& l = ContentRegistry::Get().WorldOf(levelNumber);
  GameObject* camera = MakeCamera(l.skyTop);

  // The backdrop rides with the camera (z +10 puts it back on the world plane); the hills
  // drift on their own for depth.
  GameObject* sky = GameObject::Create("Sky", &camera->transform());
  sky->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  Shapes::VerticalGradient(AddShape(sky, -10, 0)->mesh(), {-8.0f, -kCameraSize}, {8.0f, kCameraSize}, l.skyBottom,
                           l.skyTop);

  // Hill layers: far ones first, each a strip of rounded bumps two tiles wide.
  int order = 0;
  for (const WorldLook::Hill& hill : l.hills) {
    GameObject* holder = GameObject::Create("Hills");
    holder->AddComponent<BackgroundFollower>()->target = &camera->transform();
    GameObject* layer = GameObject::Create("Layer", &holder->transform());
    auto& mesh = AddShape(layer, -5, order)->mesh();
    const float top = kGroundY + hill.height;
    for (int tile = 0; tile < 2; ++tile) {
      const float x0 = -kLayerWidth / 2.0f + static_cast<float>(tile) * kLayerWidth;
      std::vector<Vector2> outline{{x0, kGroundY - 0.5f}};
      for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        const float wave = 0.35f * std::sin(t * 6.0f * std::numbers::pi_v<float> + static_cast<float>(order));
        outline.push_back({x0 + t * kLayerWidth, top + wave});
      }
      outline.push_back({x0 + kLayerWidth, kGroundY - 0.5f});
      Shapes::Polygon(mesh, outline, hill.color);
    }
    layer->AddComponent<DriftingLayer>(hill.speed);
    ++order;
  }

  // The hero, from his rig table as the start-up check read it.
  const std::optional<HeroRig>& heroRig = ContentRegistry::Get().heroRig;
  Player* player = heroRig ? HeroBuilder::Build(*heroRig, {-1.6f, kGroundY, 0.0f}) : nullptr;
  GameObject* hero = player != nullptr ? &player->gameObject() : GameObject::Create("Hero");

  // The level: its controller and what it drives.

  auto* scene = GameObject::Create("GameScene")->AddComponent<GameScene>();
  auto* level = GameObject::Create("GameManager")->AddComponent<GameManager>();
  level->gameScene = scene;
  level->inputManager = level->gameObject().AddComponent<InputManager>();
  auto* follow = camera->AddComponent<engine::CameraController2D>();
  // The hero's feet are his origin: look at a point above them, a little ahead.
  follow->AddCameraTarget(hero->transform(), 1.0f, 1.0f, 0.0f, {0.0f, -kGroundY});
  follow->SetOffsetX(1.6f);
  follow->SnapToTargets();
  auto* rig = camera->AddComponent<CameraManager>();
  rig->cam = camera->GetComponent<engine::Camera>();
  rig->controller = follow;
  level->cameraManager = rig;
  level->mapManager = GameObject::Create("MapManager")->AddComponent<MapManager>();
  level->player = player;
  HudBuilder::Build(*scene, levelNumber, level->inputManager.Get());
  // The advert card and the banner live for the whole run; the first main scene makes them.
  AdCardScreen::Instance();
  BannerStrip::Instance();
}

}  // namespace

void RegisterScenes() {
  RegisterGamePopups();
  engine::World& world = engine::World::Current();
  world.RegisterScene("SplashScreen", BuildSplash);
  world.RegisterScene("SampleScene", BuildSample);
}

}  // namespace game
