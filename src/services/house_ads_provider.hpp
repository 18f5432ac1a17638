#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads_provider.hpp"

namespace game {

// One house advert: a card that promotes one of our own weapons or outfits (`item`) or gives a
// tip, on screen for `seconds` of countdown.
struct HouseAd {
  std::string title;
  std::string text;
  std::string item;
  std::string tip;
  float seconds = 0.0f;
};

// Adverts of our own, read from content/ads/ads.json, shown as full-screen cards with a countdown
// (drawn by the card screen from state(), current() and secondsLeft()). Any load takes
// `loadSeconds` of real time and then succeeds, or fails when `fillFails`. The rewarded card loads
// from the start and again after every show, a failed load being tried again after the same wait;
// an interstitial and the banner load when asked. A rewarded card earns its reward (ended, then
// rewarded) only when its countdown runs out; the player closing it before earns nothing. Any card
// closes by itself when its countdown runs out. Time passes only through Update, in unscaled
// seconds, and stands still while the application is paused.
class HouseAdsProvider : public AdsProvider {
 public:
  enum class State { Loading, Ready, Failed, Showing };

  struct Settings {
    float loadSeconds = 1.0f;
    bool fillFails = false;
  };

  // The advert list, relative to the content folder.
  static constexpr const char* kFile = "ads/ads.json";
  // The error code of a load that found no advert.
  static constexpr int kNoFill = 1;
  // The error code of a show with no card loaded, or while another is up.
  static constexpr int kNotReady = 2;

  // Reads the advert list from `file`; nullopt, with faults "file: field: what is wrong" appended
  // to `faults`, when the file is missing, holds no advert or an advert is malformed.
  static std::optional<std::vector<HouseAd>> Read(const std::filesystem::path& file, std::vector<std::string>& faults);
  // As Read, from `text` named `name` in faults.
  static std::optional<std::vector<HouseAd>> Parse(std::string_view text, std::string name,
                                                   std::vector<std::string>& faults);

  // Starts loading the rewarded card, the first of `ads` (not empty), at once.
  HouseAdsProvider(std::vector<HouseAd> ads, Settings settings);

  // House adverts need no key; the start is only logged.
  void Init(const std::string& applicationKey, const std::string& userId) override;
  // While paused no time passes for loading or for the card on screen.
  void OnApplicationPause(bool paused) override;
  // Advances the loads and the countdown on screen by `unscaledSeconds` of real time.
  void Update(float unscaledSeconds) override;
  // An interstitial card has loaded.
  bool IsInterstitialReady() const override { return interstitial_.state == State::Ready; }
  // Starts loading an interstitial card unless one is loading or loaded.
  void LoadInterstitial() override;
  // Puts the loaded interstitial card on screen; show failed when none is loaded or a card is up.
  void ShowInterstitial() override;
  // The rewarded card has loaded and no card is up.
  bool IsRewardedVideoAvailable() const override { return !showing_ && rewarded_.state == State::Ready; }
  // Puts the rewarded card on screen; show failed when it is not available.
  void ShowRewardedVideo() override;
  // Starts loading the banner strip at `position` unless it is loading or loaded.
  void LoadBanner(BannerPosition position) override;
  // The loaded banner strip is to be drawn.
  void DisplayBanner() override { bannerShown_ = banner_.state == State::Ready; }
  // The banner strip is not to be drawn.
  void HideBanner() override { bannerShown_ = false; }
  // The banner strip is not drawn and must be loaded again.
  void DestroyBanner() override;

  // The player closes the card on screen; before the countdown ends a rewarded one earns nothing.
  void Close();

  // Showing while a card is up; otherwise where the rewarded card's loading stands.
  State state() const { return showing_ ? State::Showing : rewarded_.state; }
  // The card on screen, or the one shown next.
  const HouseAd& current() const { return ads_[index_]; }
  // True while the card on screen is a rewarded one.
  bool showingRewarded() const { return showing_ && showingRewarded_; }
  // Seconds of countdown left on the card on screen (0 when none is).
  float secondsLeft() const;
  // Runs when a rewarded advert is closed before its countdown ends.
  void SetOnClosedEarly(std::function<void()> handler) { onClosedEarly_ = std::move(handler); }
  // The banner strip is loaded and is to be drawn.
  bool bannerShown() const { return bannerShown_; }
  // The edge of the screen the banner strip was loaded for.
  BannerPosition bannerPosition() const { return bannerPosition_; }
  // The card the banner strip promotes.
  const HouseAd& bannerAd() const { return ads_[bannerIndex_]; }

 private:
  // One advert's loading: Loading, then Ready or Failed; Failed also stands for none asked for.
  struct Load {
    State state = State::Failed;
    float waited = 0.0f;  // real seconds spent loading
  };

  // Advances `load` by `seconds` (a failed one too when it `retries`); true on the update in
  // which it finished.
  bool Advance(Load& load, float seconds, bool retries) const;
  void Begin(bool rewarded);
  void Finish(bool countdownDone);

  std::vector<HouseAd> ads_;
  Settings settings_;
  Load rewarded_{State::Loading};
  Load interstitial_;
  Load banner_;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  bool bannerShown_ = false;
  std::size_t bannerIndex_ = 0;
  bool showing_ = false;
  bool showingRewarded_ = false;
  bool paused_ = false;
  std::size_t index_ = 0;
  float elapsed_ = 0.0f;
  std::function<void()> onClosedEarly_;
};

}  // namespace game
