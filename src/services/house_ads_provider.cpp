/*
 * Reads a list of advert cards from JSON and plays the part of an advert network with them, using
 * timers in place of real loading. Update drives everything: it advances the three loads, reports
 * their results to the listener of each advert kind, then runs the countdown of the card on
 * screen. Rewarded and interstitial cards share one screen slot and one position in the list,
 * while the banner keeps its own position. Begin and Finish bracket each show, and the list must
 * not be empty because positions wrap by its size.
 */
#include "services/house_ads_provider.hpp"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/platform/json_reader.hpp"
#include "profile/item_id.hpp"

namespace game {

namespace {

// The longest countdown a card may ask for.
constexpr float kMaxCountdownSeconds = 60.0f;

std::optional<std::vector<HouseAd>> AdsFromJson(const std::optional<engine::JsonValue>& json) {
  if (!json || !json->ExpectObject()) return std::nullopt;
  // Faults do not stop the reading, so one pass can report several bad entries; a count above this
  // one at the end rejects the whole list, good entries included.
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
    // Equal emptiness covers both mistakes at once: both fields empty, or both filled in.
    if (ad.item.empty() == ad.tip.empty())
      entry.Fault("names neither an item nor a tip, or both; a card promotes one thing");
    if (!ad.item.empty()) {
      // An unknown name gives no id, and the check on `id` below has to come first because the
      // value is then dereferenced.
      const std::optional<ItemID> id = ItemIDFromName(ad.item);
      // The player's own weapons and outfits; enemies' weapons (900 on) are not for the player.
      const bool ours = id && ItemIDValue(*id) < 900 && (IsWeapon(*id) || IsOutfit(*id));
      if (!ours) entry.FaultAt("item", "\"" + ad.item + "\" is not one of the game's weapons or outfits");
    }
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

void HouseAdsProvider::Init(const std::string& applicationKey, const std::string& userId) {
  spdlog::debug("ads: house adverts started (key {}, user {})", applicationKey, userId);
}

void HouseAdsProvider::OnApplicationPause(bool paused) { paused_ = paused; }

// Only a load in progress collects time, or a failed one when `retries` is set. With loadSeconds
// 1.0 and updates of 0.4 s, waited reaches 0.4, 0.8 and 1.2, so the third call finishes the load
// and returns true. Clearing waited makes a retry wait the full time again.
bool HouseAdsProvider::Advance(Load& load, float seconds, bool retries) const {
  if (load.state != State::Loading && !(retries && load.state == State::Failed)) return false;
  load.waited += seconds;
  if (load.waited < settings_.loadSeconds) return false;
  load.waited = 0.0f;
  load.state = settings_.fillFails ? State::Failed : State::Ready;
  return true;
}

void HouseAdsProvider::Update(float unscaledSeconds) {
  if (paused_) return;
  // A rewarded card that failed to load is tried again after the same wait.
  if (Advance(rewarded_, unscaledSeconds, true)) {
    if (rewarded_.state == State::Ready) {
      if (AdsListener* l = listener(AdKind::RewardedVideo)) l->OnRewardedVideoAvailabilityChanged(true);
    } else {
      spdlog::debug("ads: house rewarded advert failed to load");
    }
  }
  // No retry here: Failed is also the state of an interstitial nobody asked for, so retrying would
  // load one unasked. The same holds for the banner.
  if (Advance(interstitial_, unscaledSeconds, false)) {
    if (AdsListener* l = listener(AdKind::Interstitial)) {
      if (interstitial_.state == State::Ready) {
        l->OnInterstitialAdReady();
      } else {
        l->OnInterstitialAdLoadFailed({kNoFill, "no house advert to fill the interstitial"});
      }
    }
  }
  if (Advance(banner_, unscaledSeconds, false)) {
    if (AdsListener* l = listener(AdKind::Banner)) {
      if (banner_.state == State::Ready) {
        l->OnBannerAdLoaded();
      } else {
        l->OnBannerAdLoadFailed({kNoFill, "no house advert to fill the banner"});
      }
    }
  }
  // This runs after the load events, so a card that a listener opens from one of them already has
  // this update's seconds counted.
  if (showing_) {
    elapsed_ += unscaledSeconds;
    if (elapsed_ >= current().seconds) Finish(true);
  }
}

void HouseAdsProvider::LoadInterstitial() {
  // A load under way keeps the time it has waited, and a ready card stays ready, so repeated calls
  // do no harm.
  if (interstitial_.state == State::Failed) interstitial_ = {State::Loading, 0.0f};
}

void HouseAdsProvider::ShowInterstitial() {
  if (showing_ || interstitial_.state != State::Ready) {
    if (AdsListener* l = listener(AdKind::Interstitial))
      l->OnInterstitialAdShowFailed({kNotReady, "no house interstitial is ready"});
    return;
  }
  // The loaded card is used up here; the default state is Failed, so the next interstitial needs
  // another LoadInterstitial.
  interstitial_ = {};
  Begin(false);
  if (AdsListener* l = listener(AdKind::Interstitial)) {
    l->OnInterstitialAdOpened();
    l->OnInterstitialAdShowSucceeded();
  }
}

void HouseAdsProvider::ShowRewardedVideo() {
  AdsListener* l = listener(AdKind::RewardedVideo);
  if (!IsRewardedVideoAvailable()) {
    spdlog::info("ads: no house advert is ready for a rewarded video");
    if (l != nullptr) l->OnRewardedVideoAdShowFailed({kNotReady, "no house advert is ready"});
    return;
  }
  // rewarded_ stays Ready during the show; availability is false only because showing_ is set.
  // Finish is what restarts the load.
  Begin(true);
  if (l != nullptr) {
    l->OnRewardedVideoAvailabilityChanged(false);
    l->OnRewardedVideoAdOpened();
    l->OnRewardedVideoAdStarted();
  }
}

void HouseAdsProvider::LoadBanner(BannerPosition position) {
  bannerPosition_ = position;
  // The position above is updated even when the load is already running or done.
  if (banner_.state == State::Failed) banner_ = {State::Loading, 0.0f};
}

void HouseAdsProvider::DestroyBanner() {
  bannerShown_ = false;
  banner_ = {};
  // Each destroyed banner moves on to the next card: with three adverts, index 2 goes back to 0.
  bannerIndex_ = (bannerIndex_ + 1) % ads_.size();
}

void HouseAdsProvider::Close() {
  // Without this check a stray call would skip an advert and send closing events for no card.
  if (showing_) Finish(false);
}

float HouseAdsProvider::secondsLeft() const { return showing_ ? std::max(0.0f, current().seconds - elapsed_) : 0.0f; }

void HouseAdsProvider::Begin(bool rewarded) {
  showing_ = true;
  showingRewarded_ = rewarded;
  elapsed_ = 0.0f;
}

// Ends the card on screen, for Update when the countdown runs out and for Close when the player
// leaves early. A rewarded card sends ended, rewarded and closed in the first case; in the second
// the early-close handler runs and then closed is sent. Nothing in this object is written after
// the first event, so a listener may open a ready interstitial from inside one.
void HouseAdsProvider::Finish(bool countdownDone) {
  // The card is gone and the next one starts loading before the events go out, so a listener
  // that asks again is told the truth.
  showing_ = false;
  index_ = (index_ + 1) % ads_.size();
  if (!showingRewarded_) {
    if (AdsListener* l = listener(AdKind::Interstitial)) l->OnInterstitialAdClosed();
    return;
  }
  // Availability is announced again by Update once this load succeeds.
  rewarded_ = {State::Loading, 0.0f};
  AdsListener* l = listener(AdKind::RewardedVideo);
  if (countdownDone && l != nullptr) {
    l->OnRewardedVideoAdEnded();
    l->OnRewardedVideoAdRewarded({1, "house reward"});
  }
  if (!countdownDone && onClosedEarly_) onClosedEarly_();
  if (l != nullptr) l->OnRewardedVideoAdClosed();
}

}  // namespace game
