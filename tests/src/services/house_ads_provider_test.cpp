#include "services/house_ads_provider.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

using State = HouseAdsProvider::State;

// Two cards of five and three seconds; time is driven in quarter seconds, which add up exactly.
class HouseAds : public ::testing::Test {
 protected:
  void Make(float loadSeconds, bool fillFails = false) {
    provider.emplace(std::vector<HouseAd>{{"Dawnspark", "Three bolts a pull.", "WEAPON_BURST_BRILLIANT_HEAVEN", "", 5.0f},
                                          {"Tip", "", "", "Barrels take their neighbours along.", 3.0f}},
                     HouseAdsProvider::Settings{loadSeconds, fillFails});
    provider->SetOnClosedEarly([this] { ++closedEarly; });
  }
  void Advance(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.25f) provider->Update(0.25f);
  }
  void ShowRewarded() {
    provider->ShowRewardedVideo([this](bool earned) { results.push_back(earned); });
  }

  std::optional<HouseAdsProvider> provider;
  std::vector<bool> results;
  int closedEarly = 0;
};

struct PathCase {
  const char* name;
  float loadSeconds;
  bool fillFails;
  float waitBeforeShow;
  float watch;       // seconds the card stays up
  bool closeAfter;   // the player closes it after `watch`
  State stateBeforeShow;
  std::vector<bool> results;
  int closedEarly;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class HouseAdsPath : public HouseAds, public ::testing::WithParamInterface<PathCase> {};

TEST_P(HouseAdsPath, RewardFollowsTheCountdown) {
  const PathCase& c = GetParam();
  Make(c.loadSeconds, c.fillFails);
  Advance(c.waitBeforeShow);
  EXPECT_EQ(provider->state(), c.stateBeforeShow);
  ShowRewarded();
  Advance(c.watch);
  if (c.closeAfter) provider->Close();
  Advance(10.0f);  // nothing more happens once the card is gone
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(closedEarly, c.closedEarly);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HouseAdsPath,
    ::testing::Values(PathCase{"NotReady", 1.0f, false, 0.75f, 5.0f, false, State::Loading, {false}, 0},
                      PathCase{"FailedToLoad", 1.0f, true, 2.0f, 5.0f, false, State::Failed, {false}, 0},
                      PathCase{"Completed", 1.0f, false, 1.0f, 5.0f, false, State::Ready, {true}, 0},
                      PathCase{"ClosedWhenTheCountdownEnded", 1.0f, false, 1.0f, 5.0f, true, State::Ready, {true}, 0},
                      PathCase{"ClosedEarly", 1.0f, false, 1.0f, 4.75f, true, State::Ready, {false}, 1},
                      PathCase{"ClosedAtOnce", 0.0f, false, 0.25f, 0.0f, true, State::Ready, {false}, 1}),
    [](const ::testing::TestParamInfo<PathCase>& p) { return std::string(p.param.name); });

TEST_F(HouseAds, ReadyExactlyWhenTheLatencyIsReachedAndTheCountdownEndsOnItsLastSecond) {
  Make(1.0f);
  Advance(0.75f);
  EXPECT_EQ(provider->state(), State::Loading);
  provider->Update(0.25f);
  EXPECT_EQ(provider->state(), State::Ready);
  ShowRewarded();
  Advance(4.75f);
  EXPECT_FLOAT_EQ(provider->secondsLeft(), 0.25f);
  EXPECT_TRUE(results.empty());
  provider->Update(0.25f);
  EXPECT_EQ(results, std::vector<bool>{true});
  // The next card is loading, with the same latency.
  EXPECT_EQ(provider->state(), State::Loading);
  EXPECT_EQ(provider->current().tip, "Barrels take their neighbours along.");
}

TEST_F(HouseAds, AFailedLoadIsTriedAgainAfterTheSameWait) {
  Make(1.0f, true);
  Advance(1.0f);
  EXPECT_EQ(provider->state(), State::Failed);
  Advance(0.75f);
  EXPECT_EQ(provider->state(), State::Failed);
  provider->Update(0.25f);
  EXPECT_EQ(provider->state(), State::Failed);
}

TEST_F(HouseAds, ASecondShowWhileACardIsUpIsRefusedAndTheFirstStillEarnsOnce) {
  Make(0.0f);
  provider->Update(0.25f);
  ShowRewarded();
  ShowRewarded();
  bool interstitialClosed = false;
  provider->ShowInterstitial([&] { interstitialClosed = true; });
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(interstitialClosed);
  EXPECT_EQ(provider->state(), State::Showing);
  Advance(5.0f);
  provider->Close();
  Advance(5.0f);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_EQ(closedEarly, 0);
}

TEST_F(HouseAds, AnInterstitialClosesByThePlayerOrByItsCountdownAndNeverCountsAsClosedEarly) {
  Make(0.0f);
  provider->Update(0.25f);
  int closed = 0;
  provider->ShowInterstitial([&] { ++closed; });
  Advance(1.0f);
  EXPECT_EQ(closed, 0);
  provider->Close();
  EXPECT_EQ(closed, 1);
  provider->Update(0.0f);  // the next card, loaded at once
  provider->ShowInterstitial([&] { ++closed; });
  Advance(3.0f);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(closedEarly, 0);
}

TEST(HouseAdsManager, ThroughTheManagerTheRewardArrivesAfterTheCountdown) {
  auto owned = std::make_unique<HouseAdsProvider>(
      std::vector<HouseAd>{{"Tip", "", "", "Aim for the head.", 5.0f}}, HouseAdsProvider::Settings{0.0f, false});
  HouseAdsProvider* house = owned.get();
  house->Update(0.0f);
  AdsManager manager;
  manager.SetProvider(std::move(owned));
  std::optional<bool> earned;
  manager.ShowRewardBasedVideo([&](bool e) { earned = e; });
  for (int i = 0; i < 19; ++i) house->Update(0.25f);
  EXPECT_FALSE(earned.has_value());
  house->Update(0.25f);
  EXPECT_EQ(earned, true);
}

struct FileCase {
  const char* name;
  const char* text;
  const char* fault;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class HouseAdsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(HouseAdsFile, AMalformedListIsRefusedWithItsFault) {
  std::vector<std::string> faults;
  EXPECT_FALSE(HouseAdsProvider::Parse(GetParam().text, "ads.json", faults).has_value());
  ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
  EXPECT_EQ(faults[0].rfind(GetParam().fault, 0), 0u) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HouseAdsFile,
    ::testing::Values(
        FileCase{"NoList", R"({})", "ads.json: ads:"},
        FileCase{"EmptyList", R"({"ads": []})", "ads.json: ads:"},
        FileCase{"NoTitle", R"({"ads": [{"item": "OUTFIT_CLASSIC_KANA", "seconds": 5}]})", "ads.json: ads[0].title:"},
        FileCase{"ItemAndTip", R"({"ads": [{"title": "T", "item": "X", "tip": "Y", "seconds": 5}]})", "ads.json: ads[0]:"},
        FileCase{"Neither", R"({"ads": [{"title": "T", "seconds": 5}]})", "ads.json: ads[0]:"},
        FileCase{"NoCountdown", R"({"ads": [{"title": "T", "tip": "Y", "seconds": 0}]})", "ads.json: ads[0].seconds:"}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST(HouseAdsContent, TheShippedListReadsCleanAndPromotesOurOwnThings) {
  std::vector<std::string> faults;
  const std::optional<std::vector<HouseAd>> ads =
      HouseAdsProvider::Read(std::filesystem::path(SLOWSHOT_TEST_CONTENT_DIR) / "ads/ads.json", faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_TRUE(ads.has_value());
  bool weapon = false, outfit = false, tip = false;
  for (const HouseAd& ad : *ads) {
    weapon |= ad.item.rfind("WEAPON_", 0) == 0;
    outfit |= ad.item.rfind("OUTFIT_", 0) == 0;
    tip |= !ad.tip.empty();
  }
  EXPECT_TRUE(weapon && outfit && tip);
}

}  // namespace
}  // namespace game
