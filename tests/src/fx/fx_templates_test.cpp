/*
 * Checks how the effects file is read, using the shipped JSON as the starting point. It first has
 * to load without a fault and hold every expected name; after that, tests change one thing in a
 * fresh copy, write it back to text and parse it again. Faults are collected as lines of text and
 * do not stop the reading, so a test can look at both the messages and the effects that survived.
 */
#include "fx/fx_templates.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.hpp"

namespace game {
namespace {

// The shipped effects file as JSON.
nlohmann::json Shipped() {
  std::ifstream in(std::filesystem::path(SLOWSHOT_TEST_CONTENT_DIR) / FxTemplates::kFile);
  return nlohmann::json::parse(in);
}

// The shipped file with one edit applied, read back: the fault lines it gives.
std::vector<std::string> FaultsAfter(const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json doc = Shipped();
  edit(doc);
  std::vector<std::string> faults;
  // The reader is given the list to add its fault lines to, so the list is declared first and must
  // outlive it.
  engine::JsonReader reader(faults);
  // The name passed here is the one each fault line is expected to start with.
  FxTemplates::FromJson(*reader.Parse(doc.dump(), "effects.json"));
  return faults;
}

// Returns a reference into the document, so an edit made through it changes the copy about to be
// read. The first particle effect is "blood".
nlohmann::json& FirstSystem(nlohmann::json& j) { return j["particles"][0]["systems"][0]; }

TEST(FxTemplatesTest, TheShippedFileHasEveryEffectAndNoFault) {
  std::vector<std::string> faults;
  const FxTemplates shipped = FxTemplates::Read(SLOWSHOT_TEST_CONTENT_DIR, faults);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  for (std::string_view name : FxTemplates::kParticleNames) EXPECT_NE(shipped.FindParticle(name), nullptr) << name;
  for (std::string_view name : FxTemplates::kTextNames) EXPECT_NE(shipped.FindText(name), nullptr) << name;
  for (std::string_view name : FxTemplates::kItemNames) EXPECT_NE(shipped.FindItem(name), nullptr) << name;
}

TEST(FxTemplatesTest, BrokenFilesNameTheFieldAtFault) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    std::string expected;  // a part of one fault line
  };
  const Case cases[] = {
      {"missing effect", [](nlohmann::json& j) { j["texts"].erase(0); }, "texts: no effect named \"headShot\""},
      {"duplicate name", [](nlohmann::json& j) { j["particles"][1]["name"] = "blood"; },
       "particles[1].name: \"blood\" is used by an earlier effect"},
      {"duplicate pool id", [](nlohmann::json& j) { j["particles"][1]["id"] = 1; }, "particles[1].id: 1 is the id"},
      {"unknown shape", [](nlohmann::json& j) { FirstSystem(j)["shape"] = "star"; },
       "particles[0].systems[0].shape: \"star\" is not a particle shape"},
      {"budget below the bursts", [](nlohmann::json& j) { FirstSystem(j)["maxParticles"] = 3; },
       "particles[0].systems[0].maxParticles: 3 is below"},
      {"range upside down",
       [](nlohmann::json& j) {
         // The minimum of 0.6 is above the maximum of 0.3. Two plain numbers in braces become a
         // JSON array.
         FirstSystem(j)["lifetime"] = {0.6, 0.3};
       },
       "particles[0].systems[0].lifetime: must be [min, max]"},
      {"keys out of order",
       [](nlohmann::json& j) {
         // The first value of each pair is its time, so 1.0 followed by 0.0 runs backwards.
         FirstSystem(j)["sizeOverLife"] = {{1.0, 1.0}, {0.0, 0.5}};
       },
       "particles[0].systems[0].sizeOverLife: keys must be in increasing time"},
      {"bad colour", [](nlohmann::json& j) { FirstSystem(j)["startColor"] = "red"; },
       "particles[0].systems[0].startColor"},
      {"burst after the timeline",
       [](nlohmann::json& j) {
         // Both values are set, so the burst at 0.5 lies past the end at 0.1 whatever the shipped
         // timing is.
         FirstSystem(j)["duration"] = 0.1;
         FirstSystem(j)["bursts"][0]["time"] = 0.5;
       },
       "particles[0].systems[0].bursts: a burst after the timeline's end"},
      {"misspelt field", [](nlohmann::json& j) { FirstSystem(j)["gravty"] = 3; }, "particles[0].systems[0]"},
      {"unknown item", [](nlohmann::json& j) { j["items"][0]["item"] = "DIAMOND"; }, "items[0].item"},
      {"text without text", [](nlohmann::json& j) { j["texts"][1].erase("text"); }, "texts[1].text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> faults = FaultsAfter(c.edit);
    ASSERT_FALSE(faults.empty());
    bool found = false;
    // One edit may cause more than one fault, so the expected text can be in any of the lines.
    for (const std::string& fault : faults) found = found || fault.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "first fault: " << faults.front();
    // With position 0, rfind can only match at the very start, which makes this a test for the
    // prefix.
    for (const std::string& fault : faults) EXPECT_EQ(fault.rfind("effects.json: ", 0), 0u) << fault;
  }
}

TEST(FxTemplatesTest, AFaultyEffectIsLeftOutAndTheRestKept) {
  nlohmann::json doc = Shipped();
  FirstSystem(doc)["shape"] = "star";
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const FxTemplates set = FxTemplates::FromJson(*reader.Parse(doc.dump(), "effects.json"));
  // One bad system drops its whole effect, while its neighbours in the same list and the texts are
  // still read in full.
  EXPECT_EQ(set.FindParticle("blood"), nullptr);
  ASSERT_NE(set.FindParticle("ground"), nullptr);
  EXPECT_EQ(set.FindParticle("ground")->systems.size(), 2u);
  ASSERT_NE(set.FindText("headShot"), nullptr);
  EXPECT_EQ(set.FindText("headShot")->text, "HEADSHOT!");
}

TEST(FxTemplatesTest, AFloatingTextWithoutAnOutlineGetsADarkOne) {
  nlohmann::json doc = Shipped();
  // Leaving out the outline must not count as a fault: it is optional, and a default takes its
  // place.
  doc["texts"][0].erase("outline");
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const FxTemplates set = FxTemplates::FromJson(*reader.Parse(doc.dump(), "effects.json"));
  ASSERT_TRUE(faults.empty()) << faults.front();
  const FxTemplates::TextEffect* text = set.FindText(doc["texts"][0]["name"].get<std::string>());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->outline.a, 1.0f) << "a yellow text on a dusk sky needs its outline to read";
  // The three channels together stay under 0.5, which any dark colour meets without fixing the
  // exact shade.
  EXPECT_LT(text->outline.r + text->outline.g + text->outline.b, 0.5f);
}

}  // namespace
}  // namespace game
