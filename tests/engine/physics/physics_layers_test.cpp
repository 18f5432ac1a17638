/*
 * Checks how a layer table is read from JSON and then used to turn layer names into indices and
 * masks. The parameterised cases hand wrong tables straight to FromJson and compare the collected
 * faults. The file tests go through ContentDirectory and Load instead, which read physics.json
 * from the current content folder. Both routes end at PhysicsLayers::Current, a table shared by
 * the whole process, and LayerMask looks names up in it. A test that installs a table therefore
 * has to put the default one back before it ends.
 */
#include "engine/physics/physics_layers.hpp"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/physics/layer_mask.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

using engine::LayerMask;
using engine::PhysicsLayers;

namespace {

// One table that parses as JSON but breaks a rule of the layer format, with the fault it must
// produce.
struct BadFileCase {
  const char* name;
  const char* json;
  const char* error;  // what follows "<file>: "
};

class PhysicsLayersBadFile : public ::testing::TestWithParam<BadFileCase> {};

}  // namespace

// FromJson returns nothing on a bad table and leaves the reason in the list the reader was built
// with. Parse has to succeed first, so the fault comes from the table's rules and not from JSON
// syntax.
TEST_P(PhysicsLayersBadFile, NamesTheFieldAndWhatIsWrong) {
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Parse(GetParam().json, "physics.json");
  ASSERT_TRUE(doc);
  EXPECT_FALSE(PhysicsLayers::FromJson(*doc));
  // The whole list is compared, so a second fault or a differently worded path fails the case as
  // much as a missing one.
  EXPECT_EQ(faults, std::vector<std::string>{std::string("physics.json: ") + GetParam().error});
}

// Faults give the path to the offending value, counting array entries from 0: in ["A", 3] the
// number is layers[1]. TooManyLayers names "0" to "32", which is 33 names, one more than the
// limit. In OneSided, A lists B while B's row is empty, and that is refused because a pair must be
// named from both sides.
INSTANTIATE_TEST_SUITE_P(
    Errors, PhysicsLayersBadFile,
    ::testing::Values(
        BadFileCase{"NotAnObject", "[]", "(top level): expected an object with \"layers\" and \"collide\""},
        BadFileCase{"NoLayers", R"({"collide": {}})", "layers: missing"},
        BadFileCase{"EmptyLayers", R"({"layers": [], "collide": {}})", "layers: expected a non-empty array of names"},
        BadFileCase{"LayerNotAString", R"({"layers": ["A", 3], "collide": {}})",
                    "layers[1]: must be a non-empty string"},
        BadFileCase{"LayerNamedTwice", R"({"layers": ["A", "A"], "collide": {}})", "layers[1]: \"A\" is named twice"},
        BadFileCase{"TooManyLayers",
                    R"({"layers": ["0","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16",
                       "17","18","19","20","21","22","23","24","25","26","27","28","29","30","31","32"], "collide": {}})",
                    "layers: has 33 names; at most 32 fit a layer mask"},
        BadFileCase{"NoCollide", R"({"layers": ["A"]})", "collide: missing"},
        BadFileCase{"UnknownRow", R"({"layers": ["A"], "collide": {"A": [], "B": []}})",
                    "collide.B: not a name in \"layers\""},
        BadFileCase{"RowNotAList", R"({"layers": ["A"], "collide": {"A": "A"}})",
                    "collide.A: expected an array of layer names"},
        BadFileCase{"UnknownName", R"({"layers": ["A", "B"], "collide": {"A": ["A", "C"], "B": []}})",
                    "collide.A[1]: \"C\" is not a name in \"layers\""},
        BadFileCase{"NameNotAString", R"({"layers": ["A"], "collide": {"A": [1]}})",
                    "collide.A[0]: expected a layer name"},
        BadFileCase{"LayerWithoutRow", R"({"layers": ["A", "B"], "collide": {"A": ["A"]}})",
                    "collide: no entry for layer \"B\""},
        BadFileCase{"OneSided", R"({"layers": ["A", "B"], "collide": {"A": ["B"], "B": []}})",
                    "collide.A: names \"B\" but collide.B does not name \"A\""}),
    [](const auto& c) { return std::string(c.param.name); });

namespace {

// Points the content folder at a scratch folder for one test and restores it after.
class PhysicsLayersFile : public ::testing::Test {
 protected:
  // The old content path is taken before anything changes it, so the destructor can restore it.
  // The test's name is part of the folder name, which keeps the tests of this fixture out of each
  // other's files.
  PhysicsLayersFile() : saved_(engine::ContentDirectory::path()) {
    folder_ = std::filesystem::temp_directory_path() /
              ("slowshot-physics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Undoes both pieces of shared state a test may have changed, the content path and the layer
  // table. The path is switched back before the scratch folder is deleted, so it does not point at
  // a folder that is gone.
  ~PhysicsLayersFile() override {
    std::string ignored;
    engine::ContentDirectory::Set(saved_, ignored);
    PhysicsLayers::SetCurrent({});
    std::filesystem::remove_all(folder_);
  }
  // ASSERT_TRUE returns from this helper only; the calling test is marked as failed but carries on
  // with its next line.
  void UseFolder(const std::filesystem::path& folder) {
    std::string error;
    ASSERT_TRUE(engine::ContentDirectory::Set(folder, error)) << error;
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and a
  // Load on the next line sees the full text. Opening it truncates, so a second Write replaces the
  // first.
  void Write(const std::string& text) { std::ofstream(folder_ / "physics.json") << text; }

  std::filesystem::path saved_;
  std::filesystem::path folder_;
};

}  // namespace

TEST_F(PhysicsLayersFile, TheGamesFileLoadsWithEveryLayerTheScenesName) {
  UseFolder(SLOWSHOT_TEST_CONTENT_DIR);
  std::string error;
  ASSERT_TRUE(PhysicsLayers::Load(error)) << error;
  // Only the presence of each name is checked, not its index, so layers may be reordered in the
  // file without breaking this test.
  for (const char* name : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Iris", "Player", "Enemy",
                           "Bullet_Player", "Bullet_Enemy", "Node_Map", "Ragdoll"})
    EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
}

// Loads a good table, then a bad file, then no file at all. The first load matters: without it
// there would be no table of its own to find still in place after the failures.
TEST_F(PhysicsLayersFile, ABadFileIsReportedWithItsPathAndLeavesTheTableAlone) {
  UseFolder(folder_);
  Write(R"({"layers": ["Default", "Player"], "collide": {"Default": ["Player"], "Player": ["Default"]}})");
  std::string error;
  ASSERT_TRUE(PhysicsLayers::Load(error)) << error;
  Write(R"({"layers": ["Default"], "collide": {"Default": ["Nobody"]}})");
  EXPECT_FALSE(PhysicsLayers::Load(error));
  EXPECT_EQ(error,
            (folder_ / "physics.json").string() + ": collide.Default[0]: \"Nobody\" is not a name in \"layers\"");
  // Only the first file has a "Player", at index 1, so finding it shows that the refused file
  // replaced nothing.
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 1) << "the last good table stays in use";
  // Default lists only Player, so layer 0 does not meet itself. The built-in table would answer
  // true here, which rules out a fall back to it.
  EXPECT_FALSE(PhysicsLayers::Current().Collide(0, 0));
  EXPECT_TRUE(PhysicsLayers::Current().Collide(0, 1));

  std::filesystem::remove(folder_ / "physics.json");
  EXPECT_FALSE(PhysicsLayers::Load(error));
  EXPECT_EQ(error, (folder_ / "physics.json").string() + ": file is missing or unreadable");
}

TEST(PhysicsLayerMask, GetMaskSetsTheBitsOfTheNamedLayers) {
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Parse(
      R"({"layers": ["Default", "Iris", "Enemy"], "collide": {"Default": [], "Iris": [], "Enemy": []}})", "test");
  ASSERT_TRUE(doc);
  auto table = PhysicsLayers::FromJson(*doc);
  ASSERT_TRUE(table) << faults.front();
  PhysicsLayers::SetCurrent(std::move(*table));
  // A layer's index is its bit: Iris is 1 and Enemy is 2, giving 0b010 | 0b100 = 0b110.
  EXPECT_EQ(LayerMask::GetMask("Iris", "Enemy").value(), 0b110u);
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "Nobody"}).value(), 0b100u) << "unknown names add nothing";
  EXPECT_TRUE(LayerMask::GetMask("Iris").Contains(1));
  EXPECT_FALSE(LayerMask::GetMask("Iris").Contains(2));
  EXPECT_EQ(LayerMask::LayerToName(2), "Enemy");
  // The table has three names, so index 9 has none and gives an empty string instead of failing.
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  PhysicsLayers::SetCurrent({});
  EXPECT_TRUE(PhysicsLayers::Current().Collide(5, 31)) << "the table before any file lets everything collide";
}
