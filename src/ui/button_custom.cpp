/*
 * Asks the unlock configuration once, at start, and applies the answer to both looks and the
 * button. Missing references are skipped; a later unlock is not picked up here.
 */
#include "ui/button_custom.hpp"

#include "config/config_data_manager.hpp"

namespace game {

void ButtonCustom::Start() {
  unlocked_ = ConfigDataManager::Instance()->FeatureUnlockConfig().IsUnlocked(featureUnlock.featureID);
  if (engine::GameObject* open = objUnlocked.Get()) open->SetActive(unlocked_);
  if (engine::GameObject* locked = objLocked.Get()) locked->SetActive(!unlocked_);
  targetButton = GetComponent<engine::Button>();
  if (engine::Button* button = targetButton.Get()) button->SetInteractable(unlocked_);
}

}  // namespace game
