#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads_manager.hpp"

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

// Adverts of our own, read from content/ads/ads.json. An advert takes `loadSeconds` of real time
// to load, after which it is ready, or failed when `fillFails`; a failed load is tried again after
// the same wait. A rewarded advert earns its reward only when its countdown runs out; closing it
// early earns nothing. Time passes only through Update, in unscaled seconds.
class HouseAdsProvider : public AdsProvider {
 public:
  enum class State { Loading, Ready, Failed, Showing };

  struct Settings {
    float loadSeconds = 1.0f;
    bool fillFails = false;
  };

  // Reads the advert list from `file`; nullopt, with faults "file: field: what is wrong" appended
  // to `faults`, when the file is missing, holds no advert or an advert is malformed.
  static std::optional<std::vector<HouseAd>> Read(const std::filesystem::path& file,
                                                  std::vector<std::string>& faults);
  // As Read, from `text` named `name` in faults.
  static std::optional<std::vector<HouseAd>> Parse(std::string_view text, std::string name,
                                                   std::vector<std::string>& faults);

  // Starts loading the first of `ads` (not empty) at once.
  HouseAdsProvider(std::vector<HouseAd> ads, Settings settings);

  // Advances loading and the countdown on screen by `unscaledSeconds` of real time.
  void Update(float unscaledSeconds);
  // The player closes the card on screen; before the countdown ends a rewarded one earns nothing.
  void Close();

  // Shows the ready advert as a rewarded one; refused (`done(false)` at once) when none is ready.
  void ShowRewardedVideo(std::function<void(bool)> done) override;
  // Shows the ready advert as an interstitial; `done` at once when none is ready.
  void ShowInterstitial(std::function<void()> done) override;
  // The banner strip promotes the loaded advert once the first one has loaded.
  bool isBannerReady() const override { return bannerLoaded_; }
  void ShowBanner() override { bannerShown_ = true; }
  void HideBanner() override { bannerShown_ = false; }

  // Where loading and showing stand.
  State state() const { return state_; }
  // The advert loaded or on screen.
  const HouseAd& current() const { return ads_[index_]; }
  // Seconds of countdown left on the card on screen (0 when none is).
  float secondsLeft() const;
  // The card on screen is a rewarded one (its reward depends on the countdown).
  bool showingRewarded() const { return state_ == State::Showing && rewarded_; }
  // The game asked for the banner and has not hidden it since.
  bool bannerShown() const { return bannerShown_; }
  // Runs when a rewarded advert is closed before its countdown ends.
  void SetOnClosedEarly(std::function<void()> handler) { onClosedEarly_ = std::move(handler); }

 private:
  void Begin(bool rewarded);
  void Finish(bool countdownDone);
  void StartLoading();

  std::vector<HouseAd> ads_;
  Settings settings_;
  State state_ = State::Loading;
  std::size_t index_ = 0;
  float elapsed_ = 0.0f;
  bool rewarded_ = false;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  std::function<void(bool)> rewardDone_;
  std::function<void()> interstitialDone_;
  std::function<void()> onClosedEarly_;
};

}  // namespace game
