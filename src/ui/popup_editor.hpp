#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// The developer panel: jump the profile to a level, grant every weapon and outfit, switch the
// adverts and the video cheat, make the hero unkillable, hide the menu's bars and wipe all data.
// Each switch's button reads the action a tap performs ("Disable" while it is on). The level and
// the grants act on Apply; everything else acts at once.
class PopupEditor : public Popup {
 public:
  static constexpr const char* strDisable = "Disable";
  static constexpr const char* strEnable = "Enable";

  // The level to jump to, as typed (digits only).
  engine::Ref<engine::Label> inputLevel;
  engine::Ref<engine::Label> txtBannerAds;
  engine::Ref<engine::Label> txtInterAds;
  engine::Ref<engine::Label> txtVideoAds;
  engine::Ref<engine::Label> txtOutfit;
  engine::Ref<engine::Label> txtWeapon;
  engine::Ref<engine::Label> txtNerverDie;
  engine::Ref<engine::Label> txtShowUI;
  // What the last level jump or wipe said (a refused level says why).
  engine::Ref<engine::Label> txtStatus;
  bool isUnlockOutfit = false;
  bool isUnlockWeapon = false;

  engine::Ref<engine::Button> btnBannerAds;
  engine::Ref<engine::Button> btnInterAds;
  engine::Ref<engine::Button> btnVideoAds;
  engine::Ref<engine::Button> btnOutfit;
  engine::Ref<engine::Button> btnWeapon;
  engine::Ref<engine::Button> btnNerverDie;
  engine::Ref<engine::Button> btnShowUI;
  engine::Ref<engine::Button> btnClearData;
  engine::Ref<engine::Button> btnSetup;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnLevelDown;
  engine::Ref<engine::Button> btnLevelUp;

  // Makes the popup under the popup manager's object.
  static PopupEditor* Make(engine::Transform& parent);

  void OnShow() override;
  // Puts `text` in the level field, as typing it would.
  void SetInputText(const std::string& text);
  // Jumps the profile to the typed level: refused, with a message, when it does not parse or
  // lies outside the levels there are; true when the jump was made.
  bool SetLevel();
  void OnLabelAds();
  void OnLabelOutfit();
  void OnLabelNerverDie();
  void OnLabelShowUI();
  void OnBannerAds();
  void OnInterAds();
  void OnVideoAds();
  // Wipes the profile and every stored value; the level field shows the fresh profile's level.
  void OnClearData();
  void OnOutfit();
  void OnWeapon();
  void OnNerverDie();
  void OnShowUI();
  // The confirm button: the level jump, then the grants switched on (one profile write), then
  // Close.
  void OnSetup();
  // Steps the level field down or up by one.
  void OnLevelDown();
  void OnLevelUp();

 private:
  void StepLevel(int by);
  void Say(const std::string& text);
};

}  // namespace game
