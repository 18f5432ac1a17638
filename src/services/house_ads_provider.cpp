#include "services/house_ads_provider.hpp"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

// The longest countdown a card may ask for.
constexpr float kMaxCountdownSeconds = 60.0f;

std::optional<std::vector<HouseAd>> AdsFromJson(const std::optional<engine::JsonValue>& json) {
  if (!json || !json->ExpectObject()) return std::nullopt;
  const std::size_t before = json->faultCount();
  const std::optional<engine::JsonValue> list = json->Array("ads");
  if (!list) return std::nullopt;
  std::vector<HouseAd> ads;
  for (const engine::JsonValue& entry : list->Elements()) {
    if (!entry.ExpectObject()) continue;
    HouseAd ad;
    ad.title = entry.Text("title").value_or("");
    ad.text = entry.TextOr("text", "");
    ad.item = entry.TextOr("item", "");
    ad.tip = entry.TextOr("tip", "");
    ad.seconds = entry.Float("seconds", 0.5f, kMaxCountdownSeconds).value_or(0.0f);
    if (ad.item.empty() == ad.tip.empty())
      entry.Fault("names neither an item nor a tip, or both; a card promotes one thing");
    ads.push_back(std::move(ad));
  }
  if (ads.empty()) list->Fault("lists no advert");
  if (json->faultCount() != before) return std::nullopt;
  return ads;
}

}  // namespace

std::optional<std::vector<HouseAd>> HouseAdsProvider::Read(const std::filesystem::path& file,
                                                           std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  return AdsFromJson(reader.Load(file));
}

std::optional<std::vector<HouseAd>> HouseAdsProvider::Parse(std::string_view text, std::string name,
                                                            std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  return AdsFromJson(reader.Parse(text, std::move(name)));
}

HouseAdsProvider::HouseAdsProvider(std::vector<HouseAd> ads, Settings settings)
    : ads_(std::move(ads)), settings_(settings) {}

void HouseAdsProvider::Update(float unscaledSeconds) {
  elapsed_ += unscaledSeconds;
  switch (state_) {
    case State::Loading:
    case State::Failed:
      if (elapsed_ < settings_.loadSeconds) return;
      elapsed_ = 0.0f;
      state_ = settings_.fillFails ? State::Failed : State::Ready;
      if (state_ == State::Failed) spdlog::info("ads: house advert failed to load");
      bannerLoaded_ = bannerLoaded_ || state_ == State::Ready;
      return;
    case State::Showing:
      if (elapsed_ >= current().seconds) Finish(true);
      return;
    case State::Ready:
      elapsed_ = 0.0f;
      return;
  }
}

void HouseAdsProvider::Close() {
  if (state_ == State::Showing) Finish(false);
}

void HouseAdsProvider::ShowRewardedVideo(std::function<void(bool)> done) {
  if (state_ != State::Ready) {
    spdlog::info("ads: no house advert is ready for a rewarded video");
    if (done) done(false);
    return;
  }
  Begin(true);
  rewardDone_ = std::move(done);
}

void HouseAdsProvider::ShowInterstitial(std::function<void()> done) {
  if (state_ != State::Ready) {
    if (done) done();
    return;
  }
  Begin(false);
  interstitialDone_ = std::move(done);
}

float HouseAdsProvider::secondsLeft() const {
  return state_ == State::Showing ? std::max(0.0f, current().seconds - elapsed_) : 0.0f;
}

void HouseAdsProvider::Begin(bool rewarded) {
  state_ = State::Showing;
  elapsed_ = 0.0f;
  rewarded_ = rewarded;
}

void HouseAdsProvider::Finish(bool countdownDone) {
  // The next advert starts loading before the callbacks run, so one of them may already ask for
  // it and be told it is not ready.
  std::function<void(bool)> rewardDone = std::move(rewardDone_);
  std::function<void()> interstitialDone = std::move(interstitialDone_);
  rewardDone_ = nullptr;
  interstitialDone_ = nullptr;
  const bool rewarded = rewarded_;
  StartLoading();
  if (!rewarded) {
    if (interstitialDone) interstitialDone();
    return;
  }
  if (!countdownDone && onClosedEarly_) onClosedEarly_();
  if (rewardDone) rewardDone(countdownDone);
}

void HouseAdsProvider::StartLoading() {
  index_ = (index_ + 1) % ads_.size();
  state_ = State::Loading;
  elapsed_ = 0.0f;
}

}  // namespace game
