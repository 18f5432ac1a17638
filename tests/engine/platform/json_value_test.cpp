/*
 * Tests typed reading of JSON values: a getter is asked for a field with its type and, for
 * numbers, its range, and gives the value, or nothing (or a fallback) plus one fault line that
 * holds the value's path. The single-field cases are table rows run by one parameterised test; a
 * row's function reads the document and turns the result into text with Show, so results of
 * different types can be compared alike. The tests after the tables cover lists and nested values,
 * where a fault costs the entry it lies in and the others are kept.
 */
#include "engine/platform/json_value.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/json_reader.hpp"

namespace engine {
namespace {

enum class Fruit { Apple, Pear };

// Names must match exactly, including case; the nullopt for other names is what Named and
// NamedList turn into the fault "... is not a fruit".
std::optional<Fruit> FruitFromName(std::string_view name) {
  if (name == "apple") return Fruit::Apple;
  if (name == "pear") return Fruit::Pear;
  return std::nullopt;
}

template <class T>
std::string Show(const std::optional<T>& v);

std::string Show(std::int32_t v) { return std::to_string(v); }
// %g keeps six significant digits and drops trailing zeros, so 128/255 = 0.50196078... shows as
// 0.501961 and 7.0f as 7.
std::string Show(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}
std::string Show(bool v) { return v ? "true" : "false"; }
// The quotes tell an empty string, shown as '', from an absent one, shown as none.
std::string Show(const std::string& v) { return "'" + v + "'"; }
std::string Show(Vector2 v) { return "(" + Show(v.x) + ", " + Show(v.y) + ")"; }
std::string Show(Fruit v) { return v == Fruit::Apple ? "Apple" : "Pear"; }
std::string Show(Color c) { return Show(c.r) + "/" + Show(c.g) + "/" + Show(c.b) + "/" + Show(c.a); }
template <class T>
std::string Show(const std::optional<T>& v) {
  return v ? Show(*v) : "none";
}

// One read of one document: what it gave, and the fault it recorded (empty for none).
struct ReadCase {
  // Forms the test's name and must be unique within its table; BoolFromNumber may stand in both
  // tables because the prefixes Fields and OptionalFields tell the two apart.
  const char* name;
  const char* json;
  std::function<std::string(const JsonValue&)> read;
  const char* value;
  // Written without the file name, which the test puts in front; an empty text demands that no
  // fault was recorded.
  const char* fault;  // what follows "doc.json: "
};

class JsonValueRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonValueRead, GivesTheValueOrOneFaultLine) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Parse(GetParam().json, "doc.json");
  ASSERT_TRUE(doc) << faults.front();
  EXPECT_EQ(GetParam().read(*doc), GetParam().value);
  const std::string fault = GetParam().fault;
  if (fault.empty()) {
    // front() is evaluated when this check fails, which means faults holds at least one line, so
    // it is not called on an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.front();
  } else {
    // The whole vector is compared, so an extra line fails the row just as a wrong one does.
    EXPECT_EQ(faults, std::vector<std::string>{"doc.json: " + fault});
  }
}

// -4.0 is taken as -4 because it has no fraction, while 3.5 is refused as not whole. 6,
// 18446744073709551615 (beyond a signed 64-bit integer) and 1e300 are whole numbers, so they fail
// on the range and the message repeats them.
const auto kInt = [](const JsonValue& d) { return Show(d.Int("n", -5, 5)); };
// 1e308 fits a double but not a float, so the range has to be checked before narrowing for the
// message to show the number as it was.
const auto kFloat = [](const JsonValue& d) { return Show(d.Float("x", -2.5f, 1e4f)); };
// The limits hold for x and y alike: [1, 1e9] fails on y although x is in range.
const auto kPoint = [](const JsonValue& d) { return Show(d.Point("p", -100.0f, 100.0f)); };

// Each pair of hex digits in a colour is divided by 255: FF gives 1, and 80, which is 128, gives
// 0.501961. A point is exactly two numbers, so a third number or a string in it is a fault of
// shape, not of range. The text in the last row has 50 characters, of which the message shows the
// first 40 and then "...".
INSTANTIATE_TEST_SUITE_P(
    Fields, JsonValueRead,
    ::testing::Values(
        ReadCase{"Int", R"({"n": 3})", kInt, "3", ""},
        ReadCase{"IntWrittenWithAPoint", R"({"n": -4.0})", kInt, "-4", ""},
        ReadCase{"IntWithAFraction", R"({"n": 3.5})", kInt, "none", "n: must be a whole number"},
        ReadCase{"IntAsText", R"({"n": "3"})", kInt, "none", "n: must be a whole number"},
        ReadCase{"IntAsBool", R"({"n": true})", kInt, "none", "n: must be a whole number"},
        ReadCase{"IntNull", R"({"n": null})", kInt, "none", "n: must be a whole number"},
        ReadCase{"IntAboveRange", R"({"n": 6})", kInt, "none", "n: must be between -5 and 5, not 6"},
        ReadCase{"IntBeyond64Bits", R"({"n": 18446744073709551615})", kInt, "none",
                 "n: must be between -5 and 5, not 18446744073709551615"},
        ReadCase{"IntHuge", R"({"n": 1e300})", kInt, "none", "n: must be between -5 and 5, not 1e+300"},
        ReadCase{"IntMissing", R"({})", kInt, "none", "n: missing"},
        ReadCase{"FieldOfNoObject", R"([1])", kInt, "none", "(top level): must be an object"},
        ReadCase{"Float", R"({"x": 0.25})", kFloat, "0.25", ""},
        ReadCase{"FloatFromWholeNumber", R"({"x": 7})", kFloat, "7", ""},
        ReadCase{"FloatBeyondFloats", R"({"x": 1e308})", kFloat, "none", "x: must be between -2.5 and 10000, not 1e+308"},
        ReadCase{"FloatBelowRange", R"({"x": -1e308})", kFloat, "none",
                 "x: must be between -2.5 and 10000, not -1e+308"},
        ReadCase{"FloatAsText", R"({"x": "1"})", kFloat, "none", "x: must be a number"},
        ReadCase{"Bool", R"({"b": false})", [](const JsonValue& d) { return Show(d.Bool("b")); }, "false", ""},
        ReadCase{"BoolFromNumber", R"({"b": 1})", [](const JsonValue& d) { return Show(d.Bool("b")); }, "none",
                 "b: must be true or false"},
        ReadCase{"Text", R"({"s": "hi"})", [](const JsonValue& d) { return Show(d.Text("s")); }, "'hi'", ""},
        ReadCase{"TextEmpty", R"({"s": ""})", [](const JsonValue& d) { return Show(d.Text("s")); }, "none",
                 "s: must be a non-empty string"},
        ReadCase{"TextEmptyAllowed", R"({"s": ""})", [](const JsonValue& d) { return Show(d.Text("s", true)); },
                 "''", ""},
        ReadCase{"TextFromNumber", R"({"s": 5})", [](const JsonValue& d) { return Show(d.Text("s")); }, "none",
                 "s: must be a non-empty string"},
        ReadCase{"Point", R"({"p": [1, -2.5]})", kPoint, "(1, -2.5)", ""},
        ReadCase{"PointOutOfRange", R"({"p": [1, 1e9]})", kPoint, "none",
                 "p: x and y must be between -100 and 100, not [1, 1000000000.0]"},
        ReadCase{"PointOfThree", R"({"p": [1, 2, 3]})", kPoint, "none", "p: an array is not a point [x, y]"},
        ReadCase{"PointOfText", R"({"p": ["1", 2]})", kPoint, "none", "p: an array is not a point [x, y]"},
        ReadCase{"PointNull", R"({"p": null})", kPoint, "none", "p: null is not a point [x, y]"},
        ReadCase{"Colour", R"({"c": "#FF000080"})", [](const JsonValue& d) { return Show(d.Colour("c")); },
                 "1/0/0/0.501961", ""},
        ReadCase{"ColourBad", R"({"c": "red"})", [](const JsonValue& d) { return Show(d.Colour("c")); }, "none",
                 "c: \"red\" is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\""},
        ReadCase{"Named", R"({"f": "pear"})",
                 [](const JsonValue& d) { return Show(d.Named<Fruit>("f", "a fruit", FruitFromName)); }, "Pear", ""},
        ReadCase{"NamedUnknown", R"({"f": "plum"})",
                 [](const JsonValue& d) { return Show(d.Named<Fruit>("f", "a fruit", FruitFromName)); }, "none",
                 "f: \"plum\" is not a fruit"},
        ReadCase{"NamedByNumber", R"({"f": 2})",
                 [](const JsonValue& d) { return Show(d.Named<Fruit>("f", "a fruit", FruitFromName)); }, "none",
                 "f: must be the name of a fruit (a string)"},
        ReadCase{"ObjectIsNoArray", R"({"o": []})",
                 [](const JsonValue& d) { return std::string(d.Object("o") ? "some" : "none"); }, "none",
                 "o: must be an object"},
        ReadCase{"LongTextIsCutInMessages", R"({"c": "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij"})",
                 [](const JsonValue& d) { return Show(d.Colour("c")); }, "none",
                 "c: \"abcdefghijabcdefghijabcdefghijabcdefghij...\" is not a colour like \"#RRGGBB\" or "
                 "\"#RRGGBBAA\""}),
    [](const auto& c) { return std::string(c.param.name); });

// Fields that may be left out: absence is no fault, a wrong value is one and the fallback stands.
INSTANTIATE_TEST_SUITE_P(
    OptionalFields, JsonValueRead,
    ::testing::Values(
        ReadCase{"IntAbsent", R"({})", [](const JsonValue& d) { return Show(d.IntOr("n", 0, 9, 4)); }, "4", ""},
        ReadCase{"IntGiven", R"({"n": 2})", [](const JsonValue& d) { return Show(d.IntOr("n", 0, 9, 4)); }, "2", ""},
        ReadCase{"IntWrong", R"({"n": "2"})", [](const JsonValue& d) { return Show(d.IntOr("n", 0, 9, 4)); }, "4",
                 "n: must be a whole number"},
        ReadCase{"IntNullIsWrong", R"({"n": null})", [](const JsonValue& d) { return Show(d.IntOr("n", 0, 9, 4)); },
                 "4", "n: must be a whole number"},
        ReadCase{"FloatOutOfRange", R"({"x": 50})",
                 [](const JsonValue& d) { return Show(d.FloatOr("x", 0.0f, 10.0f, 0.5f)); }, "0.5",
                 "x: must be between 0 and 10, not 50"},
        ReadCase{"BoolFromNumber", R"({"flip": 1})", [](const JsonValue& d) { return Show(d.BoolOr("flip", false)); },
                 "false", "flip: must be true or false"},
        ReadCase{"TextFromNumber", R"({"rig": 5})", [](const JsonValue& d) { return Show(d.TextOr("rig", "a")); },
                 "'a'", "rig: must be a non-empty string"},
        ReadCase{"PointAbsent", R"({})",
                 [](const JsonValue& d) { return Show(d.PointOr("p", 0.0f, 5.0f, Vector2{1.0f, 2.0f})); }, "(1, 2)",
                 ""},
        ReadCase{"NamedWrong", R"({"f": "plum"})",
                 [](const JsonValue& d) { return Show(d.NamedOr<Fruit>("f", "a fruit", FruitFromName, Fruit::Apple)); },
                 "Apple", "f: \"plum\" is not a fruit"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(JsonValue, ObjectListKeepsOnlyEntriesReadWithoutFault) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc =
      reader.Parse(R"({"rows": [{"n": 1}, {"n": "x"}, 7, {"n": 2, "extra": true}, {"n": 3}]})", "doc.json");
  ASSERT_TRUE(doc);
  // An entry is judged by the faults recorded while it was read, not by the returned value alone:
  // rows[3] returns 2, yet its unknown field keeps it out. rows[1] fails in Int and rows[2] is no
  // object, so rows[0] and rows[4] remain, giving 1 and 3.
  const std::vector<int> rows = doc->ObjectList<int>("rows", [](const JsonValue& row) -> std::optional<int> {
    row.OnlyKnown({"n"});
    return row.Int("n", 0, 9);
  });
  EXPECT_EQ(rows, (std::vector<int>{1, 3}));
  EXPECT_EQ(faults, (std::vector<std::string>{"doc.json: rows[1].n: must be a whole number",
                                              "doc.json: rows[2]: must be an object",
                                              "doc.json: rows[3].extra: unknown field"}));
}

TEST(JsonValue, OptionalListAbsentIsEmptyWithoutFault) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Parse(R"({})", "doc.json");
  ASSERT_TRUE(doc);
  // The function would give 1 for an entry it was handed, so the empty result comes from the list
  // being absent. The last argument, false, makes that absence acceptable.
  EXPECT_TRUE(doc->ObjectList<int>("rows", [](const JsonValue&) { return std::optional<int>(1); }, false).empty());
  EXPECT_TRUE(faults.empty());
}

TEST(JsonValue, NamedListLeavesOutFaultyNames) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Parse(R"({"f": ["pear", null, "kiwi", "apple"]})", "doc.json");
  ASSERT_TRUE(doc);
  // The kept names close up, so indices 0 and 3 of the file become 0 and 1 of the result, while
  // the fault lines keep the file's own indices 1 and 2.
  EXPECT_EQ(doc->NamedList<Fruit>("f", "a fruit", FruitFromName), (std::vector<Fruit>{Fruit::Pear, Fruit::Apple}));
  EXPECT_EQ(faults, (std::vector<std::string>{"doc.json: f[1]: must be the name of a fruit (a string)",
                                              "doc.json: f[2]: \"kiwi\" is not a fruit"}));
}

TEST(JsonValue, ElementsAndMembersCarryTheirPaths) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  // y is written before x, yet the members are expected as x, y: they come in key order, not in
  // the order of the text.
  const std::optional<JsonValue> doc = reader.Parse(R"({"a": {"y": [5, 6], "x": 1}})", "doc.json");
  ASSERT_TRUE(doc);
  const std::optional<JsonValue> a = doc->Object("a");
  ASSERT_TRUE(a);
  std::vector<std::string> paths;
  for (const auto& [key, value] : a->Members()) {
    paths.push_back(key + "=" + value.path());
    // For x, the number 1, Elements gives nothing and records no fault, so the loop can run on
    // both members.
    for (const JsonValue& e : value.Elements()) paths.push_back(e.path());
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"x=a.x", "y=a.y", "a.y[0]", "a.y[1]"}));
  EXPECT_EQ(a->size(), 2u);
  EXPECT_TRUE(faults.empty());
}

}  // namespace
}  // namespace engine
