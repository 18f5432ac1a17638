#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// A message box: a title, a text and an OK button that closes it.
class PopupWarning : public Popup {
 public:
  engine::Ref<engine::Label> txtTitle;
  engine::Ref<engine::Label> txtDesc;
  engine::Ref<engine::Button> btnClose;

  // Makes the popup (inactive-ready) under the popup manager's object.
  static PopupWarning* Make(engine::Transform& parent);

  // Sets the texts shown.
  void OnSetText(const std::string& desc, const std::string& title);
  void OnShow() override;
  // The OK button: closes.
  void OnOk();
};

}  // namespace game
