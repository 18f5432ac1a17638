/*
 * Tests the built-in adverts by stepping the provider's time by hand and comparing the events it
 * raises with exact lists. A rewarded card loads on its own after a set latency, while an
 * interstitial or a banner loads only when asked. One card can be up at a time, and a rewarded
 * card pays only if its countdown runs out before it is closed. Further tests put the provider
 * behind the real AdsManager, where the caller hears a single yes or no, and check the reading of
 * the advert list.
 */
#include "services/house_ads_provider.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "services/ads_manager.hpp"
#include "src/config/config_fixture.hpp"

namespace game {
namespace {

using State = HouseAdsProvider::State;

// Writes down every event a provider raises, by name ("Ready", "Closed", "LoadFailed 1" ...).
class AdEventRecord : public AdsListener {
 public:
  std::vector<std::string> events;

  void OnInterstitialAdReady() override { events.push_back("Ready"); }
  void OnInterstitialAdLoadFailed(const AdError& e) override {
    events.push_back("LoadFailed " + std::to_string(e.code));
  }
  void OnInterstitialAdShowSucceeded() override { events.push_back("ShowSucceeded"); }
  void OnInterstitialAdShowFailed(const AdError& e) override {
    events.push_back("ShowFailed " + std::to_string(e.code));
  }
  void OnInterstitialAdClicked() override { events.push_back("Clicked"); }
  void OnInterstitialAdOpened() override { events.push_back("Opened"); }
  void OnInterstitialAdClosed() override { events.push_back("Closed"); }
  void OnRewardedVideoAdOpened() override { events.push_back("Opened"); }
  void OnRewardedVideoAdClosed() override { events.push_back("Closed"); }
  void OnRewardedVideoAvailabilityChanged(bool available) override {
    events.push_back(available ? "Available" : "Unavailable");
  }
  void OnRewardedVideoAdStarted() override { events.push_back("Started"); }
  void OnRewardedVideoAdEnded() override { events.push_back("Ended"); }
  void OnRewardedVideoAdRewarded(const AdPlacement& p) override {
    events.push_back("Rewarded " + std::to_string(p.rewardAmount));
  }
  void OnRewardedVideoAdShowFailed(const AdError& e) override {
    events.push_back("ShowFailed " + std::to_string(e.code));
  }
  void OnRewardedVideoAdClicked() override { events.push_back("Clicked"); }
  void OnBannerAdLoaded() override { events.push_back("Loaded"); }
  void OnBannerAdLoadFailed(const AdError& e) override { events.push_back("LoadFailed " + std::to_string(e.code)); }
  void OnBannerAdClicked() override { events.push_back("Clicked"); }
  void OnBannerAdScreenPresented() override { events.push_back("ScreenPresented"); }
  void OnBannerAdScreenDismissed() override { events.push_back("ScreenDismissed"); }
  void OnBannerAdLeftApplication() override { events.push_back("LeftApplication"); }

  // The events since the last call.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using AdEvents = std::vector<std::string>;

// Two cards of five and three seconds; time is driven in quarter seconds, which add up exactly.
// One record per kind, so each test sees which kind an event came to.
class HouseAds : public ::testing::Test {
 protected:
  // Must be called first in a test, since the provider is empty until then and the latency is
  // fixed when it is made. The three records are subscribed before any time passes, so no event is
  // missed.
  void Make(float loadSeconds, bool fillFails = false) {
    provider.emplace(
        std::vector<HouseAd>{{"Dawnspark", "Three bolts a pull.", "WEAPON_BURST_BRILLIANT_HEAVEN", "", 5.0f},
                             {"Tip", "", "", "Barrels take their neighbours along.", 3.0f}},
        HouseAdsProvider::Settings{loadSeconds, fillFails});
    provider->SetOnClosedEarly([this] { ++closedEarly; });
    provider->Subscribe(AdKind::RewardedVideo, &video);
    provider->Subscribe(AdKind::Interstitial, &inter);
    provider->Subscribe(AdKind::Banner, &banner);
  }
  void Advance(float span) {
    // The number of updates is the span divided by 0.25: Advance(4.75f) makes 19 and Advance(0.0f)
    // makes none. The quarter has an exact binary value, so the loop never runs one step too many
    // or too few.
    for (float t = 0.0f; t < span; t += 0.25f) provider->Update(0.25f);
  }

  std::optional<HouseAdsProvider> provider;
  AdEventRecord video;
  AdEventRecord inter;
  AdEventRecord banner;
  int closedEarly = 0;
};

// One rewarded show from loading to the end: wait, show, watch, and perhaps close. The case states
// what must be true before the show and what is raised from then on.
struct PathCase {
  const char* name;
  float loadSeconds;
  bool fillFails;
  float waitBeforeShow;
  float watch;      // seconds the card stays up
  bool closeAfter;  // the player closes it after `watch`
  State stateBeforeShow;
  AdEvents events;  // raised from the show on
  int closedEarly;
};

// GoogleTest finds this through the namespace of PathCase and prints the case's name in its
// messages.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class HouseAdsPath : public HouseAds, public ::testing::WithParamInterface<PathCase> {};

TEST_P(HouseAdsPath, RewardFollowsTheCountdown) {
  const PathCase& c = GetParam();
  Make(c.loadSeconds, c.fillFails);
  Advance(c.waitBeforeShow);
  EXPECT_EQ(provider->state(), c.stateBeforeShow);
  // Drops the "Available" raised during the wait, so the list compared below starts with the show.
  video.Take();
  provider->ShowRewardedVideo();
  Advance(c.watch);
  if (c.closeAfter) provider->Close();
  // Runs well past the five-second card, so a reward or a close raised late or twice would end up
  // in the list.
  Advance(10.0f);
  // Past the show, nothing but cards loading (a refused one meanwhile, the next one after it).
  AdEvents events = video.Take();
  std::erase(events, "Available");
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(closedEarly, c.closedEarly);
  EXPECT_TRUE(inter.events.empty());
}

// The reward is raised before "Closed", so a listener that settles its result on closing already
// knows whether it was earned. A card cut short lacks both "Ended" and "Rewarded 1".
const AdEvents kVideoWatched = {"Unavailable", "Opened", "Started", "Ended", "Rewarded 1", "Closed"};
const AdEvents kVideoCutShort = {"Unavailable", "Opened", "Started", "Closed"};
const AdEvents kShowRefused = {"ShowFailed 2"};

// The countdown is five seconds. Closing after 4.75 s earns nothing and counts as one early close,
// while closing after 5.0 s comes when the card has already ended and changes nothing.
// FailedToLoad waits two seconds, long enough for a second attempt at a latency of one second, and
// the state is still Failed. ClosedAtOnce has no latency, so one update of 0.25 s makes the card
// ready.
INSTANTIATE_TEST_SUITE_P(
    Paths, HouseAdsPath,
    ::testing::Values(PathCase{"NotReady", 1.0f, false, 0.75f, 5.0f, false, State::Loading, kShowRefused, 0},
                      PathCase{"FailedToLoad", 1.0f, true, 2.0f, 5.0f, false, State::Failed, kShowRefused, 0},
                      PathCase{"Completed", 1.0f, false, 1.0f, 5.0f, false, State::Ready, kVideoWatched, 0},
                      PathCase{"ClosedWhenTheCountdownEnded", 1.0f, false, 1.0f, 5.0f, true, State::Ready,
                               kVideoWatched, 0},
                      PathCase{"ClosedEarly", 1.0f, false, 1.0f, 4.75f, true, State::Ready, kVideoCutShort, 1},
                      PathCase{"ClosedAtOnce", 0.0f, false, 0.25f, 0.0f, true, State::Ready, kVideoCutShort, 1}),
    [](const ::testing::TestParamInfo<PathCase>& p) { return std::string(p.param.name); });

TEST_F(HouseAds, ReadyExactlyWhenTheLatencyIsReachedAndTheCountdownEndsOnItsLastSecond) {
  Make(1.0f);
  Advance(0.75f);
  EXPECT_EQ(provider->state(), State::Loading);
  EXPECT_FALSE(provider->IsRewardedVideoAvailable());
  // Three quarters of a second were not enough, and this fourth step brings the total to exactly
  // 1.0. Reaching the latency is sufficient; it need not be passed.
  provider->Update(0.25f);
  EXPECT_EQ(provider->state(), State::Ready);
  EXPECT_EQ(video.Take(), AdEvents{"Available"});
  provider->ShowRewardedVideo();
  EXPECT_TRUE(provider->showingRewarded());
  // Availability drops as soon as the show starts, so nobody is offered a second video while this
  // one is up.
  EXPECT_FALSE(provider->IsRewardedVideoAvailable());
  Advance(4.75f);
  EXPECT_FLOAT_EQ(provider->secondsLeft(), 0.25f);
  EXPECT_EQ(video.Take(), (AdEvents{"Unavailable", "Opened", "Started"}));
  provider->Update(0.25f);
  EXPECT_EQ(video.Take(), (AdEvents{"Ended", "Rewarded 1", "Closed"}));
  // The next card is loading, with the same latency.
  EXPECT_EQ(provider->state(), State::Loading);
  // The first card is used up, so the provider has moved on to the second one in the list.
  EXPECT_EQ(provider->current().tip, "Barrels take their neighbours along.");
  Advance(1.0f);
  EXPECT_EQ(video.Take(), AdEvents{"Available"});
}

TEST_F(HouseAds, AFailedLoadIsTriedAgainAfterTheSameWait) {
  Make(1.0f, true);
  Advance(1.0f);
  EXPECT_EQ(provider->state(), State::Failed);
  Advance(0.75f);
  EXPECT_EQ(provider->state(), State::Failed);
  provider->Update(0.25f);
  EXPECT_EQ(provider->state(), State::Failed);
  // A rewarded load that fails raises no event, so a listener learns of it only by the absence of
  // "Available". An interstitial in the same position raises "LoadFailed 1".
  EXPECT_TRUE(video.events.empty());
}

TEST_F(HouseAds, ASecondShowWhileACardIsUpIsRefusedAndTheFirstStillEarnsOnce) {
  Make(0.0f);
  provider->LoadInterstitial();
  // With no latency a single update makes both the rewarded card and the interstitial ready, so
  // the refusals below come from the card that is up and not from missing ads.
  provider->Update(0.25f);
  ASSERT_TRUE(provider->IsInterstitialReady());
  provider->ShowRewardedVideo();
  video.Take();
  inter.Take();
  provider->ShowRewardedVideo();
  provider->ShowInterstitial();
  EXPECT_EQ(video.Take(), kShowRefused);
  EXPECT_EQ(inter.Take(), AdEvents{"ShowFailed 2"});
  EXPECT_EQ(provider->state(), State::Showing);
  Advance(5.0f);
  // The countdown has already run out, so this Close finds no card to end. It must neither raise a
  // second "Closed" nor count as closed early.
  provider->Close();
  Advance(5.0f);
  EXPECT_EQ(video.Take(), (AdEvents{"Ended", "Rewarded 1", "Closed", "Available"}));
  EXPECT_EQ(closedEarly, 0);
  EXPECT_TRUE(provider->IsInterstitialReady()) << "the refused show left the loaded interstitial alone";
}

TEST_F(HouseAds, AnInterstitialLoadsWhenAskedAndClosesByThePlayerOrByItsCountdown) {
  Make(1.0f);
  Advance(5.0f);
  EXPECT_TRUE(inter.events.empty()) << "nothing loads an interstitial unasked";
  provider->ShowInterstitial();
  EXPECT_EQ(inter.Take(), AdEvents{"ShowFailed 2"});
  provider->LoadInterstitial();
  Advance(0.75f);
  EXPECT_FALSE(provider->IsInterstitialReady());
  provider->LoadInterstitial();  // already loading: the wait is not started again
  // The wait began with the first LoadInterstitial, so 0.75 + 0.25 reaches the latency. Had the
  // second call restarted it, the interstitial would not be ready here.
  provider->Update(0.25f);
  EXPECT_TRUE(provider->IsInterstitialReady());
  EXPECT_EQ(inter.Take(), AdEvents{"Ready"});
  provider->ShowInterstitial();
  EXPECT_FALSE(provider->IsInterstitialReady());
  EXPECT_FALSE(provider->showingRewarded());
  EXPECT_EQ(provider->state(), State::Showing);
  Advance(1.0f);
  EXPECT_EQ(inter.Take(), (AdEvents{"Opened", "ShowSucceeded"}));
  provider->Close();
  EXPECT_EQ(inter.Take(), AdEvents{"Closed"});
  provider->LoadInterstitial();
  Advance(1.0f);
  provider->ShowInterstitial();
  // The first interstitial used the five-second card, so this one gets the three-second card and
  // closes by itself after exactly three seconds.
  Advance(3.0f);
  EXPECT_EQ(inter.Take(), (AdEvents{"Ready", "Opened", "ShowSucceeded", "Closed"}));
  // An interstitial was closed by the player after one of its five seconds, yet the count stays at
  // zero: the early-close callback belongs to rewarded cards.
  EXPECT_EQ(closedEarly, 0);
  EXPECT_TRUE(video.Take() == AdEvents{"Available"}) << "the rewarded card loaded on its own and was not used";
}

TEST_F(HouseAds, AnInterstitialThatFindsNoFillFailsOnceAndIsNotRetriedUnasked) {
  Make(1.0f, true);
  provider->LoadInterstitial();
  Advance(1.0f);
  EXPECT_EQ(inter.Take(), AdEvents{"LoadFailed 1"});
  // Five more seconds would cover several attempts at a latency of one second. Silence shows that
  // the next attempt has to come from the caller.
  Advance(5.0f);
  EXPECT_TRUE(inter.events.empty());
  provider->LoadInterstitial();
  Advance(1.0f);
  EXPECT_EQ(inter.Take(), AdEvents{"LoadFailed 1"});
  EXPECT_FALSE(provider->IsInterstitialReady());
}

struct HouseBannerCase {
  const char* name;
  bool fillFails;
  AdEvents events;
  bool shownAfterDisplay;
};

void PrintTo(const HouseBannerCase& c, std::ostream* os) { *os << c.name; }

class HouseAdsBanner : public HouseAds, public ::testing::WithParamInterface<HouseBannerCase> {};

TEST_P(HouseAdsBanner, TheStripIsDrawnOnlyOnceLoadedAndDisplayed) {
  Make(1.0f, GetParam().fillFails);
  provider->LoadBanner(BannerPosition::Bottom);
  // A display request made before the banner has loaded is not remembered. The caller has to ask
  // again after "Loaded", as the second DisplayBanner below does.
  provider->DisplayBanner();
  EXPECT_FALSE(provider->bannerShown()) << "not loaded yet";
  Advance(1.0f);
  EXPECT_EQ(banner.Take(), GetParam().events);
  EXPECT_FALSE(provider->bannerShown()) << "a loaded banner stays hidden until displayed";
  provider->DisplayBanner();
  EXPECT_EQ(provider->bannerShown(), GetParam().shownAfterDisplay);
  provider->HideBanner();
  EXPECT_FALSE(provider->bannerShown());
  provider->DisplayBanner();
  // Destroying drops the loaded banner as well as hiding it, which is where it differs from
  // HideBanner. The position from LoadBanner is kept.
  provider->DestroyBanner();
  EXPECT_FALSE(provider->bannerShown());
  provider->DisplayBanner();
  EXPECT_FALSE(provider->bannerShown()) << "a destroyed banner must load again";
  EXPECT_EQ(provider->bannerPosition(), BannerPosition::Bottom);
}

INSTANTIATE_TEST_SUITE_P(Fill, HouseAdsBanner,
                         ::testing::Values(HouseBannerCase{"Loads", false, {"Loaded"}, true},
                                           HouseBannerCase{"NoFill", true, {"LoadFailed 1"}, false}),
                         [](const ::testing::TestParamInfo<HouseBannerCase>& p) { return std::string(p.param.name); });

TEST_F(HouseAds, NoTimePassesWhileTheApplicationIsPaused) {
  Make(0.0f);
  // With no latency, an update that adds no time is enough to finish loading.
  provider->Update(0.0f);
  provider->ShowRewardedVideo();
  Advance(1.0f);
  provider->OnApplicationPause(true);
  Advance(10.0f);
  // One of the five seconds was spent before the pause. The ten seconds of updates during it must
  // not count, or the player would earn the reward without watching.
  EXPECT_FLOAT_EQ(provider->secondsLeft(), 4.0f);
  provider->OnApplicationPause(false);
  Advance(4.0f);
  EXPECT_EQ(provider->secondsLeft(), 0.0f);
  // The countdown ends in the last update. The next card becomes available in a later one, so
  // "Closed" is still the newest event.
  EXPECT_EQ(video.events.back(), "Closed");
}

// The house adverts behind the real manager: the card's countdown decides what the caller hears.
class HouseAdsThroughTheManager : public test::ConfigFixture {
 protected:
  HouseAdsThroughTheManager() {
    LiveProfileAtLevel(1);
    auto owned = std::make_unique<HouseAdsProvider>(std::vector<HouseAd>{{"Tip", "", "", "Aim for the head.", 5.0f}},
                                                    HouseAdsProvider::Settings{1.0f, false});
    // The manager takes ownership in the next line, so the plain pointer is taken first. It is
    // valid only while the manager keeps this provider.
    house = owned.get();
    AdsManager::Instance()->SetProvider(std::move(owned));
  }
  // Runs frames for `span` seconds of time at 60 frames a second.
  void Seconds(float span) { Steps(static_cast<int>(span * 60.0f + 0.5f)); }

  HouseAdsProvider* house = nullptr;
};

TEST_F(HouseAdsThroughTheManager, TheRewardArrivesAfterTheCountdownAndAnEarlyCloseEarnsNothing) {
  for (const bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "watched");
    // The card needs one second to load. Sums of sixtieths are not exact, so the waits here stay a
    // tenth of a second away from each limit: 1.1 for 1.0, and 4.9 followed by 5.1 for 5.0.
    Seconds(1.1f);
    ASSERT_TRUE(AdsManager::Instance()->IsVideoReady());
    // The count carries over from the first round to the second, so each round compares it with
    // its own starting value.
    const int videosBefore = CurrentUser::main()->GetItem(ItemID::VIDEO_ADS);
    std::vector<bool> answers;
    AdsManager::Instance()->ShowRewardBasedVideo([&](bool earned) { answers.push_back(earned); });
    Seconds(4.9f);
    EXPECT_TRUE(answers.empty());
    if (closeEarly) house->Close();
    Seconds(0.2f);
    // The caller is answered exactly once in both rounds, with false after an early close. Without
    // that answer a screen waiting for the result would hear nothing.
    EXPECT_EQ(answers, std::vector<bool>{!closeEarly});
    EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::VIDEO_ADS) - videosBefore, closeEarly ? 0 : 1);
  }
}

TEST_F(HouseAdsThroughTheManager, TheBannerLoadsHiddenAndShowsWhenAScreenAsks) {
  AdsManager* ads = AdsManager::Instance();
  Seconds(0.5f);
  // The manager asks for the banner itself, since the test makes no load call. It is not ready
  // after 0.5 s and is ready after 1.1 s, in line with the latency of one second.
  EXPECT_FALSE(ads->isBannerReady());
  Seconds(0.6f);
  EXPECT_TRUE(ads->isBannerReady());
  EXPECT_FALSE(house->bannerShown());
  ads->OnShowBanner();
  EXPECT_TRUE(house->bannerShown());
  ads->OnHideBanner();
  EXPECT_FALSE(house->bannerShown());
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
  // The list may be empty when this check fails, so the message must not read the first fault
  // without looking.
  ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
  // rfind from position 0 matches only at the start, so each fault has to open with the file's
  // name and the path of the entry, such as "ads.json: ads[0].title:".
  EXPECT_EQ(faults[0].rfind(GetParam().fault, 0), 0u) << faults[0];
}

// An advert needs a title, a countdown above zero, and either an item or a tip but not both. When
// the choice between item and tip is at fault, the message names the whole entry, ads[0], because
// neither field alone is wrong. COIN is a known item that is refused all the same, so knowing the
// item is not enough.
INSTANTIATE_TEST_SUITE_P(
    Faults, HouseAdsFile,
    ::testing::Values(
        FileCase{"NoList", R"({})", "ads.json: ads:"}, FileCase{"EmptyList", R"({"ads": []})", "ads.json: ads:"},
        FileCase{"NoTitle", R"({"ads": [{"item": "OUTFIT_CLASSIC_KANA", "seconds": 5}]})", "ads.json: ads[0].title:"},
        FileCase{"ItemAndTip", R"({"ads": [{"title": "T", "item": "OUTFIT_CLASSIC_KANA", "tip": "Y", "seconds": 5}]})",
                 "ads.json: ads[0]:"},
        FileCase{"Neither", R"({"ads": [{"title": "T", "seconds": 5}]})", "ads.json: ads[0]:"},
        FileCase{"NotOurs", R"({"ads": [{"title": "T", "item": "Nope", "seconds": 5}]})", "ads.json: ads[0].item:"},
        FileCase{"NotForSale", R"({"ads": [{"title": "T", "item": "COIN", "seconds": 5}]})", "ads.json: ads[0].item:"},
        FileCase{"NoCountdown", R"({"ads": [{"title": "T", "tip": "Y", "seconds": 0}]})", "ads.json: ads[0].seconds:"}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST(HouseAdsContent, TheShippedListReadsCleanAndPromotesOurOwnThings) {
  std::vector<std::string> faults;
  const std::optional<std::vector<HouseAd>> ads =
      HouseAdsProvider::Read(std::filesystem::path(SLOWSHOT_TEST_CONTENT_DIR) / "ads/ads.json", faults);
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_TRUE(ads.has_value());
  bool weapon = false, outfit = false, tip = false;
  for (const HouseAd& ad : *ads) {
    weapon |= ad.item.rfind("WEAPON_", 0) == 0;
    outfit |= ad.item.rfind("OUTFIT_", 0) == 0;
    tip |= !ad.tip.empty();
  }
  // The list must hold at least one weapon, one outfit and one tip. Removing the last advert of a
  // kind from the content makes this fail, even if the list still reads without faults.
  EXPECT_TRUE(weapon && outfit && tip);
}

}  // namespace
}  // namespace game
