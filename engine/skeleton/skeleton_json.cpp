/*
 * Turns a parsed skeleton document into a SkeletonData in one pass, in dependency order: bones,
 * slots, skins, events, then animations, so that a name is resolved against a list already filled.
 * Small helpers wrap the JSON accessors and throw Stop when a value is missing or unusable; the
 * exception unwinds to SkeletonJson::Read, which answers with nullptr. Setup attachments are
 * checked last, because slots are read before the skins that hold their attachments. Load resolves
 * a path and joins the faults into one string, the file overload parses, and both end in the
 * overload that takes a document.
 */
#include "engine/skeleton/skeleton_json.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace engine {

namespace {

// Thrown inside the reader only, once the fault has been recorded: the first fault ends the read,
// as later fields name what earlier ones declare.
struct Stop {};

// Skeleton space is world units; nothing a figure holds reaches this far.
constexpr float kSpan = 10000.0f;
// Angles in degrees: a few turns either way.
constexpr float kTurns = 3600.0f;
// The limit holds for each number in the file, not for the product a scale key makes with the
// setup pose: a setup scale of 20 with a key factor of 100 gives 2000. Negative scales are
// accepted.
constexpr float kScale = 1000.0f;
constexpr float kLongest = 3600.0f;  // seconds an animation may run

// Unwraps what a JSON accessor returned. An empty optional is taken to mean that the accessor has
// already recorded the fault, so this adds no message and just ends the read.
template <class T>
T Need(std::optional<T> value) {
  if (!value) throw Stop{};
  return std::move(*value);
}

[[noreturn]] void Fail(const JsonValue& at, const std::string& what) {
  at.Fault(what);
  throw Stop{};
}

// Takes the object and a key rather than a value, so it can also report a field that is absent, as
// Bones does for a missing parent.
[[noreturn]] void FailAt(const JsonValue& object, std::string_view key, const std::string& what) {
  object.FaultAt(key, what);
  throw Stop{};
}

// A misspelt field would otherwise be ignored without a word.
void OnlyKnown(const JsonValue& object, std::initializer_list<std::string_view> known) {
  // A rise in the count is how an unknown field is noticed here; comparing with the count before
  // keeps earlier faults from stopping the read at this point.
  const std::size_t before = object.faultCount();
  object.OnlyKnown(known);
  if (object.faultCount() != before) throw Stop{};
}

JsonValue ObjectAt(const JsonValue& value) {
  if (!value.ExpectObject()) throw Stop{};
  return value;
}

JsonValue ArrayAt(const JsonValue& value) {
  if (!value.ExpectArray()) throw Stop{};
  return value;
}

// The fallback stands in for an absent field only. A field that is present but unusable stops the
// read rather than quietly taking the fallback.
float Number(const JsonValue& object, std::string_view key, float min, float max, float fallback) {
  const std::optional<JsonValue> v = object.OptionalField(key);
  return v ? Need(v->AsFloat(min, max)) : fallback;
}

float Positive(const JsonValue& object, std::string_view key) {
  const float v = Need(object.Float(key, 0.0f, kSpan));
  // The range passed to Float starts at 0, so zero has to be refused separately. Written as a
  // negation, the test would refuse NaN too.
  if (!(v > 0.0f)) FailAt(object, key, "must be above 0");
  return v;
}

int Integer(const JsonValue& object, std::string_view key, int fallback) {
  const std::optional<JsonValue> v = object.OptionalField(key);
  return v ? Need(v->AsInt(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
           : fallback;
}

std::string Text(const JsonValue& object, std::string_view key, std::string fallback) {
  const std::optional<JsonValue> v = object.OptionalField(key);
  return v ? Need(v->AsText(true)) : fallback;
}

// An absent colour is white, which changes nothing when colours are multiplied together.
Color Colour(const JsonValue& object, std::string_view key) {
  const std::optional<JsonValue> v = object.OptionalField(key);
  return v ? Need(v->AsColour()) : Color::White();
}

std::vector<Vector2> Points(const JsonValue& object, std::size_t minimum) {
  const JsonValue list = Need(object.Array("points"));
  if (list.size() < minimum) Fail(list, "needs at least " + std::to_string(minimum) + " points");
  std::vector<Vector2> points;
  for (const JsonValue& p : list.Elements()) points.push_back(Need(p.AsPoint(-kSpan, kSpan)));
  return points;
}

// A key without a curve is linear. A string must be one of the two names, and anything else must
// be an array of exactly four numbers.
Curve ReadCurve(const JsonValue& key) {
  const std::optional<JsonValue> v = key.OptionalField("curve");
  if (!v) return Curve::Linear();
  if (v->IsString()) {
    const std::string name = Need(v->AsText(true));
    if (name == "linear") return Curve::Linear();
    if (name == "stepped") return Curve::Stepped();
    Fail(*v, "\"" + name + "\" is not a curve (\"linear\", \"stepped\" or [x1, y1, x2, y2])");
  }
  // The size is settled before any element is read, as the loop below indexes exactly four entries
  // and fills a fixed array of four.
  if (!v->IsArray() || v->size() != 4) Fail(*v, "must be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
  float c[4];
  const std::vector<JsonValue> numbers = v->Elements();
  for (std::size_t i = 0; i < 4; ++i) c[i] = Need(numbers[i].AsFloat(-100.0f, 100.0f));
  // With both x between 0 and 1 the curve never runs backwards in time, so each moment has one
  // value. The y values are not held to that range, so [0.3, -0.5, 0.7, 1.5] is accepted and can
  // overshoot the keys on either side.
  if (c[0] < 0.0f || c[0] > 1.0f || c[2] < 0.0f || c[2] > 1.0f)
    Fail(*v, "the control points' x must lie between 0 and 1");
  return Curve::Bezier(c[0], c[1], c[2], c[3]);
}

// Names are looked up as they are read: a reference to something undeclared is a fault at
// the place it is written, which is where the author will look.
class Reader {
 public:
  explicit Reader(SkeletonData& data) : data_(data) {}

  // Fields are fetched by name, so the file may write them in any order, but the calls here must
  // keep theirs: Skins sizes each skin by the finished slot list, and event keys keep pointers
  // into the events vector, which must not grow afterwards. Only "bones" is required.
  void Document(const JsonValue& doc) {
    ObjectAt(doc);
    OnlyKnown(doc, {"name", "bones", "slots", "skins", "events", "animations"});
    data_.name = Text(doc, "name", "");
    Bones(ArrayAt(Need(doc.Field("bones"))));
    if (const std::optional<JsonValue> slots = doc.OptionalField("slots")) Slots(ArrayAt(*slots));
    // Passed on even when absent, unlike the optional fields around it, because the default skin
    // is created either way.
    Skins(doc.OptionalField("skins"));
    if (const std::optional<JsonValue> events = doc.OptionalField("events")) Events(ArrayAt(*events));
    if (const std::optional<JsonValue> animations = doc.OptionalField("animations")) Animations(ArrayAt(*animations));
    CheckSetupAttachments(doc);
  }

 private:
  void Bones(const JsonValue& list) {
    if (list.size() == 0) Fail(list, "needs at least the root bone");
    const std::vector<JsonValue> entries = list.Elements();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const JsonValue b = ObjectAt(entries[i]);
      OnlyKnown(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
      BoneData bone;
      bone.index = static_cast<int>(i);
      bone.name = Need(b.Text("name"));
      if (data_.FindBone(bone.name) >= 0) FailAt(b, "name", "\"" + bone.name + "\" is listed twice");
      const std::optional<JsonValue> parent = b.OptionalField("parent");
      if (i == 0 && parent) Fail(*parent, "the first bone is the root and has no parent");
      if (i > 0) {
        if (!parent) FailAt(b, "parent", "missing (only the first bone is a root)");
        const std::string name = Need(parent->AsText());
        // The bone being read is not in the list yet, so only earlier bones can be found. A
        // parent's index is therefore lower than its child's, and no bone can be its own ancestor:
        // root, arm, hand is accepted, while root, hand, arm stops at hand if its parent is arm.
        bone.parent = data_.FindBone(name);
        if (bone.parent < 0) Fail(*parent, "\"" + name + "\" is not a bone listed before it");
      }
      bone.setup.x = Number(b, "x", -kSpan, kSpan, 0.0f);
      bone.setup.y = Number(b, "y", -kSpan, kSpan, 0.0f);
      bone.setup.rotation = Number(b, "rotation", -kTurns, kTurns, 0.0f);
      bone.setup.scaleX = Number(b, "scaleX", -kScale, kScale, 1.0f);
      bone.setup.scaleY = Number(b, "scaleY", -kScale, kScale, 1.0f);
      bone.length = Number(b, "length", 0.0f, kSpan, 0.0f);
      data_.bones.push_back(std::move(bone));
    }
  }

  void Slots(const JsonValue& list) {
    const std::vector<JsonValue> entries = list.Elements();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const JsonValue s = ObjectAt(entries[i]);
      OnlyKnown(s, {"name", "bone", "color", "attachment"});
      SlotData slot;
      // The position in the file becomes both the index and the draw order, and skins and
      // timelines file their entries under this same number.
      slot.index = static_cast<int>(i);
      slot.name = Need(s.Text("name"));
      if (data_.FindSlot(slot.name) >= 0) FailAt(s, "name", "\"" + slot.name + "\" is listed twice");
      const JsonValue bone = Need(s.Field("bone"));
      slot.bone = BoneNamed(Need(bone.AsText()), bone);
      slot.color = Colour(s, "color");
      // Only the name is kept for now, since no skin has been read yet; CheckSetupAttachments
      // looks it up at the end.
      slot.attachment = Text(s, "attachment", "");
      data_.slots.push_back(std::move(slot));
    }
  }

  // A listed "default" fills the skin created here instead of adding another, wherever it stands
  // in the list. As that skin exists from the start, FindSkin cannot tell a first listing from a
  // second, so defaultSeen_ does.
  void Skins(const std::optional<JsonValue>& list) {
    // The default skin always exists and comes first: every lookup falls back to it.
    data_.skins.emplace_back("default", data_.slots.size());
    if (!list) return;
    for (const JsonValue& entry : ArrayAt(*list).Elements()) {
      const JsonValue s = ObjectAt(entry);
      OnlyKnown(s, {"name", "attachments"});
      const std::string name = Need(s.Text("name"));
      // Set afresh for each entry: emplace_back may move the skins to new memory, which would
      // leave a pointer from the previous entry dangling.
      Skin* skin = &data_.skins.front();
      if (name != "default") {
        if (data_.FindSkin(name) != nullptr) FailAt(s, "name", "\"" + name + "\" is listed twice");
        skin = &data_.skins.emplace_back(name, data_.slots.size());
      } else if (defaultSeen_) {
        FailAt(s, "name", "\"default\" is listed twice");
      } else {
        defaultSeen_ = true;
      }
      const std::optional<JsonValue> attachments = s.OptionalField("attachments");
      if (!attachments) continue;
      for (const auto& [slotName, forSlot] : ObjectAt(*attachments).Members()) {
        const int slot = SlotNamed(slotName, forSlot);
        for (const auto& [attachmentName, a] : ObjectAt(forSlot).Members())
          skin->Add(slot, ReadAttachment(attachmentName, a, slot));
      }
    }
  }

  // Each type checks its own list of fields, so a field that belongs to another shape is a fault:
  // "radius" on a polygon stops the read. The slot matters only to a capsule, which may take its
  // length from the slot's bone.
  Attachment ReadAttachment(const std::string& name, const JsonValue& value, int slot) {
    const JsonValue a = ObjectAt(value);
    Attachment out;
    out.name = name;
    const std::string type = Need(a.Text("type"));
    // Both types hold the same data, a closed shape of at least three points, and differ only in
    // the type stored.
    if (type == "polygon" || type == "boundingbox") {
      OnlyKnown(a, {"type", "points", "color"});
      out.type = type == "polygon" ? Attachment::Type::Polygon : Attachment::Type::BoundingBox;
      out.points = Points(a, 3);
    } else if (type == "circle") {
      OnlyKnown(a, {"type", "x", "y", "radius", "color"});
      out.type = Attachment::Type::Circle;
      out.centre = {Number(a, "x", -kSpan, kSpan, 0.0f), Number(a, "y", -kSpan, kSpan, 0.0f)};
      out.radius = Positive(a, "radius");
    } else if (type == "capsule") {
      OnlyKnown(a, {"type", "radius", "endRadius", "length", "color"});
      out.type = Attachment::Type::Capsule;
      out.radius = Positive(a, "radius");
      // Positive has no fallback, hence the test for the field first. A capsule with radius 0.2
      // and no endRadius gets 0.2 at both ends.
      out.endRadius = a.Has("endRadius") ? Positive(a, "endRadius") : out.radius;
      // A capsule without a length spans its bone: on a bone of length 1.5 it gets 1.5, while a
      // written length of 0.5 wins. Both indexes were resolved by name before being stored or
      // passed in, so they are in range.
      const float boneLength =
          data_.bones[static_cast<std::size_t>(data_.slots[static_cast<std::size_t>(slot)].bone)].length;
      out.length = Number(a, "length", 0.0f, kSpan, boneLength);
    } else if (type == "arc") {
      OnlyKnown(a, {"type", "x", "y", "radius", "width", "start", "end", "color"});
      out.type = Attachment::Type::Arc;
      out.centre = {Number(a, "x", -kSpan, kSpan, 0.0f), Number(a, "y", -kSpan, kSpan, 0.0f)};
      out.radius = Positive(a, "radius");
      out.width = Positive(a, "width");
      // Equality passes: radius 1 with width 1 is accepted, radius 1 with width 1.5 is not.
      if (out.width > out.radius) FailAt(a, "width", "must not exceed the radius");
      out.startAngle = Need(a.Float("start", -kTurns, kTurns));
      out.endAngle = Need(a.Float("end", -kTurns, kTurns));
    } else if (type == "line") {
      OnlyKnown(a, {"type", "points", "width", "color"});
      out.type = Attachment::Type::Line;
      out.points = Points(a, 2);
      out.width = Positive(a, "width");
    } else {
      FailAt(a, "type",
             "\"" + type + "\" is not an attachment type (polygon, circle, capsule, arc, line, boundingbox)");
    }
    out.color = Colour(a, "color");
    // Takes no arguments and works from the attachment's own fields, so it has to come after all
    // of them are set.
    out.BuildMesh();
    return out;
  }

  // The values read here are defaults: an event key that leaves one out takes it from the
  // declaration.
  void Events(const JsonValue& list) {
    for (const JsonValue& entry : list.Elements()) {
      const JsonValue e = ObjectAt(entry);
      OnlyKnown(e, {"name", "int", "float", "string"});
      EventData ev;
      ev.name = Need(e.Text("name"));
      if (data_.FindEvent(ev.name) != nullptr) FailAt(e, "name", "\"" + ev.name + "\" is listed twice");
      ev.intValue = Integer(e, "int", 0);
      ev.floatValue = Number(e, "float", -kSpan, kSpan, 0.0f);
      ev.stringValue = Text(e, "string", "");
      data_.events.push_back(std::move(ev));
    }
  }

  void Animations(const JsonValue& list) {
    // Reserved: event keys point at EventData and animations are found by address later.
    data_.animations.reserve(list.size());
    for (const JsonValue& entry : list.Elements()) {
      const JsonValue a = ObjectAt(entry);
      OnlyKnown(a, {"name", "duration", "bones", "slots", "events"});
      Animation anim;
      anim.name = Need(a.Text("name"));
      if (data_.FindAnimation(anim.name) != nullptr) FailAt(a, "name", "\"" + anim.name + "\" is listed twice");
      // Passed by reference through the three readers below, each raising it to its latest key
      // time. Bone keys ending at 0.8 and an event at 1.2 leave it at 1.2.
      float lastKey = 0.0f;
      if (const std::optional<JsonValue> bones = a.OptionalField("bones")) BoneTimelines(*bones, anim, lastKey);
      if (const std::optional<JsonValue> slots = a.OptionalField("slots")) SlotTimelines(*slots, anim, lastKey);
      if (const std::optional<JsonValue> events = a.OptionalField("events")) EventKeys(*events, anim, lastKey);
      // The last key sets the length unless the file gives one. With a last key at 1.2, a written
      // duration of 2 keeps 0.8 s after it and a duration of 1 is a fault. An animation with
      // neither keys nor a duration lasts 0 s.
      anim.duration = lastKey;
      if (a.Has("duration")) {
        anim.duration = Need(a.Float("duration", 0.0f, kLongest));
        if (anim.duration < lastKey)
          FailAt(a, "duration", "is shorter than its last key (" + std::to_string(lastKey) + " s)");
      }
      data_.animations.push_back(std::move(anim));
    }
  }

  // Key times: present, not negative, never going back.
  static float KeyTime(const JsonValue& key, float previous, bool hasPrevious) {
    const std::optional<JsonValue> time = key.OptionalField("time");
    // A key without a time counts as 0, which suits a first key but is refused after a key later
    // than 0. The range lets negative times through so that the next test can report them in its
    // own words.
    const float t = time ? Need(time->AsFloat(-kLongest, kLongest)) : 0.0f;
    if (t < 0.0f) FailAt(key, "time", "must not be negative");
    // Equal times pass, so two keys may share a moment: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4
    // is not.
    if (hasPrevious && t < previous) FailAt(key, "time", "must not be earlier than the key before it");
    return t;
  }

  // Makes one timeline for each property a bone lists, in the fixed order rotate, translate, scale
  // whatever the file's order. The setup pose is folded into the keys here, so a later change to a
  // bone's setup would not reach them.
  void BoneTimelines(const JsonValue& bones, Animation& anim, float& lastKey) {
    for (const auto& [boneName, forBone] : ObjectAt(bones).Members()) {
      const int bone = BoneNamed(boneName, forBone);
      ObjectAt(forBone);
      OnlyKnown(forBone, {"rotate", "translate", "scale"});
      const BonePose& setup = data_.bones[static_cast<std::size_t>(bone)].setup;
      for (const auto& [name, property] : {std::pair{"rotate", BoneTimeline::Property::Rotate},
                                           std::pair{"translate", BoneTimeline::Property::Translate},
                                           std::pair{"scale", BoneTimeline::Property::Scale}}) {
        const std::optional<JsonValue> keys = forBone.OptionalField(name);
        if (!keys) continue;
        ArrayAt(*keys);
        // Refusing an empty list means that a bone timeline added to the animation has at least
        // one key.
        if (keys->size() == 0) Fail(*keys, "needs at least one key");
        BoneTimeline timeline(bone, property);
        for (const JsonValue& entry : keys->Elements()) {
          const JsonValue key = ObjectAt(entry);
          BoneTimeline::Key out;
          out.time = KeyTime(key, timeline.keys.empty() ? 0.0f : timeline.keys.back().time, !timeline.keys.empty());
          out.curve = ReadCurve(key);
          // The file holds offsets from the setup pose (factors for scale); the runtime wants
          // the pose itself.
          if (property == BoneTimeline::Property::Rotate) {
            OnlyKnown(key, {"time", "angle", "curve"});
            // A setup rotation of 30 with an angle of 15 is stored as 45; a key without an angle
            // is stored as 30, the setup pose. The sum is not wrapped, so several turns survive.
            out.x = setup.rotation + Number(key, "angle", -kTurns, kTurns, 0.0f);
          } else if (property == BoneTimeline::Property::Translate) {
            OnlyKnown(key, {"time", "x", "y", "curve"});
            out.x = setup.x + Number(key, "x", -kSpan, kSpan, 0.0f);
            out.y = setup.y + Number(key, "y", -kSpan, kSpan, 0.0f);
          } else {
            OnlyKnown(key, {"time", "x", "y", "curve"});
            // Factors default to 1, not 0, so an omitted axis keeps its setup scale. A setup scale
            // of 2 with a factor of 0.5 is stored as 1.
            out.x = setup.scaleX * Number(key, "x", -kScale, kScale, 1.0f);
            out.y = setup.scaleY * Number(key, "y", -kScale, kScale, 1.0f);
          }
          lastKey = std::max(lastKey, out.time);
          timeline.keys.push_back(out);
        }
        anim.boneTimelines.push_back(std::move(timeline));
      }
    }
  }

  // Attachment keys accept no "curve", as a slot switches from one attachment to the next with
  // nothing in between.
  void SlotTimelines(const JsonValue& slots, Animation& anim, float& lastKey) {
    for (const auto& [slotName, keys] : ObjectAt(slots).Members()) {
      const int slot = SlotNamed(slotName, keys);
      ArrayAt(keys);
      if (keys.size() == 0) Fail(keys, "needs at least one key");
      AttachmentTimeline timeline(slot);
      for (const JsonValue& entry : keys.Elements()) {
        const JsonValue key = ObjectAt(entry);
        OnlyKnown(key, {"time", "attachment"});
        AttachmentTimeline::Key out;
        out.time = KeyTime(key, timeline.keys.empty() ? 0.0f : timeline.keys.back().time, !timeline.keys.empty());
        const JsonValue name = Need(key.Field("attachment"));
        // The field must be written even to show nothing. Null leaves the name empty, the same as
        // writing an empty string, and an empty name is not looked up.
        if (!name.IsNull()) {
          out.name = Need(name.AsText(true));
          // One skin holding the name is enough, since which skin is worn is not known while
          // reading.
          if (!out.name.empty() && !AnySkinHas(slot, out.name))
            Fail(name, "\"" + out.name + "\" is in no skin for slot \"" + slotName + "\"");
        }
        lastKey = std::max(lastKey, out.time);
        timeline.keys.push_back(std::move(out));
      }
      anim.attachmentTimelines.push_back(std::move(timeline));
    }
  }

  void EventKeys(const JsonValue& list, Animation& anim, float& lastKey) {
    for (const JsonValue& entry : ArrayAt(list).Elements()) {
      const JsonValue key = ObjectAt(entry);
      OnlyKnown(key, {"time", "name", "int", "float", "string"});
      Event ev;
      // Event times are ordered across the whole animation, not separately for each event name.
      ev.time = KeyTime(key, anim.events.empty() ? 0.0f : anim.events.back().time, !anim.events.empty());
      const std::string name = Need(key.Text("name"));
      // Points into the events list of the same SkeletonData, so it holds only while that list is
      // neither changed nor destroyed.
      ev.data = data_.FindEvent(name);
      if (ev.data == nullptr) FailAt(key, "name", "\"" + name + "\" is not a declared event");
      // Omitting a value and writing zero differ: if the event declares int 5, a key without "int"
      // carries 5 and a key with "int": 0 carries 0.
      ev.intValue = Integer(key, "int", ev.data->intValue);
      ev.floatValue = Number(key, "float", -kSpan, kSpan, ev.data->floatValue);
      ev.stringValue = Text(key, "string", ev.data->stringValue);
      lastKey = std::max(lastKey, ev.time);
      anim.events.push_back(std::move(ev));
    }
  }

  // The second argument serves only to place the fault. Timelines pass the member's value, as the
  // name itself is a plain string with no place in the document.
  int BoneNamed(const std::string& name, const JsonValue& at) const {
    const int i = data_.FindBone(name);
    if (i < 0) Fail(at, "\"" + name + "\" is not a bone");
    return i;
  }

  int SlotNamed(const std::string& name, const JsonValue& at) const {
    const int i = data_.FindSlot(name);
    if (i < 0) Fail(at, "\"" + name + "\" is not a slot");
    return i;
  }

  bool AnySkinHas(int slot, const std::string& name) const {
    return std::any_of(data_.skins.begin(), data_.skins.end(),
                       [&](const Skin& s) { return s.Find(slot, name) != nullptr; });
  }

  // Records its faults without throwing, so one read can report several slots; Read notices them
  // by the fault count. It needs the finished skins and therefore runs last.
  void CheckSetupAttachments(const JsonValue& doc) const {
    for (const SlotData& s : data_.slots)
      if (!s.attachment.empty() && !AnySkinHas(s.index, s.attachment))
        doc.reader().Fault(JsonValue::Join(JsonValue::At("slots", static_cast<std::size_t>(s.index)), "attachment"),
                           "\"" + s.attachment + "\" is in no skin for this slot");
  }

  SkeletonData& data_;
  bool defaultSeen_ = false;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::Read(const JsonValue& document) {
  // The document's reader may already hold faults, so success is judged by whether the count has
  // grown, not by whether it is zero.
  const std::size_t before = document.faultCount();
  auto data = std::make_shared<SkeletonData>();
  try {
    Reader(*data).Document(document);
  } catch (const Stop&) {
    // The half-filled data is released here, so a caller never receives part of a skeleton.
    return nullptr;
  }
  // Getting here without a Stop is not enough, as CheckSetupAttachments may still have recorded
  // faults.
  return document.faultCount() == before ? data : nullptr;
}

std::shared_ptr<SkeletonData> SkeletonJson::Read(const std::filesystem::path& file, std::vector<std::string>& faults) {
  JsonReader reader(faults);
  const std::optional<JsonValue> document = reader.Load(file);
  return document ? Read(*document) : nullptr;
}

std::shared_ptr<SkeletonData> SkeletonJson::Load(const std::string& path, std::string& error) {
  std::vector<std::string> faults;
  std::shared_ptr<SkeletonData> data = Read(ContentDirectory::Resolve(path), faults);
  // Cleared first so that an old message does not outlast a successful load. Faults are then
  // joined with line breaks between them and none at the end.
  error.clear();
  for (const std::string& fault : faults) error += (error.empty() ? "" : "\n") + fault;
  return data;
}

}  // namespace engine
