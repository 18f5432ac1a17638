#pragma once

#include <string>
#include <vector>

#include "services/ads_provider.hpp"

namespace game::test {

// A provider a test drives by hand: it records every call made to it ("LoadInterstitial",
// "LoadBanner bottom" ...), answers the readiness questions from its two switches and raises only
// the events the test raises through listener(kind).
class FakeAdsProvider : public AdsProvider {
 public:
  bool interstitialReady = false;
  bool videoAvailable = false;
  std::vector<std::string> calls;
  bool paused = false;

  void Init(const std::string& applicationKey, const std::string& userId) override {
    calls.push_back("Init " + applicationKey + (userId.empty() ? " without user" : " with user"));
  }
  void OnApplicationPause(bool value) override { paused = value; }
  void Update(float unscaledSeconds) override { updatedSeconds += unscaledSeconds; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  bool IsRewardedVideoAvailable() const override { return videoAvailable; }
  void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
  void LoadBanner(BannerPosition position) override {
    calls.push_back(position == BannerPosition::Top ? "LoadBanner top" : "LoadBanner bottom");
  }
  void DisplayBanner() override { calls.push_back("DisplayBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void DestroyBanner() override { calls.push_back("DestroyBanner"); }

  // How many of `calls` are `call`.
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  // Raises a rewarded video's events from its opening to its close: watched to the end (ended,
  // rewarded) or closed early.
  void PlayVideo(bool watchedToTheEnd) {
    AdsListener* l = listener(AdKind::RewardedVideo);
    l->OnRewardedVideoAdOpened();
    l->OnRewardedVideoAdStarted();
    if (watchedToTheEnd) {
      l->OnRewardedVideoAdEnded();
      l->OnRewardedVideoAdRewarded({1, "coins"});
    }
    l->OnRewardedVideoAdClosed();
  }

  float updatedSeconds = 0.0f;
};

}  // namespace game::test
