#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/item_counter.hpp"

namespace game {

// The coin and gem counter of the menu's top bar: two deep navy pills, each with its item's
// icon and its count (an ItemCounter that counts to each new number rather than jumping). When
// a count goes up (coins landing) its icon pops. The icons are where reward fly-ins aim: hand
// coinIcon and gemIcon to FxManager as tfCoin and tfGem.
class CurrencyBar : public engine::Component {
 public:
  // The coin and gem icon objects (the fly-in targets).
  engine::Ref<engine::GameObject> coinIcon;
  engine::Ref<engine::GameObject> gemIcon;
  // The counters on the pills' labels.
  engine::Ref<ItemCounter> coinCounter;
  engine::Ref<ItemCounter> gemCounter;
  // Scale an icon grows to when it pops, and the real seconds of the whole pop.
  float popScale = 1.3f;
  float popSeconds = 0.22f;

  // Builds the bar as a child of `parent`, against its right edge and centred on its height;
  // the counts read the live profile and count over `countSeconds` of real time.
  static CurrencyBar* Build(engine::RectTransform& parent, float countSeconds = 0.6f);

  // Grows `icon` to popScale and back over popSeconds of real time, from wherever an earlier pop left it.
  void Pop(engine::GameObject& icon);

  void LateUpdate() override;

 private:
  // Pops `icon` when `counter`'s count rose since the last look.
  void Watch(const engine::Ref<ItemCounter>& counter, const engine::Ref<engine::GameObject>& icon,
             std::optional<int>& seen);

  std::optional<int> coinsSeen_;
  std::optional<int> gemsSeen_;
};

}  // namespace game
