/*
 * Checks how a user's progress is stored and read. A LevelStatistic holds the checkpoints reached
 * in one level and goes to and from XML attributes, and a User keeps such records in a map keyed
 * by level number. The current level is not stored but worked out from the completed records, and
 * the checkpoint calls then act on the record of that level. The tests pin the exact XML text, the
 * strict parsing and the results for empty or patchy maps.
 */
#include "profile/user.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

// The arguments follow the order of the XML attributes: current, total, failed.
LevelStatistic LevelRecord(int current, int total, int failed = 0) {
  LevelStatistic r;
  r.current_checkpoint = current;
  r.total_checkpoint = total;
  r.failedCount = failed;
  return r;
}

// Raw format with an empty indent adds no line breaks or spaces, so a node can be compared with
// one exact string, attribute order included.
std::string Attributes(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

TEST(ProfileLevelStatistic, Defaults) {
  const LevelStatistic r;
  EXPECT_EQ(r.failedCount, 0);
  EXPECT_EQ(r.current_checkpoint, 0);
  // The total starts at 1, not 0. With 0 of 0 a record nobody has played would already count as
  // complete.
  EXPECT_EQ(r.total_checkpoint, 1);
  EXPECT_FALSE(r.complete());
}

TEST(ProfileLevelStatistic, CompleteAtOrAboveTotal) {
  EXPECT_TRUE(LevelRecord(0, 0).complete());
  EXPECT_TRUE(LevelRecord(3, 3).complete());
  EXPECT_TRUE(LevelRecord(4, 3).complete());
  EXPECT_FALSE(LevelRecord(2, 3).complete());
}

TEST(ProfileLevelStatistic, SerializeWritesThreeAttributesInOrder) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("session");
  LevelStatistic().Serialize(node);
  EXPECT_EQ(Attributes(node), R"(<session current_checkpoint="0" total_checkpoint="1" failed="0"/>)");

  pugi::xml_node other = doc.append_child("s");
  // Negative and largest 32-bit values are written as they are, with no clamping.
  LevelRecord(-2, 7, 2147483647).Serialize(other);
  EXPECT_EQ(Attributes(other), R"(<s current_checkpoint="-2" total_checkpoint="7" failed="2147483647"/>)");
}

TEST(ProfileLevelStatistic, DeserializeRoundTrip) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("session");
  const LevelStatistic original = LevelRecord(2, 5, 9);
  original.Serialize(node);
  EXPECT_EQ(LevelStatistic::Deserialize(node), original);
}

TEST(ProfileLevelStatistic, DeserializeNeedsAllThreeWellFormed) {
  struct Case {
    const char* name;
    const char* xml;
  };
  // Each text spoils one attribute and leaves the other two good, so the failure can only come
  // from that one. 2147483648 is one more than a 32-bit signed integer can hold, and "1a" and
  // "1.5" must fail rather than be read as 1.
  const std::vector<Case> cases = {
      {"missing failed", R"(<s current_checkpoint="1" total_checkpoint="1"/>)"},
      {"missing current", R"(<s total_checkpoint="1" failed="0"/>)"},
      {"missing total", R"(<s current_checkpoint="1" failed="0"/>)"},
      {"not a number", R"(<s current_checkpoint="x" total_checkpoint="1" failed="0"/>)"},
      {"empty", R"(<s current_checkpoint="" total_checkpoint="1" failed="0"/>)"},
      {"trailing text", R"(<s current_checkpoint="1a" total_checkpoint="1" failed="0"/>)"},
      {"fraction", R"(<s current_checkpoint="1.5" total_checkpoint="1" failed="0"/>)"},
      {"out of int32", R"(<s current_checkpoint="2147483648" total_checkpoint="1" failed="0"/>)"},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    // The XML itself must load, or the empty result below could come from a missing node instead
    // of the attribute under test.
    ASSERT_TRUE(doc.load_string(c.xml)) << c.name;
    EXPECT_EQ(LevelStatistic::Deserialize(doc.first_child()), std::nullopt) << c.name;
  }
}

TEST(ProfileUser, Defaults) {
  const User user;
  EXPECT_TRUE(user.sessions.empty());
  EXPECT_EQ(user.name, "");
  EXPECT_EQ(user.facebookID, "");
  EXPECT_EQ(user.outfit, ItemID::OUTFIT_CLASSIC_WARRIOR);
  EXPECT_EQ(user.weapon, ItemID::WEAPON_SINGLE_STEEL_BOW);
}

TEST(ProfileUser, LevelDerivation) {
  struct Case {
    const char* name;
    std::map<std::int32_t, LevelStatistic> sessions;
    std::int32_t level;
  };
  // The level is one above the highest completed key, or 1 when nothing is complete. With 1 and 5
  // complete it is 6, although 2 to 4 have no record; with 1 complete and 7 at 0 of 2 it is 2.
  const std::vector<Case> cases = {
      {"empty", {}, 1},
      {"only an incomplete record", {{1, LevelRecord(2, 3)}}, 1},
      {"1 and 2 complete, 3 not", {{1, LevelRecord(1, 1)}, {2, LevelRecord(3, 3)}, {3, LevelRecord(1, 2)}}, 3},
      {"gaps are not filled", {{1, LevelRecord(1, 1)}, {5, LevelRecord(1, 1)}}, 6},
      {"higher incomplete records do not count", {{1, LevelRecord(1, 1)}, {7, LevelRecord(0, 2)}}, 2},
      {"zero of zero is complete", {{1, LevelRecord(0, 0)}}, 2},
      {"only level 4 complete", {{4, LevelRecord(2, 2)}}, 5},
  };
  for (const Case& c : cases) {
    User user;
    user.sessions = c.sessions;
    EXPECT_EQ(user.level(), c.level) << c.name;
  }
}

TEST(ProfileUser, CheckPointOfTheCurrentLevel) {
  User user;
  // Levels 1 and 2 are complete, so the current level is 3 and both checkpoint calls work on
  // record 3.
  user.sessions = {{1, LevelRecord(1, 1)}, {2, LevelRecord(3, 3)}, {3, LevelRecord(1, 4)}};
  EXPECT_EQ(user.GetCheckPoint(), 1);
  user.SetCheckPoint(2);
  EXPECT_EQ(user.sessions[3].current_checkpoint, 2);
  EXPECT_EQ(user.GetCheckPoint(), 2);
}

// Level 1 is complete, so the current level is 2, which has no record. Reading gives 0 and writing
// must not create the record.
TEST(ProfileUser, SetCheckPointWithNoRecordChangesNothing) {
  User user;
  user.sessions = {{1, LevelRecord(1, 1)}};
  EXPECT_EQ(user.GetCheckPoint(), 0);
  user.SetCheckPoint(4);
  // The size is checked before the map is indexed, because operator[] would itself add a missing
  // key.
  EXPECT_EQ(user.sessions.size(), 1u);
  EXPECT_EQ(user.sessions[1], LevelRecord(1, 1));
  EXPECT_EQ(user.GetCheckPoint(), 0);

  User empty;
  empty.SetCheckPoint(4);
  EXPECT_TRUE(empty.sessions.empty());
}

}  // namespace
}  // namespace game
