/*
 * Turns the JSON text of the effects file into checked template records, and turns those records
 * into live game objects. Read loads the file and hands it to FromJson, which runs one reader per
 * kind of effect and then checks names and pool ids across the finished lists. Problems are
 * recorded as faults with the JSON reader instead of being thrown, so one load can report many of
 * them. SystemFromJson serves both the particle effects and the arrival burst of the reward icons.
 * The Build overloads need no JSON: they take a finished record and assemble an object with its
 * components under the given parent.
 */
#include "fx/fx_templates.hpp"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "config/enum_names.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/json_reader.hpp"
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

// The spellings accepted for "shape". A new shape needs an entry here, a larger array size and a
// mention in the fault text of SystemFromJson.
constexpr EnumNames<Shape, 3> kShapeNames({{
    {Shape::Disc, "disc"},
    {Shape::Square, "square"},
    {Shape::Streak, "streak"},
}});

// Generous limits: a value outside them is a typing slip, not a look.
constexpr float kMaxSeconds = 10.0f;
constexpr float kMaxSpeed = 50.0f;
// Caps both "maxParticles" and the count of a single burst.
constexpr int kMaxBudget = 256;

// A [min, max] pair of numbers inside [low, high].
bool Range(const engine::JsonValue& j, std::string_view key, float low, float high, float& min, float& max) {
  // The pair comes back as a point, x being the minimum and y the maximum. On failure `min` and
  // `max` keep the values they had; SystemFromJson ignores the result and goes by the fault count
  // instead.
  const std::optional<engine::Vector2> pair = j.Point(key, low, high);
  if (!pair) return false;
  // Equal ends pass: [2, 2] gives a fixed value, while [3, 1] is a fault.
  if (pair->x > pair->y) {
    j.FaultAt(key, "must be [min, max] with min <= max");
    return false;
  }
  min = pair->x;
  max = pair->y;
  return true;
}

// Fills the two optional curves of a system. Size keys are bare pairs and colour keys are objects,
// so they are read differently but checked for order in the same way.
void ReadKeys(const engine::JsonValue& j, Settings& s) {
  if (const std::optional<engine::JsonValue> keys = j.OptionalField("sizeOverLife"); keys && keys->ExpectArray()) {
    for (const engine::JsonValue& key : keys->Elements())
      if (std::optional<engine::Vector2> k = key.AsPoint(0.0f, 100.0f)) s.sizeOverLife.push_back({k->x, k->y});
  }
  s.colorOverLife = j.ObjectList<engine::ParticleSystem::ColorKey>(
      "colorOverLife",
      [](const engine::JsonValue& key) -> std::optional<engine::ParticleSystem::ColorKey> {
        // Both parts are read before the test, so a key lacking its time and its colour can have
        // both reported. A key without either one is dropped whole.
        const std::optional<float> time = key.Float("time", 0.0f, 1.0f);
        const std::optional<engine::Color> colour = key.Colour("color");
        if (!time || !colour) return std::nullopt;
        return engine::ParticleSystem::ColorKey{*time, *colour};
      },
      false);
  // Sorting is checked, not done: keys at 0.5 then 0.2 are a fault. Since only a step backwards
  // counts, two keys at the same time pass.
  auto ordered = [](const auto& a, const auto& b) { return a.time < b.time; };
  if (!std::is_sorted(s.sizeOverLife.begin(), s.sizeOverLife.end(), ordered))
    j.FaultAt("sizeOverLife", "keys must be in increasing time");
  if (!std::is_sorted(s.colorOverLife.begin(), s.colorOverLife.end(), ordered))
    j.FaultAt("colorOverLife", "keys must be in increasing time");
}

// Shared by the three kinds of effect; each passes its own default from the header (4 for
// particles, 5 for texts, 6 for icons).
int SortingLayer(const engine::JsonValue& j, int fallback) { return j.IntOr("sortingLayer", -100, 100, fallback); }

// Reads one entry of "particles". The required fields are all read before the test below, so
// stopping at the first missing one does not hide the others.
std::optional<FxTemplates::ParticleEffect> ReadParticle(const engine::JsonValue& j) {
  j.OnlyKnown({"name", "id", "sortingLayer", "systems"});
  FxTemplates::ParticleEffect effect;
  const std::optional<std::string> name = j.Text("name");
  const std::optional<std::int32_t> id = j.Int("id", 0, 1 << 30);
  effect.sortingLayer = SortingLayer(j, effect.sortingLayer);
  const std::optional<engine::JsonValue> systems = j.Array("systems");
  if (!name || !id || !systems) return std::nullopt;
  effect.name = *name;
  effect.id = *id;
  if (systems->size() == 0) systems->Fault("an effect needs at least one particle system");
  // A system that fails to read is not added. The order of the file is kept, and it matters: Build
  // makes the children in this order, and FxParticle takes the first system it finds as the main
  // one, the one SetColor tints.
  for (const engine::JsonValue& system : systems->Elements())
    if (auto s = FxTemplates::SystemFromJson(system)) effect.systems.push_back(std::move(*s));
  return effect;
}

// Reads one entry of "texts". Name, id, text and colour are required; the rest falls back to the
// member defaults in the header.
std::optional<FxTemplates::TextEffect> ReadText(const engine::JsonValue& j) {
  j.OnlyKnown({"name", "id", "sortingLayer", "text", "size", "bold", "color", "outline", "duration", "rise",
               "startScale", "useRealTime"});
  FxTemplates::TextEffect effect;
  const std::optional<std::string> name = j.Text("name");
  const std::optional<std::int32_t> id = j.Int("id", 0, 1 << 30);
  const std::optional<std::string> text = j.Text("text");
  const std::optional<engine::Color> color = j.Colour("color");
  if (!name || !id || !text || !color) return std::nullopt;
  effect.name = *name;
  effect.id = *id;
  effect.text = *text;
  effect.color = *color;
  // `effect` still holds its defaults here, so passing the member itself as the fallback keeps the
  // header the only place where they are written.
  effect.outline = j.ColourOr("outline", effect.outline);
  effect.sortingLayer = SortingLayer(j, effect.sortingLayer);
  effect.size = j.FloatOr("size", 0.05f, 5.0f, effect.size);
  effect.bold = j.BoolOr("bold", effect.bold);
  effect.duration = j.FloatOr("duration", 0.05f, kMaxSeconds, effect.duration);
  effect.rise = j.FloatOr("rise", -5.0f, 5.0f, effect.rise);
  effect.startScale = j.FloatOr("startScale", 0.0f, 5.0f, effect.startScale);
  effect.useRealTime = j.BoolOr("useRealTime", effect.useRealTime);
  return effect;
}

// Reads one entry of "items". There is no id, as flying icons are never pooled.
std::optional<FxTemplates::ItemEffect> ReadItem(const engine::JsonValue& j) {
  j.OnlyKnown(
      {"name", "item", "sortingLayer", "size", "useScaleIcon", "showValue", "audioStart", "audioClip", "arrival"});
  FxTemplates::ItemEffect effect;
  const std::optional<std::string> name = j.Text("name");
  const std::optional<ItemID> item = j.Named<ItemID>("item", "an item", ItemIDFromName);
  if (!name || !item) return std::nullopt;
  effect.name = *name;
  effect.item = *item;
  effect.sortingLayer = SortingLayer(j, effect.sortingLayer);
  effect.size = j.FloatOr("size", 0.05f, 5.0f, effect.size);
  effect.useScaleIcon = j.BoolOr("useScaleIcon", effect.useScaleIcon);
  effect.showValue = j.BoolOr("showValue", effect.showValue);
  effect.audioStart = j.TextOr("audioStart", effect.audioStart, true);
  effect.audioClip = j.TextOr("audioClip", effect.audioClip, true);
  // `arrival` stays empty both when the field is absent and when its settings have a fault; Build
  // then makes no burst object.
  if (const std::optional<engine::JsonValue> arrival = j.OptionalField("arrival"))
    effect.arrival = FxTemplates::SystemFromJson(*arrival);
  return effect;
}

// Linear search in which the first match wins. The pointer refers into `list`, so it lasts only
// until that vector is changed or destroyed.
template <class Effect>
const Effect* FindIn(const std::vector<Effect>& list, std::string_view name) {
  for (const Effect& effect : list)
    if (effect.name == name) return &effect;
  return nullptr;
}

// Every name the manager asks for must be there, and names and pool keys must be unique
// within a kind (two effects sharing an id would hand out each other's pooled copies).
// `complete` false: effects were left out for faults of their own, so a needed name may be one of
// theirs and is not looked for.
template <class Effect, std::size_t N>
void CheckNames(const std::vector<Effect>& list, const std::string_view (&needed)[N], const char* field,
                const engine::JsonValue& json, bool complete) {
  // The later of two equal names gets the fault: with blood, ground, blood it is reported at index
  // 2. Both entries stay in the list, and FindIn returns the earlier one.
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!names.insert(list[i].name).second)
      json.reader().Fault(engine::JsonValue::Join(engine::JsonValue::At(field, i), "name"),
                          "\"" + list[i].name + "\" is used by an earlier effect");
  for (std::string_view name : needed)
    if (complete && !names.contains(std::string(name)))
      json.FaultAt(field, "no effect named \"" + std::string(name) + "\"");
}

// Run separately for particles and texts, so a particle effect and a text may share an id.
template <class Effect>
void CheckIds(const std::vector<Effect>& list, const char* field, const engine::JsonValue& json) {
  std::set<int> ids;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!ids.insert(list[i].id).second)
      json.reader().Fault(engine::JsonValue::Join(engine::JsonValue::At(field, i), "id"),
                          std::to_string(list[i].id) + " is the id of an earlier effect; the pool would mix them");
}

// Used for the systems of a particle effect and for an icon's arrival burst, so both are set up
// alike.
engine::ParticleSystem* AddSystem(GameObject& holder, const Settings& settings, int sortingLayer) {
  auto* system = holder.AddComponent<engine::ParticleSystem>();
  system->SetSettings(settings);
  system->SetSortingLayer(sortingLayer);
  return system;
}

}  // namespace

// Reads on after a fault so that the remaining fields are checked too, and decides at the end, by
// the fault count, whether the settings can be used.
std::optional<Settings> FxTemplates::SystemFromJson(const engine::JsonValue& j) {
  if (!j.ExpectObject()) return std::nullopt;
  j.OnlyKnown({"shape", "duration", "bursts", "lifetime", "speed", "spread", "gravity", "drag", "size", "streakLength",
               "sizeOverLife", "colorOverLife", "startColor", "maxParticles", "useRealTime"});
  const std::size_t before = j.faultCount();
  Settings s;
  s.bursts.clear();
  if (auto shape = j.Named<Shape>("shape", "a particle shape (disc, square, streak)",
                                  [](std::string_view n) { return kShapeNames.FromName(n); }))
    s.shape = *shape;
  s.bursts = j.ObjectList<engine::ParticleSystem::Burst>(
      "bursts", [](const engine::JsonValue& b) -> std::optional<engine::ParticleSystem::Burst> {
        const std::optional<float> time = b.Float("time", 0.0f, kMaxSeconds);
        const std::optional<std::int32_t> count = b.Int("count", 1, kMaxBudget);
        if (!time || !count) return std::nullopt;
        return engine::ParticleSystem::Burst{*time, *count};
      });
  Range(j, "lifetime", 0.01f, kMaxSeconds, s.lifetimeMin, s.lifetimeMax);
  Range(j, "speed", 0.0f, kMaxSpeed, s.speedMin, s.speedMax);
  Range(j, "size", 0.001f, 5.0f, s.sizeMin, s.sizeMax);
  if (auto colour = j.Colour("startColor")) s.startColor = *colour;
  if (auto budget = j.Int("maxParticles", 1, kMaxBudget)) s.maxParticles = *budget;
  // The timeline lasts to the last burst unless it says otherwise.
  s.duration = 0.0f;
  // With bursts at 0 and 0.3 the default is 0.3, and with no bursts it is 0. An explicit
  // "duration" of 0.2 would replace the 0.3 and make the second burst a fault below.
  for (const auto& burst : s.bursts) s.duration = std::max(s.duration, burst.time);
  s.duration = j.FloatOr("duration", 0.0f, kMaxSeconds, s.duration);
  s.spread = j.FloatOr("spread", 0.0f, 360.0f, s.spread);
  s.gravity = j.FloatOr("gravity", -100.0f, 100.0f, s.gravity);
  s.drag = j.FloatOr("drag", 0.0f, 20.0f, s.drag);
  s.streakLength = j.FloatOr("streakLength", 0.0f, 1.0f, s.streakLength);
  s.useRealTime = j.BoolOr("useRealTime", s.useRealTime);
  ReadKeys(j, s);
  int emitted = 0;
  // The sum ignores how long particles live: bursts of 20 and 30 need a budget of 50 even if the
  // first 20 are gone before the second burst fires.
  for (const auto& burst : s.bursts) {
    emitted += burst.count;
    if (burst.time > s.duration) j.FaultAt("bursts", "a burst after the timeline's end would never fire");
  }
  if (emitted > s.maxParticles)
    j.FaultAt("maxParticles", std::to_string(s.maxParticles) + " is below the " + std::to_string(emitted) +
                                  " particles its bursts emit; the rest would be cut");
  // A field that failed above left its default in `s`, so settings with a new fault must not be
  // returned: they would look valid but differ from the file.
  if (j.faultCount() != before) return std::nullopt;
  return s;
}

const FxTemplates::ParticleEffect* FxTemplates::FindParticle(std::string_view name) const {
  return FindIn(particles, name);
}
const FxTemplates::TextEffect* FxTemplates::FindText(std::string_view name) const { return FindIn(texts, name); }
const FxTemplates::ItemEffect* FxTemplates::FindItem(std::string_view name) const { return FindIn(items, name); }

// A value that is not an object gives an empty set, and the name and id checks are skipped.
FxTemplates FxTemplates::FromJson(const engine::JsonValue& json) {
  FxTemplates set;
  if (!json.ExpectObject()) return set;
  const std::size_t before = json.faultCount();
  json.OnlyKnown({"particles", "texts", "items"});
  set.particles = json.ObjectList<ParticleEffect>("particles", ReadParticle);
  set.texts = json.ObjectList<TextEffect>("texts", ReadText);
  set.items = json.ObjectList<ItemEffect>("items", ReadItem);
  // Taken before the checks below, because they record faults of their own; a duplicate particle
  // name would otherwise turn off the search for needed text and icon names.
  const bool complete = json.faultCount() == before;
  CheckNames(set.particles, kParticleNames, "particles", json, complete);
  CheckNames(set.texts, kTextNames, "texts", json, complete);
  CheckNames(set.items, kItemNames, "items", json, complete);
  CheckIds(set.particles, "particles", json);
  CheckIds(set.texts, "texts", json);
  return set;
}

// The template's id becomes the pool key of the copy.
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
  // Filled by position, so the order must match the members of the clip type: duration, rise,
  // start scale, real time.
  fx->anim = {effect.duration, effect.rise, effect.startScale, effect.useRealTime};
  // Comes after `txt` is set, so the look goes straight to this label. It also marks the colours
  // as known; otherwise the first Show would take them from the label and use the default ink as
  // outline.
  fx->SetLook(effect.color, effect.outline);
  return fx;
}

// Builds the icon as a root that flies, with the picture, the optional value label and the
// optional burst as children. `txtValue` and `particleDone` are assigned only when the template
// asks for them.
Fx_ClampItem* FxTemplates::Build(const ItemEffect& effect, engine::Transform& parent) {
  GameObject* root = GameObject::Create("fx " + effect.name, &parent);
  auto* fx = root->AddComponent<Fx_ClampItem>();
  fx->useScaleIcon = effect.useScaleIcon;
  fx->audioStart = effect.audioStart;
  fx->audioClip = effect.audioClip;

  GameObject* picture = GameObject::Create("icon", &root->transform());
  auto* icon = picture->AddComponent<engine::ShapeRenderer>();
  icon->SetSortingLayer(effect.sortingLayer);
  // Needs the config manager to exist already, since its instance is used unchecked. Without a
  // recipe the mesh is left unfilled, but the icon is still returned, so the flight can go ahead.
  if (const IconRecipe* recipe = ConfigDataManager::Instance()->SpriteManager().GetSprite(effect.item)) {
    // The picture is centred on the root: a size of 0.6 spans -0.3 to 0.3 both ways.
    const float half = 0.5f * effect.size;
    recipe->Tessellate(icon->mesh(), {{-half, -half}, {half, half}});
  } else {
    spdlog::debug("fx {}: no icon recipe for {}; the icon flies unseen", effect.name, ItemIDName(effect.item));
  }
  fx->icon = icon;

  if (effect.showValue) {
    GameObject* value = GameObject::Create("value", &root->transform());
    // Scales with the icon: at size 0.6 the label sits at (0.36, -0.18) with text 0.3 high. The
    // pivot at its left edge makes longer numbers grow away from the picture.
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

// When the file cannot be loaded the result is an empty set, and FromJson does not run, so
// `faults` is not filled with a line for each needed name.
FxTemplates FxTemplates::Read(const std::filesystem::path& contentDir, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> json = reader.Load(contentDir / kFile);
  return json ? FromJson(*json) : FxTemplates{};
}

}  // namespace game
