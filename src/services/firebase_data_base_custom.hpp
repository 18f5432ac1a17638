#pragma once

#include <string>

namespace game {

class FirebaseAnalyticsManager;

// The cloud-save hook: it is asked to copy the stored profile to a cloud database under the
// player's social-login id each time the main scene starts. A save needs a logged-in social
// account and a non-empty facebookID; the game never logs the player in, so every save request
// stops at its first check with the log line kNotLoggedInLine and the profile stays on the device.
class FirebaseDataBaseCustom {
 public:
  // What every save request without a started hook or a login logs, once per request.
  static constexpr const char* kNotLoggedInLine = "Chua Login Facebook";

  // The cloud record of a profile: the device store's "currentUser" text and its checksum.
  struct UserData {
    std::string xml;
    std::string checksum;
  };

  // A hook that is not started yet, owned by the analytics service `owner`.
  explicit FirebaseDataBaseCustom(FirebaseAnalyticsManager* owner);

  // The analytics service that owns the hook, on which a save or restore would run its frames.
  FirebaseAnalyticsManager* host;
  // Set by OnInit.
  bool isInit = false;
  // A restore is in progress.
  bool isRestoreRuning = false;
  // A save is in progress.
  bool isSaveRuning = false;
  // The root of the cloud database: its address, as OnInit was given it.
  std::string databaseRoot;

  // Points the hook at the database at databaseURL, marks it started and clears both running flags.
  void OnInit(const std::string& databaseURL);
  // A save request: without a started hook or a logged-in player it logs kNotLoggedInLine and
  // stops; while a save runs or without a facebookID it stops silently. Nothing else is done.
  void OnSaveData();
};

}  // namespace game
