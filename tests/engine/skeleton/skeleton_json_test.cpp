/*
 * Feeds skeleton documents to the JSON reader and checks that each fault is reported with the
 * exact path of the value that caused it. Most cases patch one value of a small valid document,
 * read it, and expect no skeleton and a single message. The remaining tests go through real files:
 * one checks that load errors carry the file's name, the other that a sample figure has the bones,
 * animations, events and proportions the game relies on. The messages are compared word for word,
 * so changing the reader's wording means changing these tables.
 */
#include "engine/skeleton/skeleton_json.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/json_reader.hpp"
#include "engine/skeleton/skeleton.hpp"

namespace engine {
namespace {

// A valid document with one bone, one slot and one animation; cases patch one part of it.
nlohmann::json Base() {
  // The cases lean on details here: the last key lies at 1 s, the arm is bone 1, and it is named
  // by the slot and the animation. The document must itself read without faults, or every patched
  // case would report more than its own.
  return nlohmann::json::parse(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 0.3}],
    "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}],
    "skins": [{"name": "default", "attachments": {"arm": {"arm": {"type": "capsule", "radius": 0.04}}}}],
    "events": [{"name": "step"}],
    "animations": [{"name": "swing", "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 30}]}}}]
  })");
}

// The skeleton written in `doc`, its faults appended to `faults`.
std::shared_ptr<SkeletonData> Read(const nlohmann::json& doc, std::vector<std::string>& faults) {
  // The reader writes into the caller's list, so faults from parsing and from reading the skeleton
  // end up together. The name "f" becomes the "f: " prefix the tests expect.
  JsonReader reader(faults);
  // An empty value means the text did not parse; the result is then null, just as it is for a
  // document with faults.
  const std::optional<JsonValue> value = reader.Parse(doc.dump(), "f");
  return value ? SkeletonJson::Read(*value) : nullptr;
}

// Numbers beyond what a figure could hold are refused where they are written.
TEST(SkeletonFile, NumbersOutOfRangeAreNamed) {
  struct Case {
    const char* pointer;
    double value;
    const char* error;
  };
  // The expected text repeats the number as the reader prints it, which depends on its size: 1e308
  // stays in exponent form, while 1e9 becomes 1000000000.0.
  const Case cases[] = {
      {"/bones/1/x", 1e308, "bones[1].x: must be between -10000 and 10000, not 1e+308"},
      {"/bones/1/rotation", -1e300, "bones[1].rotation: must be between -3600 and 3600, not -1e+300"},
      {"/skins/0/attachments/arm/arm/radius", 1e9,
       "skins[0].attachments.arm.arm.radius: must be between 0 and 10000, not 1000000000.0"},
      {"/animations/0/bones/arm/rotate/1/time", 1e12,
       "animations[0].bones.arm.rotate[1].time: must be between -3600 and 3600, not 1000000000000.0"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = Base();
    // Indexing a mutable document by pointer creates a member that is absent, which is how bone 1
    // gains an "x" that the base document lacks.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    std::vector<std::string> faults;
    EXPECT_EQ(Read(doc, faults), nullptr) << c.pointer;
    // Comparing the whole list also proves that one bad number raises no follow-on faults.
    EXPECT_EQ(faults, std::vector<std::string>{std::string("f: ") + c.error});
  }
}

TEST(SkeletonFile, BadFieldsAreNamed) {
  struct Case {
    std::string name;
    std::string pointer;  // JSON pointer of the replaced value
    std::string value;    // its new JSON text; "null" removes a member
    std::string error;    // the whole message after "f: "
  };
  // Several patches break more than they name, yet one message is expected. Renaming bone 1 to
  // "root" also leaves the slot and the animation naming a lost "arm", but only the duplicate is
  // reported. Some values pass the general range and fail a narrower rule: a radius of 0 lies
  // within 0 to 10000 but must be above 0, and a key time of -0.5 lies within -3600 to 3600 but
  // must not be negative. With the first key moved to 2, the fault is put on the second, whose
  // time of 1 is now earlier.
  const std::vector<Case> cases{
      {"no bones", "/bones", "null", "bones: missing"},
      {"bones not a list", "/bones", "{}", "bones: must be an array"},
      {"unknown parent", "/bones/1/parent", "\"torso\"", "bones[1].parent: \"torso\" is not a bone listed before it"},
      {"second root", "/bones/1/parent", "null", "bones[1].parent: missing (only the first bone is a root)"},
      {"bone twice", "/bones/1/name", "\"root\"", "bones[1].name: \"root\" is listed twice"},
      {"misspelt field", "/bones/1/rotaton", "5", "bones[1].rotaton: unknown field"},
      {"angle as text", "/bones/1/rotation", "\"ninety\"", "bones[1].rotation: must be a number"},
      {"negative length", "/bones/1/length", "-1", "bones[1].length: must be between 0 and 10000, not -1"},
      {"slot on no bone", "/slots/0/bone", "\"leg\"", "slots[0].bone: \"leg\" is not a bone"},
      {"bad colour", "/slots/0/color", "\"red\"",
       "slots[0].color: \"red\" is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"setup attachment missing", "/slots/0/attachment", "\"bow\"",
       "slots[0].attachment: \"bow\" is in no skin for this slot"},
      {"skin for no slot", "/skins/0/attachments/leg", "{}", "skins[0].attachments.leg: \"leg\" is not a slot"},
      {"unknown shape", "/skins/0/attachments/arm/arm/type", "\"blob\"",
       "skins[0].attachments.arm.arm.type: \"blob\" is not an attachment type (polygon, circle, capsule, arc, line, "
       "boundingbox)"},
      {"zero radius", "/skins/0/attachments/arm/arm/radius", "0",
       "skins[0].attachments.arm.arm.radius: must be above 0"},
      {"circle without radius", "/skins/0/attachments/arm/arm", R"({"type": "circle"})",
       "skins[0].attachments.arm.arm.radius: missing"},
      {"polygon of two points", "/skins/0/attachments/arm/arm", R"({"type": "polygon", "points": [[0, 0], [1, 0]]})",
       "skins[0].attachments.arm.arm.points: needs at least 3 points"},
      {"point not a pair", "/skins/0/attachments/arm/arm", R"({"type": "line", "width": 0.1, "points": [[0, 0], [1]]})",
       "skins[0].attachments.arm.arm.points[1]: an array is not a point [x, y]"},
      {"arc thicker than itself", "/skins/0/attachments/arm/arm",
       R"({"type": "arc", "radius": 0.2, "width": 0.3, "start": 0, "end": 90})",
       "skins[0].attachments.arm.arm.width: must not exceed the radius"},
      {"default skin twice", "/skins/1", R"({"name": "default"})", "skins[1].name: \"default\" is listed twice"},
      {"keys going back", "/animations/0/bones/arm/rotate/1/time", "-0.5",
       "animations[0].bones.arm.rotate[1].time: must not be negative"},
      {"keys out of order", "/animations/0/bones/arm/rotate/0/time", "2",
       "animations[0].bones.arm.rotate[1].time: must not be earlier than the key before it"},
      {"bezier running backwards", "/animations/0/bones/arm/rotate/0/curve", "[1.5, 0, 0.5, 1]",
       "animations[0].bones.arm.rotate[0].curve: the control points' x must lie between 0 and 1"},
      {"unknown curve", "/animations/0/bones/arm/rotate/0/curve", "\"smooth\"",
       "animations[0].bones.arm.rotate[0].curve: \"smooth\" is not a curve (\"linear\", \"stepped\" or [x1, y1, x2, "
       "y2])"},
      {"animated unknown bone", "/animations/0/bones/leg", "{}", "animations[0].bones.leg: \"leg\" is not a bone"},
      {"unknown property", "/animations/0/bones/arm/spin", "[]", "animations[0].bones.arm.spin: unknown field"},
      {"undeclared event", "/animations/0/events", R"([{"time": 0.5, "name": "jump"}])",
       "animations[0].events[0].name: \"jump\" is not a declared event"},
      {"attachment key in no skin", "/animations/0/slots", R"({"arm": [{"time": 0, "attachment": "claw"}]})",
       "animations[0].slots.arm[0].attachment: \"claw\" is in no skin for slot \"arm\""},
      {"duration shorter than keys", "/animations/0/duration", "0.5",
       "animations[0].duration: is shorter than its last key (1.000000 s)"},
      {"animation twice", "/animations/1", R"({"name": "swing"})", "animations[1].name: \"swing\" is listed twice"},
      {"event int not whole", "/events/0/int", "1.5", "events[0].int: must be a whole number"},
  };
  for (const Case& k : cases) {
    nlohmann::json doc = Base();
    const nlohmann::json::json_pointer at(k.pointer);
    // Removal erases by key, which works only on an object, so a "null" case must point at a
    // member and not at an array element.
    if (k.value == "null")
      doc[at.parent_pointer()].erase(at.back());
    else
      doc[at] = nlohmann::json::parse(k.value);
    std::vector<std::string> faults;
    EXPECT_EQ(Read(doc, faults), nullptr) << k.name;
    EXPECT_EQ(faults, std::vector<std::string>{"f: " + k.error}) << k.name;
  }
  std::vector<std::string> faults;
  // The message is evaluated only when the check fails, so front() is not called on the empty list
  // of a good read.
  EXPECT_NE(Read(Base(), faults), nullptr) << faults.front();
}

TEST(SkeletonFile, LoadNamesTheFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "slowshot_skeleton_file_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path bad = dir / "bad.json";
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // Load opens the file.
  std::ofstream(bad) << R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobody"}]})";
  std::ofstream(dir / "broken.json") << "{\"bones\": [\n  {\"name\": }]}";
  std::string error;
  // These checks do not stop the test when they fail, so the directory is still removed at the
  // end.
  EXPECT_EQ(SkeletonJson::Load(bad.string(), error), nullptr);
  EXPECT_EQ(error, bad.string() + ": slots[0].bone: \"nobody\" is not a bone");
  EXPECT_EQ(SkeletonJson::Load((dir / "broken.json").string(), error), nullptr);
  EXPECT_NE(error.find("broken.json: line 2"), std::string::npos) << error;
  EXPECT_EQ(SkeletonJson::Load((dir / "absent.json").string(), error), nullptr);
  EXPECT_NE(error.find("absent.json: file is missing or unreadable"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(SkeletonFile, SampleFigureIsAFigureOfTheGame) {
  std::string error;
  auto data = SkeletonJson::Load(std::string(SLOWSHOT_TEST_CONTENT_DIR) + "/skeletons/sample_figure.json", error);
  // Everything below dereferences data, so the test has to stop here if loading failed.
  ASSERT_NE(data, nullptr) << error;
  // What the hero's code and the ragdoll look up by name.
  for (const char* bone : {"hip", "body", "head", "bow", "aimRear", "aimTip", "handFront"})
    EXPECT_GE(data->FindBone(bone), 0) << bone;
  for (const char* animation : {"idle", "run", "aim", "shoot", "jump"})
    EXPECT_NE(data->FindAnimation(animation), nullptr) << animation;
  for (const char* event : {"one", "off", "bui"}) EXPECT_NE(data->FindEvent(event), nullptr) << event;
  ASSERT_NE(data->FindSkin("shadow"), nullptr);

  // About 1.6 units tall from the feet at the origin, as the figures of the game are.
  Skeleton s(data);
  std::vector<Vertex> drawn;
  s.AppendTriangles(drawn, Affine2::Identity(), Color::White());
  // On an empty range minmax_element returns the end iterator, which must not be dereferenced, so
  // the test stops before that.
  ASSERT_FALSE(drawn.empty());
  const auto [low, high] = std::minmax_element(
      drawn.begin(), drawn.end(), [](const Vertex& a, const Vertex& b) { return a.position.y < b.position.y; });
  // The skeleton is drawn in its setup pose with an identity transform, so vertex heights are in
  // the figure's own units. The lowest may miss the origin by 0.05 and the highest may lie between
  // 1.5 and 1.7.
  EXPECT_NEAR(low->position.y, 0.0f, 0.05f);
  EXPECT_NEAR(high->position.y, 1.6f, 0.1f);
  // Hit boxes for the head and body ride along but are not drawn.
  std::vector<Vector2> box;
  EXPECT_TRUE(s.BoundingBox(*s.FindSlot("headBox"), box));
  EXPECT_TRUE(s.BoundingBox(*s.FindSlot("bodyBox"), box));
}

}  // namespace
}  // namespace engine
