#include "engine/skeleton/skeleton_json.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/platform/content_directory.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader only: the first fault ends the read, and Read turns it into the error text.
struct Fault {
  std::string field;
  std::string what;
};

std::string Field(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string At(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

[[noreturn]] void Fail(const std::string& field, std::string what) { throw Fault{field, std::move(what)}; }

// A misspelt field would otherwise be ignored without a word.
void OnlyKnown(const Json& object, const std::string& path, std::initializer_list<std::string_view> known) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      Fail(Field(path, it.key()), "unknown field (expected one of the documented names)");
}

const Json& ObjectAt(const Json& value, const std::string& path) {
  if (!value.is_object()) Fail(path, "must be an object");
  return value;
}

// `object[key]` when present; nullptr when absent.
const Json* Optional(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json& Required(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Optional(object, key);
  if (v == nullptr) Fail(Field(path, key), "is missing");
  return *v;
}

const Json& ArrayAt(const Json& value, const std::string& path) {
  if (!value.is_array()) Fail(path, "must be an array");
  return value;
}

float NumberValue(const Json& value, const std::string& path) {
  if (!value.is_number()) Fail(path, "must be a number");
  const float v = value.get<float>();
  if (!std::isfinite(v)) Fail(path, "must be a finite number");
  return v;
}

float Number(const Json& object, std::string_view key, const std::string& path, float fallback) {
  const Json* v = Optional(object, key);
  return v == nullptr ? fallback : NumberValue(*v, Field(path, key));
}

float Positive(const Json& object, std::string_view key, const std::string& path) {
  const float v = NumberValue(Required(object, key, path), Field(path, key));
  if (!(v > 0.0f)) Fail(Field(path, key), "must be above 0");
  return v;
}

int Integer(const Json& object, std::string_view key, const std::string& path, int fallback) {
  const Json* v = Optional(object, key);
  if (v == nullptr) return fallback;
  if (!v->is_number_integer()) Fail(Field(path, key), "must be a whole number");
  const auto i = v->get<long long>();
  if (i < INT32_MIN || i > INT32_MAX) Fail(Field(path, key), "is out of the 32-bit range");
  return static_cast<int>(i);
}

std::string TextValue(const Json& value, const std::string& path, bool allowEmpty) {
  if (!value.is_string()) Fail(path, "must be a string");
  std::string s = value.get<std::string>();
  if (!allowEmpty && s.empty()) Fail(path, "must not be empty");
  return s;
}

std::string Text(const Json& object, std::string_view key, const std::string& path, std::string fallback) {
  const Json* v = Optional(object, key);
  return v == nullptr ? fallback : TextValue(*v, Field(path, key), true);
}

Color Colour(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Optional(object, key);
  if (v == nullptr) return Color::White();
  const std::string text = TextValue(*v, Field(path, key), false);
  Color c;
  if (!Color::Parse(text, c)) Fail(Field(path, key), "\"" + text + "\" is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
  return c;
}

std::vector<Vector2> Points(const Json& object, const std::string& path, std::size_t minimum) {
  const std::string field = Field(path, "points");
  const Json& list = ArrayAt(Required(object, "points", path), field);
  if (list.size() < minimum) Fail(field, "needs at least " + std::to_string(minimum) + " points");
  std::vector<Vector2> points;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& p = list[i];
    if (!p.is_array() || p.size() != 2) Fail(At(field, i), "must be a point [x, y]");
    points.push_back({NumberValue(p[0], At(field, i) + "[0]"), NumberValue(p[1], At(field, i) + "[1]")});
  }
  return points;
}

Curve ReadCurve(const Json& key, const std::string& path) {
  const Json* v = Optional(key, "curve");
  if (v == nullptr) return Curve::Linear();
  const std::string field = Field(path, "curve");
  if (v->is_string()) {
    const std::string name = v->get<std::string>();
    if (name == "linear") return Curve::Linear();
    if (name == "stepped") return Curve::Stepped();
    Fail(field, "\"" + name + "\" is not a curve (\"linear\", \"stepped\" or [x1, y1, x2, y2])");
  }
  if (!v->is_array() || v->size() != 4) Fail(field, "must be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
  float c[4];
  for (std::size_t i = 0; i < 4; ++i) c[i] = NumberValue((*v)[i], At(field, i));
  if (c[0] < 0.0f || c[0] > 1.0f || c[2] < 0.0f || c[2] > 1.0f)
    Fail(field, "the control points' x must lie between 0 and 1");
  return Curve::Bezier(c[0], c[1], c[2], c[3]);
}

// Names are looked up as they are read: a reference to something undeclared is a fault at
// the place it is written, which is where the author will look.
class Reader {
 public:
  explicit Reader(SkeletonData& data) : data_(data) {}

  void Document(const Json& doc) {
    ObjectAt(doc, "document");
    OnlyKnown(doc, "", {"name", "bones", "slots", "skins", "events", "animations"});
    data_.name = Text(doc, "name", "", "");
    Bones(ArrayAt(Required(doc, "bones", ""), "bones"));
    const Json* slots = Optional(doc, "slots");
    if (slots != nullptr) Slots(ArrayAt(*slots, "slots"));
    Skins(Optional(doc, "skins"));
    const Json* events = Optional(doc, "events");
    if (events != nullptr) Events(ArrayAt(*events, "events"));
    const Json* animations = Optional(doc, "animations");
    if (animations != nullptr) Animations(ArrayAt(*animations, "animations"));
    CheckSetupAttachments();
  }

 private:
  void Bones(const Json& list) {
    if (list.empty()) Fail("bones", "needs at least the root bone");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("bones", i);
      const Json& b = ObjectAt(list[i], path);
      OnlyKnown(b, path, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
      BoneData bone;
      bone.index = static_cast<int>(i);
      bone.name = TextValue(Required(b, "name", path), Field(path, "name"), false);
      if (data_.FindBone(bone.name) >= 0) Fail(Field(path, "name"), "\"" + bone.name + "\" is listed twice");
      const Json* parent = Optional(b, "parent");
      if (i == 0 && parent != nullptr) Fail(Field(path, "parent"), "the first bone is the root and has no parent");
      if (i > 0) {
        if (parent == nullptr) Fail(Field(path, "parent"), "is missing (only the first bone is a root)");
        const std::string name = TextValue(*parent, Field(path, "parent"), false);
        bone.parent = data_.FindBone(name);
        if (bone.parent < 0) Fail(Field(path, "parent"), "\"" + name + "\" is not a bone listed before it");
      }
      bone.setup.x = Number(b, "x", path, 0.0f);
      bone.setup.y = Number(b, "y", path, 0.0f);
      bone.setup.rotation = Number(b, "rotation", path, 0.0f);
      bone.setup.scaleX = Number(b, "scaleX", path, 1.0f);
      bone.setup.scaleY = Number(b, "scaleY", path, 1.0f);
      bone.length = Number(b, "length", path, 0.0f);
      if (bone.length < 0.0f) Fail(Field(path, "length"), "must not be negative");
      data_.bones.push_back(std::move(bone));
    }
  }

  void Slots(const Json& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("slots", i);
      const Json& s = ObjectAt(list[i], path);
      OnlyKnown(s, path, {"name", "bone", "color", "attachment"});
      SlotData slot;
      slot.index = static_cast<int>(i);
      slot.name = TextValue(Required(s, "name", path), Field(path, "name"), false);
      if (data_.FindSlot(slot.name) >= 0) Fail(Field(path, "name"), "\"" + slot.name + "\" is listed twice");
      slot.bone = BoneNamed(TextValue(Required(s, "bone", path), Field(path, "bone"), false), Field(path, "bone"));
      slot.color = Colour(s, "color", path);
      slot.attachment = Text(s, "attachment", path, "");
      data_.slots.push_back(std::move(slot));
    }
  }

  void Skins(const Json* list) {
    // The default skin always exists and comes first: every lookup falls back to it.
    data_.skins.emplace_back("default", data_.slots.size());
    if (list == nullptr) return;
    ArrayAt(*list, "skins");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = At("skins", i);
      const Json& s = ObjectAt((*list)[i], path);
      OnlyKnown(s, path, {"name", "attachments"});
      const std::string name = TextValue(Required(s, "name", path), Field(path, "name"), false);
      Skin* skin = &data_.skins.front();
      if (name != "default") {
        if (data_.FindSkin(name) != nullptr) Fail(Field(path, "name"), "\"" + name + "\" is listed twice");
        skin = &data_.skins.emplace_back(name, data_.slots.size());
      } else if (defaultSeen_) {
        Fail(Field(path, "name"), "\"default\" is listed twice");
      } else {
        defaultSeen_ = true;
      }
      const Json* attachments = Optional(s, "attachments");
      if (attachments == nullptr) continue;
      const std::string apath = Field(path, "attachments");
      ObjectAt(*attachments, apath);
      for (auto slotIt = attachments->begin(); slotIt != attachments->end(); ++slotIt) {
        const std::string spath = Field(apath, slotIt.key());
        const int slot = SlotNamed(slotIt.key(), spath);
        ObjectAt(slotIt.value(), spath);
        for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it)
          skin->Add(slot, ReadAttachment(it.key(), it.value(), Field(spath, it.key()), slot));
      }
    }
  }

  Attachment ReadAttachment(const std::string& name, const Json& a, const std::string& path, int slot) {
    ObjectAt(a, path);
    Attachment out;
    out.name = name;
    const std::string type = TextValue(Required(a, "type", path), Field(path, "type"), false);
    if (type == "polygon" || type == "boundingbox") {
      OnlyKnown(a, path, {"type", "points", "color"});
      out.type = type == "polygon" ? Attachment::Type::Polygon : Attachment::Type::BoundingBox;
      out.points = Points(a, path, 3);
    } else if (type == "circle") {
      OnlyKnown(a, path, {"type", "x", "y", "radius", "color"});
      out.type = Attachment::Type::Circle;
      out.centre = {Number(a, "x", path, 0.0f), Number(a, "y", path, 0.0f)};
      out.radius = Positive(a, "radius", path);
    } else if (type == "capsule") {
      OnlyKnown(a, path, {"type", "radius", "endRadius", "length", "color"});
      out.type = Attachment::Type::Capsule;
      out.radius = Positive(a, "radius", path);
      out.endRadius = Optional(a, "endRadius") != nullptr ? Positive(a, "endRadius", path) : out.radius;
      const float boneLength = data_.bones[static_cast<std::size_t>(data_.slots[static_cast<std::size_t>(slot)].bone)].length;
      out.length = Number(a, "length", path, boneLength);
      if (out.length < 0.0f) Fail(Field(path, "length"), "must not be negative");
    } else if (type == "arc") {
      OnlyKnown(a, path, {"type", "x", "y", "radius", "width", "start", "end", "color"});
      out.type = Attachment::Type::Arc;
      out.centre = {Number(a, "x", path, 0.0f), Number(a, "y", path, 0.0f)};
      out.radius = Positive(a, "radius", path);
      out.width = Positive(a, "width", path);
      if (out.width > out.radius) Fail(Field(path, "width"), "must not exceed the radius");
      out.startAngle = NumberValue(Required(a, "start", path), Field(path, "start"));
      out.endAngle = NumberValue(Required(a, "end", path), Field(path, "end"));
    } else if (type == "line") {
      OnlyKnown(a, path, {"type", "points", "width", "color"});
      out.type = Attachment::Type::Line;
      out.points = Points(a, path, 2);
      out.width = Positive(a, "width", path);
    } else {
      Fail(Field(path, "type"),
           "\"" + type + "\" is not an attachment type (polygon, circle, capsule, arc, line, boundingbox)");
    }
    out.color = Colour(a, "color", path);
    out.BuildMesh();
    return out;
  }

  void Events(const Json& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("events", i);
      const Json& e = ObjectAt(list[i], path);
      OnlyKnown(e, path, {"name", "int", "float", "string"});
      EventData ev;
      ev.name = TextValue(Required(e, "name", path), Field(path, "name"), false);
      if (data_.FindEvent(ev.name) != nullptr) Fail(Field(path, "name"), "\"" + ev.name + "\" is listed twice");
      ev.intValue = Integer(e, "int", path, 0);
      ev.floatValue = Number(e, "float", path, 0.0f);
      ev.stringValue = Text(e, "string", path, "");
      data_.events.push_back(std::move(ev));
    }
  }

  void Animations(const Json& list) {
    // Reserved: event keys point at EventData and animations are found by address later.
    data_.animations.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = At("animations", i);
      const Json& a = ObjectAt(list[i], path);
      OnlyKnown(a, path, {"name", "duration", "bones", "slots", "events"});
      Animation anim;
      anim.name = TextValue(Required(a, "name", path), Field(path, "name"), false);
      if (data_.FindAnimation(anim.name) != nullptr) Fail(Field(path, "name"), "\"" + anim.name + "\" is listed twice");
      float lastKey = 0.0f;
      if (const Json* bones = Optional(a, "bones")) BoneTimelines(*bones, Field(path, "bones"), anim, lastKey);
      if (const Json* slots = Optional(a, "slots")) SlotTimelines(*slots, Field(path, "slots"), anim, lastKey);
      if (const Json* events = Optional(a, "events")) EventKeys(*events, Field(path, "events"), anim, lastKey);
      anim.duration = lastKey;
      if (Optional(a, "duration") != nullptr) {
        anim.duration = NumberValue(a["duration"], Field(path, "duration"));
        if (anim.duration < lastKey)
          Fail(Field(path, "duration"), "is shorter than its last key (" + std::to_string(lastKey) + " s)");
      }
      data_.animations.push_back(std::move(anim));
    }
  }

  // Key times: present, not negative, never going back.
  static float KeyTime(const Json& key, const std::string& path, float previous, bool hasPrevious) {
    const float t = Number(key, "time", path, 0.0f);
    if (t < 0.0f) Fail(Field(path, "time"), "must not be negative");
    if (hasPrevious && t < previous) Fail(Field(path, "time"), "must not be earlier than the key before it");
    return t;
  }

  void BoneTimelines(const Json& bones, const std::string& path, Animation& anim, float& lastKey) {
    ObjectAt(bones, path);
    for (auto it = bones.begin(); it != bones.end(); ++it) {
      const std::string bpath = Field(path, it.key());
      const int bone = BoneNamed(it.key(), bpath);
      ObjectAt(it.value(), bpath);
      OnlyKnown(it.value(), bpath, {"rotate", "translate", "scale"});
      const BonePose& setup = data_.bones[static_cast<std::size_t>(bone)].setup;
      for (const auto& [name, property] : {std::pair{"rotate", BoneTimeline::Property::Rotate},
                                           std::pair{"translate", BoneTimeline::Property::Translate},
                                           std::pair{"scale", BoneTimeline::Property::Scale}}) {
        const Json* keys = Optional(it.value(), name);
        if (keys == nullptr) continue;
        const std::string kpath = Field(bpath, name);
        ArrayAt(*keys, kpath);
        if (keys->empty()) Fail(kpath, "needs at least one key");
        BoneTimeline timeline(bone, property);
        for (std::size_t k = 0; k < keys->size(); ++k) {
          const std::string keyPath = At(kpath, k);
          const Json& key = ObjectAt((*keys)[k], keyPath);
          BoneTimeline::Key out;
          out.time = KeyTime(key, keyPath, timeline.keys.empty() ? 0.0f : timeline.keys.back().time, k > 0);
          out.curve = ReadCurve(key, keyPath);
          // The file holds offsets from the setup pose (factors for scale); the runtime wants
          // the pose itself.
          if (property == BoneTimeline::Property::Rotate) {
            OnlyKnown(key, keyPath, {"time", "angle", "curve"});
            out.x = setup.rotation + Number(key, "angle", keyPath, 0.0f);
          } else if (property == BoneTimeline::Property::Translate) {
            OnlyKnown(key, keyPath, {"time", "x", "y", "curve"});
            out.x = setup.x + Number(key, "x", keyPath, 0.0f);
            out.y = setup.y + Number(key, "y", keyPath, 0.0f);
          } else {
            OnlyKnown(key, keyPath, {"time", "x", "y", "curve"});
            out.x = setup.scaleX * Number(key, "x", keyPath, 1.0f);
            out.y = setup.scaleY * Number(key, "y", keyPath, 1.0f);
          }
          lastKey = std::max(lastKey, out.time);
          timeline.keys.push_back(out);
        }
        anim.boneTimelines.push_back(std::move(timeline));
      }
    }
  }

  void SlotTimelines(const Json& slots, const std::string& path, Animation& anim, float& lastKey) {
    ObjectAt(slots, path);
    for (auto it = slots.begin(); it != slots.end(); ++it) {
      const std::string spath = Field(path, it.key());
      const int slot = SlotNamed(it.key(), spath);
      ArrayAt(it.value(), spath);
      if (it.value().empty()) Fail(spath, "needs at least one key");
      AttachmentTimeline timeline(slot);
      for (std::size_t k = 0; k < it.value().size(); ++k) {
        const std::string keyPath = At(spath, k);
        const Json& key = ObjectAt(it.value()[k], keyPath);
        OnlyKnown(key, keyPath, {"time", "attachment"});
        AttachmentTimeline::Key out;
        out.time = KeyTime(key, keyPath, timeline.keys.empty() ? 0.0f : timeline.keys.back().time, k > 0);
        const Json& name = Required(key, "attachment", keyPath);
        if (!name.is_null()) {
          out.name = TextValue(name, Field(keyPath, "attachment"), true);
          if (!out.name.empty() && !AnySkinHas(slot, out.name))
            Fail(Field(keyPath, "attachment"), "\"" + out.name + "\" is in no skin for slot \"" + it.key() + "\"");
        }
        lastKey = std::max(lastKey, out.time);
        timeline.keys.push_back(std::move(out));
      }
      anim.attachmentTimelines.push_back(std::move(timeline));
    }
  }

  void EventKeys(const Json& list, const std::string& path, Animation& anim, float& lastKey) {
    ArrayAt(list, path);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string keyPath = At(path, k);
      const Json& key = ObjectAt(list[k], keyPath);
      OnlyKnown(key, keyPath, {"time", "name", "int", "float", "string"});
      Event ev;
      ev.time = KeyTime(key, keyPath, anim.events.empty() ? 0.0f : anim.events.back().time, k > 0);
      const std::string name = TextValue(Required(key, "name", keyPath), Field(keyPath, "name"), false);
      ev.data = data_.FindEvent(name);
      if (ev.data == nullptr) Fail(Field(keyPath, "name"), "\"" + name + "\" is not a declared event");
      ev.intValue = Integer(key, "int", keyPath, ev.data->intValue);
      ev.floatValue = Number(key, "float", keyPath, ev.data->floatValue);
      ev.stringValue = Text(key, "string", keyPath, ev.data->stringValue);
      lastKey = std::max(lastKey, ev.time);
      anim.events.push_back(std::move(ev));
    }
  }

  int BoneNamed(const std::string& name, const std::string& path) const {
    const int i = data_.FindBone(name);
    if (i < 0) Fail(path, "\"" + name + "\" is not a bone");
    return i;
  }

  int SlotNamed(const std::string& name, const std::string& path) const {
    const int i = data_.FindSlot(name);
    if (i < 0) Fail(path, "\"" + name + "\" is not a slot");
    return i;
  }

  bool AnySkinHas(int slot, const std::string& name) const {
    return std::any_of(data_.skins.begin(), data_.skins.end(), [&](const Skin& s) { return s.Find(slot, name) != nullptr; });
  }

  void CheckSetupAttachments() const {
    for (const SlotData& s : data_.slots)
      if (!s.attachment.empty() && !AnySkinHas(s.index, s.attachment))
        Fail(Field(At("slots", static_cast<std::size_t>(s.index)), "attachment"),
             "\"" + s.attachment + "\" is in no skin for this slot");
  }

  SkeletonData& data_;
  bool defaultSeen_ = false;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::Read(const Json& document, const std::string& file, std::string& error) {
  auto data = std::make_shared<SkeletonData>();
  try {
    Reader(*data).Document(document);
  } catch (const Fault& f) {
    error = file + ": " + f.field + ": " + f.what;
    return nullptr;
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonJson::Load(const std::string& path, std::string& error) {
  const std::optional<Json> document = ContentDirectory::ReadJson(path, error);
  if (!document) return nullptr;
  return Read(*document, ContentDirectory::Resolve(path).string(), error);
}

}  // namespace engine
