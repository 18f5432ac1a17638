/*
 * Opens the update popup under different remote values of type_update and checks whether the
 * player can get rid of it. Only the value 1 allows that; 0, 2 and an unset value hold the popup
 * open against both the back key and Close(). The store button must request one page and leave the
 * popup open. The fixture clears the recorded URLs before and after each test.
 */
#include "ui/popup_update_game.hpp"

#include <gtest/gtest.h>

#include "engine/platform/url_opener.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "tests/src/ui/level_end_fixture.hpp"

namespace game::test {
namespace {

// The update popup with the game's real popups; the remote values are set by each case.
class UiUpdateGame : public LevelEnd {
 protected:
  UiUpdateGame() {
    engine::UrlOpener::Reset();
    Steps(2);
  }
  ~UiUpdateGame() override {
    *FirebaseAnalyticsManager::Instance()->remote = FirebaseRemote{};
    engine::UrlOpener::Reset();
  }
  PopupUpdateGame* OpenWith(std::optional<int> typeUpdate) {
    FirebaseRemote& remote = *FirebaseAnalyticsManager::Instance()->remote;
    // Starts from blank values, so that the number activated by the previous case does not linger
    // into the unset case, which activates nothing.
    remote = FirebaseRemote{};
    if (typeUpdate) remote.Activate({{"type_update", std::int64_t{*typeUpdate}}});
    popups()->OpenPopup(PopupID::PopupUpdateGame);
    Seconds(0.4f);
    return Get<PopupUpdateGame>(PopupID::PopupUpdateGame);
  }
};

TEST_F(UiUpdateGame, OnlyAnOptionalUpdateCanBeClosedByItsButtonOrTheBackKey) {
  struct Case {
    std::optional<int> typeUpdate;
    bool optional;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{std::nullopt, false}}) {
    SCOPED_TRACE(testing::Message() << "type_update " << (c.typeUpdate ? std::to_string(*c.typeUpdate) : "unset"));
    PopupUpdateGame* update = OpenWith(c.typeUpdate);
    EXPECT_EQ(update->objButtonClose->activeInHierarchy(), c.optional);
    Back();
    Seconds(1.2f);
    EXPECT_EQ(IsOpen(PopupID::PopupUpdateGame), !c.optional) << "the back key";
    // For type 1 the back key has already closed the popup, so this call also shows that a second
    // close changes nothing.
    update->Close();
    Seconds(1.2f);
    EXPECT_EQ(IsOpen(PopupID::PopupUpdateGame), !c.optional) << "a close from code";
    if (IsOpen(PopupID::PopupUpdateGame)) {
      // Only a test can take a forced update away.
      update->gameObject().SetActive(false);
    }
  }
}

TEST_F(UiUpdateGame, TheStoreButtonOpensTheStorePageAndKeepsThePopup) {
  PopupUpdateGame* update = OpenWith(0);
  Press(*update->btnStore);
  Seconds(1.0f);
  ASSERT_EQ(engine::UrlOpener::requested().size(), 1u);
  EXPECT_EQ(engine::UrlOpener::requested()[0], "https://slowshot.example/store");
  EXPECT_TRUE(IsOpen(PopupID::PopupUpdateGame));
  update->gameObject().SetActive(false);
}

}  // namespace
}  // namespace game::test
