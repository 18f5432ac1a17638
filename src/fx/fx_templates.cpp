#include "fx/fx_templates.hpp"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "config/config_data_manager.hpp"
#include "config/content_reader.hpp"
#include "config/enum_names.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "fx/fx_clamp_item.hpp"
#include "fx/fx_particle.hpp"
#include "fx/fx_text.hpp"

namespace game {

namespace {

using Settings = engine::ParticleSystem::Settings;
using Shape = engine::ParticleSystem::Shape;
using engine::GameObject;

constexpr EnumNames<Shape, 3> kShapeNames({{
    {Shape::Disc, "disc"},
    {Shape::Square, "square"},
    {Shape::Streak, "streak"},
}});

// Generous limits: a value outside them is a typing slip, not a look.
constexpr float kMaxSeconds = 10.0f;
constexpr float kMaxSpeed = 50.0f;
constexpr int kMaxBudget = 256;

std::optional<FxTemplates>& Installed() {
  static std::optional<FxTemplates> templates;
  return templates;
}

bool Has(const nlohmann::json& object, std::string_view key) { return object.contains(key); }

void OptionalFloat(const nlohmann::json& j, std::string_view key, const std::string& path, float min, float max,
                   ContentReader& reader, float& out) {
  if (!Has(j, key)) return;
  if (std::optional<float> v = reader.Float(j, key, path, min, max)) out = *v;
}

void OptionalFlag(const nlohmann::json& j, std::string_view key, const std::string& path, ContentReader& reader,
                  bool& out) {
  if (!Has(j, key)) return;
  const nlohmann::json& value = j.at(std::string(key));
  if (!value.is_boolean()) {
    reader.Fault(ContentReader::Field(path, key), "must be true or false");
    return;
  }
  out = value.get<bool>();
}

void OptionalText(const nlohmann::json& j, std::string_view key, const std::string& path, ContentReader& reader,
                  std::string& out) {
  if (!Has(j, key)) return;
  if (std::optional<std::string> v = reader.Text(j, key, path, true)) out = *v;
}

std::optional<engine::Color> Colour(const nlohmann::json& j, std::string_view key, const std::string& path,
                                    ContentReader& reader) {
  if (!Has(j, key)) {
    reader.Fault(ContentReader::Field(path, key), "missing");
    return std::nullopt;
  }
  return reader.ColourValue(j.at(std::string(key)), ContentReader::Field(path, key));
}

// A [min, max] pair of numbers inside [low, high].
bool Range(const nlohmann::json& j, std::string_view key, const std::string& path, float low, float high,
           ContentReader& reader, float& min, float& max) {
  const std::string field = ContentReader::Field(path, key);
  if (!Has(j, key)) {
    reader.Fault(field, "missing");
    return false;
  }
  const std::optional<engine::Vector2> pair = reader.PointValue(j.at(std::string(key)), field);
  if (!pair) return false;
  if (pair->x > pair->y || pair->x < low || pair->y > high) {
    reader.Fault(field, "must be [min, max] with " + std::to_string(low) + " <= min <= max <= " + std::to_string(high));
    return false;
  }
  min = pair->x;
  max = pair->y;
  return true;
}

void ReadKeys(const nlohmann::json& j, const std::string& path, ContentReader& reader, Settings& s) {
  if (const nlohmann::json* keys = Has(j, "sizeOverLife") ? reader.Array(j, "sizeOverLife", path) : nullptr) {
    const std::string field = ContentReader::Field(path, "sizeOverLife");
    for (std::size_t i = 0; i < keys->size(); ++i)
      if (std::optional<engine::Vector2> k = reader.PointValue((*keys)[i], ContentReader::At(field, i)))
        s.sizeOverLife.push_back({k->x, k->y});
  }
  if (Has(j, "colorOverLife")) {
    s.colorOverLife = reader.ObjectList<engine::ParticleSystem::ColorKey>(
        j, "colorOverLife", path,
        [&reader](const nlohmann::json& key, const std::string& at) -> std::optional<engine::ParticleSystem::ColorKey> {
          const std::optional<float> time = reader.Float(key, "time", at, 0.0f, 1.0f);
          const std::optional<engine::Color> colour = Colour(key, "color", at, reader);
          if (!time || !colour) return std::nullopt;
          return engine::ParticleSystem::ColorKey{*time, *colour};
        });
  }
  auto ordered = [](const auto& a, const auto& b) { return a.time < b.time; };
  if (!std::is_sorted(s.sizeOverLife.begin(), s.sizeOverLife.end(), ordered))
    reader.Fault(ContentReader::Field(path, "sizeOverLife"), "keys must be in increasing time");
  if (!std::is_sorted(s.colorOverLife.begin(), s.colorOverLife.end(), ordered))
    reader.Fault(ContentReader::Field(path, "colorOverLife"), "keys must be in increasing time");
}

std::optional<FxTemplates::ParticleEffect> ReadParticle(const nlohmann::json& j, const std::string& path,
                                                        ContentReader& reader) {
  reader.OnlyKnown(j, path, {"name", "id", "sortingLayer", "systems"});
  FxTemplates::ParticleEffect effect;
  const std::optional<std::string> name = reader.Text(j, "name", path);
  const std::optional<std::int32_t> id = reader.Int(j, "id", path, 0, 1 << 30);
  if (Has(j, "sortingLayer"))
    if (auto layer = reader.Int(j, "sortingLayer", path, -100, 100)) effect.sortingLayer = *layer;
  const nlohmann::json* systems = reader.Array(j, "systems", path);
  if (!name || !id || systems == nullptr) return std::nullopt;
  effect.name = *name;
  effect.id = *id;
  const std::string field = ContentReader::Field(path, "systems");
  if (systems->empty()) reader.Fault(field, "an effect needs at least one particle system");
  for (std::size_t i = 0; i < systems->size(); ++i)
    if (auto s = FxTemplates::SystemFromJson((*systems)[i], ContentReader::At(field, i), reader))
      effect.systems.push_back(std::move(*s));
  return effect;
}

std::optional<FxTemplates::TextEffect> ReadText(const nlohmann::json& j, const std::string& path,
                                                ContentReader& reader) {
  reader.OnlyKnown(j, path,
                   {"name", "id", "sortingLayer", "text", "size", "bold", "color", "outline", "duration", "rise",
                    "startScale", "useRealTime"});
  FxTemplates::TextEffect effect;
  const std::optional<std::string> name = reader.Text(j, "name", path);
  const std::optional<std::int32_t> id = reader.Int(j, "id", path, 0, 1 << 30);
  const std::optional<std::string> text = reader.Text(j, "text", path);
  const std::optional<engine::Color> color = Colour(j, "color", path, reader);
  if (!name || !id || !text || !color) return std::nullopt;
  effect.name = *name;
  effect.id = *id;
  effect.text = *text;
  effect.color = *color;
  if (Has(j, "outline"))
    if (auto outline = Colour(j, "outline", path, reader)) effect.outline = *outline;
  if (Has(j, "sortingLayer"))
    if (auto layer = reader.Int(j, "sortingLayer", path, -100, 100)) effect.sortingLayer = *layer;
  OptionalFloat(j, "size", path, 0.05f, 5.0f, reader, effect.size);
  OptionalFlag(j, "bold", path, reader, effect.bold);
  OptionalFloat(j, "duration", path, 0.05f, kMaxSeconds, reader, effect.duration);
  OptionalFloat(j, "rise", path, -5.0f, 5.0f, reader, effect.rise);
  OptionalFloat(j, "startScale", path, 0.0f, 5.0f, reader, effect.startScale);
  OptionalFlag(j, "useRealTime", path, reader, effect.useRealTime);
  return effect;
}

std::optional<FxTemplates::ItemEffect> ReadItem(const nlohmann::json& j, const std::string& path,
                                                ContentReader& reader) {
  reader.OnlyKnown(
      j, path,
      {"name", "item", "sortingLayer", "size", "useScaleIcon", "showValue", "audioStart", "audioClip", "arrival"});
  FxTemplates::ItemEffect effect;
  const std::optional<std::string> name = reader.Text(j, "name", path);
  const std::optional<ItemID> item = reader.Item(j, "item", path);
  if (!name || !item) return std::nullopt;
  effect.name = *name;
  effect.item = *item;
  if (Has(j, "sortingLayer"))
    if (auto layer = reader.Int(j, "sortingLayer", path, -100, 100)) effect.sortingLayer = *layer;
  OptionalFloat(j, "size", path, 0.05f, 5.0f, reader, effect.size);
  OptionalFlag(j, "useScaleIcon", path, reader, effect.useScaleIcon);
  OptionalFlag(j, "showValue", path, reader, effect.showValue);
  OptionalText(j, "audioStart", path, reader, effect.audioStart);
  OptionalText(j, "audioClip", path, reader, effect.audioClip);
  if (Has(j, "arrival"))
    effect.arrival = FxTemplates::SystemFromJson(j.at("arrival"), ContentReader::Field(path, "arrival"), reader);
  return effect;
}

template <class Effect>
const Effect* FindIn(const std::vector<Effect>& list, std::string_view name) {
  for (const Effect& effect : list)
    if (effect.name == name) return &effect;
  return nullptr;
}

// Every name the manager asks for must be there, and names and pool keys must be unique
// within a kind (two effects sharing an id would hand out each other's pooled copies).
template <class Effect, std::size_t N>
void CheckNames(const std::vector<Effect>& list, const std::string_view (&needed)[N], const char* field,
                ContentReader& reader) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!names.insert(list[i].name).second)
      reader.Fault(ContentReader::Field(ContentReader::At(field, i), "name"),
                   "\"" + list[i].name + "\" is used by an earlier effect");
  for (std::string_view name : needed)
    if (!names.contains(std::string(name))) reader.Fault(field, "no effect named \"" + std::string(name) + "\"");
}

template <class Effect>
void CheckIds(const std::vector<Effect>& list, const char* field, ContentReader& reader) {
  std::set<int> ids;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!ids.insert(list[i].id).second)
      reader.Fault(ContentReader::Field(ContentReader::At(field, i), "id"),
                   std::to_string(list[i].id) + " is the id of an earlier effect; the pool would mix them");
}

engine::ParticleSystem* AddSystem(GameObject& holder, const Settings& settings, int sortingLayer) {
  auto* system = holder.AddComponent<engine::ParticleSystem>();
  system->SetSettings(settings);
  system->SetSortingLayer(sortingLayer);
  return system;
}

}  // namespace

std::optional<Settings> FxTemplates::SystemFromJson(const nlohmann::json& j, const std::string& path,
                                                    ContentReader& reader) {
  if (!reader.IsObject(j, path)) return std::nullopt;
  reader.OnlyKnown(j, path,
                   {"shape", "duration", "bursts", "lifetime", "speed", "spread", "gravity", "drag", "size",
                    "streakLength", "sizeOverLife", "colorOverLife", "startColor", "maxParticles", "useRealTime"});
  const std::size_t before = reader.faultCount();
  Settings s;
  s.bursts.clear();
  if (auto shape = reader.NamedField<Shape>(j, "shape", path, "a particle shape (disc, square, streak)",
                                            [](std::string_view n) { return kShapeNames.FromName(n); }))
    s.shape = *shape;
  s.bursts = reader.ObjectList<engine::ParticleSystem::Burst>(
      j, "bursts", path,
      [&reader](const nlohmann::json& b, const std::string& at) -> std::optional<engine::ParticleSystem::Burst> {
        const std::optional<float> time = reader.Float(b, "time", at, 0.0f, kMaxSeconds);
        const std::optional<std::int32_t> count = reader.Int(b, "count", at, 1, kMaxBudget);
        if (!time || !count) return std::nullopt;
        return engine::ParticleSystem::Burst{*time, *count};
      });
  Range(j, "lifetime", path, 0.01f, kMaxSeconds, reader, s.lifetimeMin, s.lifetimeMax);
  Range(j, "speed", path, 0.0f, kMaxSpeed, reader, s.speedMin, s.speedMax);
  Range(j, "size", path, 0.001f, 5.0f, reader, s.sizeMin, s.sizeMax);
  if (auto colour = Colour(j, "startColor", path, reader)) s.startColor = *colour;
  if (auto budget = reader.Int(j, "maxParticles", path, 1, kMaxBudget)) s.maxParticles = *budget;
  // The timeline lasts to the last burst unless it says otherwise.
  s.duration = 0.0f;
  for (const auto& burst : s.bursts) s.duration = std::max(s.duration, burst.time);
  OptionalFloat(j, "duration", path, 0.0f, kMaxSeconds, reader, s.duration);
  OptionalFloat(j, "spread", path, 0.0f, 360.0f, reader, s.spread);
  OptionalFloat(j, "gravity", path, -100.0f, 100.0f, reader, s.gravity);
  OptionalFloat(j, "drag", path, 0.0f, 20.0f, reader, s.drag);
  OptionalFloat(j, "streakLength", path, 0.0f, 1.0f, reader, s.streakLength);
  OptionalFlag(j, "useRealTime", path, reader, s.useRealTime);
  ReadKeys(j, path, reader, s);
  int emitted = 0;
  for (const auto& burst : s.bursts) {
    emitted += burst.count;
    if (burst.time > s.duration)
      reader.Fault(ContentReader::Field(path, "bursts"), "a burst after the timeline's end would never fire");
  }
  if (emitted > s.maxParticles)
    reader.Fault(ContentReader::Field(path, "maxParticles"), std::to_string(s.maxParticles) + " is below the " +
                                                                 std::to_string(emitted) +
                                                                 " particles its bursts emit; the rest would be cut");
  if (reader.faultCount() != before) return std::nullopt;
  return s;
}

const FxTemplates::ParticleEffect* FxTemplates::FindParticle(std::string_view name) const {
  return FindIn(particles, name);
}
const FxTemplates::TextEffect* FxTemplates::FindText(std::string_view name) const { return FindIn(texts, name); }
const FxTemplates::ItemEffect* FxTemplates::FindItem(std::string_view name) const { return FindIn(items, name); }

FxTemplates FxTemplates::FromJson(const nlohmann::json& json, ContentReader& reader) {
  FxTemplates set;
  if (!reader.IsObject(json, "")) return set;
  reader.OnlyKnown(json, "", {"particles", "texts", "items"});
  set.particles = reader.ObjectList<ParticleEffect>(
      json, "particles", "",
      [&reader](const nlohmann::json& j, const std::string& at) { return ReadParticle(j, at, reader); });
  set.texts = reader.ObjectList<TextEffect>(
      json, "texts", "", [&reader](const nlohmann::json& j, const std::string& at) { return ReadText(j, at, reader); });
  set.items = reader.ObjectList<ItemEffect>(
      json, "items", "", [&reader](const nlohmann::json& j, const std::string& at) { return ReadItem(j, at, reader); });
  CheckNames(set.particles, kParticleNames, "particles", reader);
  CheckNames(set.texts, kTextNames, "texts", reader);
  CheckNames(set.items, kItemNames, "items", reader);
  CheckIds(set.particles, "particles", reader);
  CheckIds(set.texts, "texts", reader);
  return set;
}

FxParticle* FxTemplates::Build(const ParticleEffect& effect, engine::Transform& parent) {
  GameObject* root = GameObject::Create("fx " + effect.name, &parent);
  auto* fx = root->AddComponent<FxParticle>();
  fx->id = effect.id;
  // Each system on its own child: the effect object itself carries none, so the manager finds
  // the main one among the children.
  for (std::size_t i = 0; i < effect.systems.size(); ++i) {
    GameObject* child = GameObject::Create("system " + std::to_string(i), &root->transform());
    AddSystem(*child, effect.systems[i], effect.sortingLayer);
  }
  return fx;
}

FxText* FxTemplates::Build(const TextEffect& effect, engine::Transform& parent) {
  GameObject* root = GameObject::Create("fx " + effect.name, &parent);
  auto* label = root->AddComponent<engine::TextRenderer>();
  label->SetText(effect.text);
  label->SetSize(effect.size);
  label->SetStyle(effect.bold ? engine::FontStyle::Bold : engine::FontStyle::Regular);
  label->SetSortingLayer(effect.sortingLayer);
  auto* fx = root->AddComponent<FxText>();
  fx->id = effect.id;
  fx->txt = label;
  fx->anim = {effect.duration, effect.rise, effect.startScale, effect.useRealTime};
  fx->SetLook(effect.color, effect.outline);
  return fx;
}

Fx_ClampItem* FxTemplates::Build(const ItemEffect& effect, engine::Transform& parent) {
  GameObject* root = GameObject::Create("fx " + effect.name, &parent);
  auto* fx = root->AddComponent<Fx_ClampItem>();
  fx->useScaleIcon = effect.useScaleIcon;
  fx->audioStart = effect.audioStart;
  fx->audioClip = effect.audioClip;

  GameObject* picture = GameObject::Create("icon", &root->transform());
  auto* icon = picture->AddComponent<engine::ShapeRenderer>();
  icon->SetSortingLayer(effect.sortingLayer);
  if (const IconRecipe* recipe = ConfigDataManager::Instance()->SpriteManager().GetSprite(effect.item)) {
    const float half = 0.5f * effect.size;
    recipe->Tessellate(icon->mesh(), {{-half, -half}, {half, half}});
  } else {
    spdlog::debug("fx {}: no icon recipe for {}; the icon flies unseen", effect.name, ItemIDName(effect.item));
  }
  fx->icon = icon;

  if (effect.showValue) {
    GameObject* value = GameObject::Create("value", &root->transform());
    value->transform().SetLocalPosition({0.6f * effect.size, -0.3f * effect.size, 0.0f});
    auto* label = value->AddComponent<engine::TextRenderer>();
    label->SetSize(0.5f * effect.size);
    label->SetStyle(engine::FontStyle::Bold);
    label->SetOutline(engine::Color::FromHex(0x1D2340));
    label->SetPivot({0.0f, 0.5f});
    label->SetSortingLayer(effect.sortingLayer);
    fx->txtValue = label;
  }
  if (effect.arrival) {
    GameObject* burst = GameObject::Create("arrival", &root->transform());
    fx->particleDone = AddSystem(*burst, *effect.arrival, effect.sortingLayer);
  }
  return fx;
}

const FxTemplates& FxTemplates::Current() {
  std::optional<FxTemplates>& installed = Installed();
  if (!installed) {
    std::vector<std::string> faults;
    std::string error;
    const std::optional<nlohmann::json> json = engine::ContentDirectory::ReadJson(kFile, error);
    if (!json) faults.push_back(error);
    ContentReader reader(engine::ContentDirectory::Resolve(kFile).string(), faults);
    installed = json ? FromJson(*json, reader) : FxTemplates{};
    for (const std::string& fault : faults) spdlog::error("{}", fault);
  }
  return *installed;
}

void FxTemplates::SetCurrent(std::optional<FxTemplates> templates) { Installed() = std::move(templates); }

void FxTemplates::Check(const std::filesystem::path& contentDir, std::vector<std::string>& faults) {
  const std::string file = (contentDir / kFile).string();
  std::string error;
  const std::optional<nlohmann::json> json = engine::ContentDirectory::ReadJson(file, error);
  if (!json) {
    faults.push_back(error);
    return;
  }
  ContentReader reader(file, faults);
  FromJson(*json, reader);
}

}  // namespace game
