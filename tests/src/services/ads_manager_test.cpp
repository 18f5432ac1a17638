/*
 * Drives the adverts manager frame by frame against a fake provider that records the calls it
 * receives. Remote values decide at start-up which advert kinds are on, and the manager subscribes
 * as a listener only for those. A request passes through the manager to the provider, the test
 * plays the provider's events back through the listener, and the answer normally reaches the
 * caller in a later frame once the window has the focus. The tests watch that each request is
 * answered exactly once, and that the cool-down, the load retries and the banner state follow the
 * events.
 */
#include "services/ads_manager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/log_capture.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "src/config/config_fixture.hpp"
#include "src/services/fake_ads_provider.hpp"

namespace game::test {
namespace {

using RemoteValues = std::map<std::string, FirebaseRemote::Value>;

// The manager over a provider the test drives by hand, with a live profile at level 3 (the first
// level of interstitials by default) and every answer a request gets written down.
class Ads : public ConfigFixture {
 protected:
  Ads() { LiveProfileAtLevel(3); }
  // Focus and time scale are global and some tests change them, so they are put back for whatever
  // runs next.
  ~Ads() override {
    engine::Application::SetFocused(true);
    engine::Time::SetTimeScale(1.0f);
  }

  // Activates `remote` (empty: the defaults stand), sets the fake provider and runs the first
  // frame, in which the manager starts up.
  void StartUp(RemoteValues remote = {}) {
    // The remote values must be active before the first frame, because that is when the switches
    // are read.
    if (!remote.empty()) FirebaseAnalyticsManager::Instance()->remote->Activate(std::move(remote));
    auto owned = std::make_unique<FakeAdsProvider>();
    // The manager takes ownership of the provider, so a plain pointer is kept for steering it and
    // reading its calls.
    fake = owned.get();
    ads()->SetProvider(std::move(owned));
    Step();
  }
  AdsManager* ads() { return AdsManager::Instance(); }
  // The manager as the fake's listener of `kind`; stops the test when it did not subscribe.
  AdsListener& Heard(AdKind kind) {
    AdsListener* l = fake->listener(kind);
    if (l == nullptr) {
      std::fprintf(stderr, "the manager did not subscribe to advert kind %d\n", static_cast<int>(kind));
      std::abort();
    }
    return *l;
  }
  // Counts the answers, so a callback that runs twice is seen as well as one that never runs.
  void AskInterstitial() {
    ads()->ShowInterstitial([this] { ++closes; });
  }
  void AskVideo() {
    ads()->ShowRewardBasedVideo([this](bool earned) { answers.push_back(earned); });
  }
  // An interstitial shown and closed, and the frame in which its close is handled.
  void WatchInterstitial() {
    fake->interstitialReady = true;
    AskInterstitial();
    ASSERT_EQ(fake->calls.back(), "ShowInterstitial");
    // The advert is used up once shown. A test that wants another one has to set the flag again.
    fake->interstitialReady = false;
    Heard(AdKind::Interstitial).OnInterstitialAdClosed();
    Step();
  }
  int VideoAds() { return CurrentUser::main()->GetItem(ItemID::VIDEO_ADS); }
  int Sent(const std::string& name) {
    int n = 0;
    for (const auto& e : FirebaseAnalyticsManager::Instance()->sentEvents()) n += e.name == name ? 1 : 0;
    return n;
  }
  // Turns seconds into frames at 60 a second, rounded to the nearest: 44.5 seconds are 2670 frames
  // and 0.6 are 36.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds * 60.0f + 0.5f)); }

  FakeAdsProvider* fake = nullptr;
  int closes = 0;
  std::vector<bool> answers;
};

struct SwitchCase {
  const char* name;
  RemoteValues remote;
  std::vector<std::string> calls;  // in the first two frames
  bool inter, video, banner;       // subscribed kinds
};

// Makes the test framework print the case's name instead of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class AdsSwitches : public Ads, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AdsSwitches, StartUpStartsAndSubscribesOnlyWhatIsOn) {
  const SwitchCase& c = GetParam();
  engine::LogCapture capture;
  StartUp(c.remote);
  // The second frame is needed for the whole list of calls, which covers two frames.
  Step();
  EXPECT_TRUE(ads()->startedUp());
  EXPECT_TRUE(capture.Contains("AdsManager init"));
  EXPECT_EQ(fake->calls, c.calls);
  EXPECT_EQ(fake->listener(AdKind::Interstitial) != nullptr, c.inter);
  EXPECT_EQ(fake->listener(AdKind::RewardedVideo) != nullptr, c.video);
  EXPECT_EQ(fake->listener(AdKind::Banner) != nullptr, c.banner);
  EXPECT_EQ(ads()->isEnableInter, c.inter);
  EXPECT_EQ(ads()->isEnableVideo, c.video);
  EXPECT_EQ(ads()->isEnableBanner, c.banner);
  // With all three kinds off the provider is never initialised, and the pause must not reach it
  // either.
  engine.NotifyPause(true);
  EXPECT_EQ(fake->paused, c.inter || c.video || c.banner) << "the pause reaches the provider while anything is on";
}

// The banner is hidden straight after its load is asked for, so that it does not appear before a
// screen wants it.
const std::vector<std::string> kAllCalls = {"Init slowshot-house with user", "LoadBanner bottom", "HideBanner",
                                            "LoadInterstitial"};

// A value of 2 for the banner switches it off just as 0 does. With an empty map the defaults leave
// all three kinds on.
INSTANTIATE_TEST_SUITE_P(
    Remote, AdsSwitches,
    ::testing::Values(
        SwitchCase{"Defaults", {}, kAllCalls, true, true, true},
        SwitchCase{"AllOne", {{"show_inter", 1}, {"show_video", 1}, {"show_banner", 1}}, kAllCalls, true, true, true},
        SwitchCase{"InterOff",
                   {{"show_inter", 0}},
                   {"Init slowshot-house with user", "LoadBanner bottom", "HideBanner"},
                   false,
                   true,
                   true},
        SwitchCase{"OnlyVideo",
                   {{"show_inter", 0}, {"show_banner", 2}},
                   {"Init slowshot-house with user"},
                   false,
                   true,
                   false},
        SwitchCase{"AllOff", {{"show_inter", 0}, {"show_video", 0}, {"show_banner", 0}}, {}, false, false, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.name); });

TEST_F(Ads, BelowTheInterstitialLevelNoAdvertShowsAndTheCallbackRunsAtOnce) {
  StartUp();
  fake->interstitialReady = true;
  // Levels 1 and 2 skip the advert and run the callback within the call. At level 3 the advert
  // goes up, so the callback is still outstanding when the loop ends.
  for (const int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    SetLevel(level);
    closes = 0;
    AskInterstitial();
    EXPECT_EQ(fake->Count("ShowInterstitial"), level >= 3 ? 1 : 0);
    EXPECT_EQ(closes, level >= 3 ? 0 : 1);
  }
  // Closing the advert from level 3 settles the request that was left open.
  Heard(AdKind::Interstitial).OnInterstitialAdClosed();
  Step();
  EXPECT_EQ(closes, 1);
}

TEST_F(Ads, TwoLevelEndsWithinTheCoolDownShowOneAdvertEvenWhileTheGameIsPaused) {
  StartUp();
  WatchInterstitial();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Sent("show_inter"), 1);
  EXPECT_FLOAT_EQ(ads()->timeShowInter, 45.0f);
  // The cool-down runs in real time, also while the game's time stands still.
  engine::Time::SetTimeScale(0.0f);
  const float providerTime = fake->updatedSeconds;
  // Leaves about half a second of the 45, so the next request shows nothing and its callback runs
  // at once, although an advert is ready.
  Seconds(44.5f);
  EXPECT_NEAR(fake->updatedSeconds - providerTime, 44.5f, 0.01f) << "the provider's time is real time too";
  fake->interstitialReady = true;
  AskInterstitial();
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_EQ(closes, 2);
  // Makes 45.1 seconds in all, just past the cool-down.
  Seconds(0.6f);
  AskInterstitial();
  EXPECT_EQ(fake->Count("ShowInterstitial"), 2);
  EXPECT_EQ(closes, 2) << "the advert is up: the callback waits for its close";
}

TEST_F(Ads, AnEarnedVideoBlocksTheInterstitialForTheCoolDown) {
  // The remote value replaces the default cool-down of 45 seconds.
  StartUp({{"time_show_inter", 30}});
  fake->videoAvailable = true;
  fake->interstitialReady = true;
  AskVideo();
  fake->PlayVideo(true);
  Step();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(ads()->timeShowInter, 30.0f);
  // An interstitial is ready, so the cool-down started by the video is what holds it back. The
  // caller is still answered at once.
  AskInterstitial();
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
  EXPECT_EQ(closes, 1);
  Seconds(30.1f);
  AskInterstitial();
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
}

TEST_F(Ads, WithRewardedVideosSwitchedOffEveryRequestIsRefusedAtOnce) {
  StartUp({{"show_video", 0}});
  // A video is available, so the refusals come from the switch alone.
  fake->videoAvailable = true;
  AskVideo();
  AskVideo();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(fake->Count("ShowRewardedVideo"), 0);
  EXPECT_EQ(Sent("show_video"), 0);
}

TEST_F(Ads, TheDeveloperSwitchAnswersTrueAtOnceWithOrWithoutAnAdvert) {
  StartUp();
  // From here a request is granted without playing anything. No watched video is counted and no
  // cool-down starts, even when an advert is available.
  ads()->SetEnableVideo(true);
  for (const bool available : {false, true}) {
    SCOPED_TRACE(available);
    fake->videoAvailable = available;
    answers.clear();
    AskVideo();
    EXPECT_EQ(answers, std::vector<bool>{true});
  }
  EXPECT_EQ(fake->Count("ShowRewardedVideo"), 0);
  EXPECT_EQ(VideoAds(), 0);
  EXPECT_LE(ads()->timeShowInter, 0.0f);
}

// The two events a video may report before its close, and whether the player should be paid for
// that combination.
struct VideoCase {
  const char* name;
  bool ended;
  bool rewarded;
  bool earned;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class AdsVideoEnd : public Ads, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(AdsVideoEnd, TheVideoEarnsWhenRewardedOrWatchedToItsEnd) {
  const VideoCase& c = GetParam();
  StartUp();
  fake->videoAvailable = true;
  AskVideo();
  EXPECT_EQ(Sent("show_video"), 1);
  EXPECT_EQ(fake->calls.back(), "ShowRewardedVideo");
  AdsListener& video = Heard(AdKind::RewardedVideo);
  video.OnRewardedVideoAdOpened();
  // Either event is enough on its own, and both together still count as one video. A close with
  // neither earns nothing.
  if (c.ended) video.OnRewardedVideoAdEnded();
  if (c.rewarded) video.OnRewardedVideoAdRewarded({5, "coins"});
  video.OnRewardedVideoAdClosed();
  EXPECT_TRUE(answers.empty()) << "the answer waits for the next frame";
  // Several frames are run, so that an answer given a second time would show up in the list.
  Steps(3);
  EXPECT_EQ(answers, std::vector<bool>{c.earned});
  EXPECT_EQ(VideoAds(), c.earned ? 1 : 0);
  EXPECT_EQ(ads()->timeShowInter > 0.0f, c.earned);
}

INSTANTIATE_TEST_SUITE_P(Events, AdsVideoEnd,
                         ::testing::Values(VideoCase{"ClosedEarly", false, false, false},
                                           VideoCase{"EndedOnly", true, false, true},
                                           VideoCase{"RewardedOnly", false, true, true},
                                           VideoCase{"EndedAndRewarded", true, true, true}),
                         [](const ::testing::TestParamInfo<VideoCase>& p) { return std::string(p.param.name); });

// The earned mark must be cleared between videos, or the second one, closed early, would be paid
// for by the first.
TEST_F(Ads, AVideoStartedAfterAnEarnedOneStartsUnearned) {
  StartUp();
  fake->videoAvailable = true;
  AskVideo();
  fake->PlayVideo(true);
  Step();
  AskVideo();
  fake->PlayVideo(false);
  Step();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(VideoAds(), 1);
}

TEST_F(Ads, TheCloseIsHandledOnlyOnceTheWindowHasTheFocusAgain) {
  StartUp();
  fake->videoAvailable = true;
  fake->interstitialReady = true;
  AskVideo();
  AskInterstitial();
  // Both adverts end while the window is out of focus. The answers, the count of videos and the
  // analytics event must all wait.
  engine::Application::SetFocused(false);
  fake->PlayVideo(true);
  Heard(AdKind::Interstitial).OnInterstitialAdClosed();
  // Half a second of frames goes by without an answer, so time alone does not release the pending
  // closes.
  Steps(30);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(VideoAds(), 0);
  EXPECT_EQ(Sent("show_inter"), 0);
  engine::Application::SetFocused(true);
  Step();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(VideoAds(), 1);
  EXPECT_EQ(Sent("show_inter"), 1);
}

TEST_F(Ads, FailedInterstitialLoadsAreRetriedAfterZeroFiveAndTenSeconds) {
  StartUp();
  std::vector<double> asked;
  // The limit of 2400 frames is 40 seconds. The waits add up to 5 + 10 + 15 = 30, so four requests
  // fit, and a manager that stops asking cannot hang the test.
  for (int frame = 0; frame < 60 * 40 && asked.size() < 4; ++frame) {
    const int before = fake->Count("LoadInterstitial");
    Step();
    // Only a frame in which a new load was asked for is noted and answered with a failure.
    if (fake->Count("LoadInterstitial") == before) continue;
    asked.push_back(engine::Time::time());
    Heard(AdKind::Interstitial).OnInterstitialAdLoadFailed({3, "no fill"});
  }
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_LT(asked[0], 0.05);
  // Each failure in a row adds five seconds to the wait before the next request.
  EXPECT_NEAR(asked[1] - asked[0], 5.0, 0.05);
  EXPECT_NEAR(asked[2] - asked[1], 10.0, 0.05);
  EXPECT_NEAR(asked[3] - asked[2], 15.0, 0.05);
  // A shown advert starts the waits over.
  WatchInterstitial();
  // The wait is back at zero, so the next load is asked for in the very frame that handles the
  // close.
  EXPECT_EQ(ads()->timeTryRequestInter, 0.0f);
  EXPECT_EQ(fake->calls.back(), "LoadInterstitial");
}

TEST_F(Ads, AShowThatFailsAnswersOnceAndNothingLaterAnswersAgain) {
  StartUp();
  fake->interstitialReady = true;
  fake->videoAvailable = true;
  AskInterstitial();
  fake->interstitialReady = false;
  Heard(AdKind::Interstitial).OnInterstitialAdShowFailed({4, "broken"});
  // A failed show is answered inside the event itself; no frame has run since the request.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(fake->calls.back(), "LoadInterstitial") << "a new one is asked for at once";
  AskVideo();
  Heard(AdKind::RewardedVideo).OnRewardedVideoAdShowFailed({4, "broken"});
  EXPECT_EQ(answers, std::vector<bool>{false});
  // A provider that still reports a close afterwards does not answer the requests twice.
  Heard(AdKind::Interstitial).OnInterstitialAdClosed();
  // The late events even report an earned video, but the request has already been refused and must
  // stay so.
  fake->PlayVideo(true);
  Steps(3);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Ads, TheBannerLoadsHiddenAndShowsOnlyWhenOnAndLoaded) {
  StartUp();
  ads()->OnShowBanner();
  EXPECT_EQ(fake->calls.back(), "HideBanner") << "not loaded: the screen's ask hides it";
  fake->calls.clear();
  Heard(AdKind::Banner).OnBannerAdLoaded();
  // Ready means that a load was reported, not that the banner is on screen.
  EXPECT_TRUE(ads()->isBannerReady());
  // A banner may load again while it is on display, so a repeated load must not hide it.
  Heard(AdKind::Banner).OnBannerAdLoaded();
  EXPECT_EQ(fake->calls, std::vector<std::string>{"HideBanner"}) << "only the first load hides it";
  ads()->OnShowBanner();
  EXPECT_EQ(fake->calls.back(), "DisplayBanner");
  ads()->SetEnableBanner(false);
  fake->calls.clear();
  ads()->OnShowBanner();
  ads()->OnHideBanner();
  EXPECT_TRUE(fake->calls.empty()) << "a banner switched off is left alone";
  // Destroying works even with the banner switched off. It hides the banner first and clears the
  // ready state.
  ads()->OnDestroyBanner();
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"HideBanner", "DestroyBanner"}));
  EXPECT_FALSE(ads()->isBannerReady());
}

TEST_F(Ads, ANewProviderAnswersTheRequestsTheOldOneWasShowingAndIsStartedAtOnce) {
  StartUp();
  fake->videoAvailable = true;
  fake->interstitialReady = true;
  AskVideo();
  AskInterstitial();
  ASSERT_TRUE(answers.empty());
  auto owned = std::make_unique<FakeAdsProvider>();
  FakeAdsProvider* next = owned.get();
  // The old provider reports no close here, so both answers come from the exchange itself. Without
  // them the callers would wait for events that can no longer arrive.
  ads()->SetProvider(std::move(owned));
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(closes, 1);
  // The manager had already started up, so the new provider is initialised within the call. No
  // frame has run yet, and no interstitial load is among its calls.
  EXPECT_EQ(next->calls,
            (std::vector<std::string>{"Init slowshot-house with user", "LoadBanner bottom", "HideBanner"}));
  EXPECT_NE(next->listener(AdKind::RewardedVideo), nullptr);
}

TEST_F(Ads, WithoutAProviderVideosAreRefusedAndInterstitialsSkipped) {
  // The result is dropped on purpose: the call is there so that the manager exists before the
  // frame in which it starts up.
  ads();
  Step();
  ASSERT_TRUE(ads()->startedUp());
  AskVideo();
  AskInterstitial();
  // Neither request may be left hanging: the video is refused and the interstitial's callback runs
  // as if the advert were over.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace game::test
