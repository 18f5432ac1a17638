/*
 * Checks whether a cloud save may proceed and logs the result. OnInit must run first; OnSaveData
 * then needs a login, no running save, and a profile with a facebookID.
 */
#include "services/firebase_data_base_custom.hpp"

#include <spdlog/spdlog.h>

#include "profile/current_user.hpp"
#include "services/facebook_manager.hpp"

namespace game {

FirebaseDataBaseCustom::FirebaseDataBaseCustom(FirebaseAnalyticsManager* owner) : host(owner) {}

void FirebaseDataBaseCustom::OnInit(const std::string& databaseURL) {
  databaseRoot = databaseURL;
  isInit = true;
  isRestoreRuning = false;
  isSaveRuning = false;
  spdlog::debug("cloud save: started with the database at \"{}\"", databaseURL);
}

void FirebaseDataBaseCustom::OnSaveData() {
  if (!isInit || !FacebookManager::Instance()->IsLoggedOnFacebook) {
    spdlog::info("{}", kNotLoggedInLine);
    return;
  }
  const CurrentUser* user = CurrentUser::main();
  // The null test must precede the facebookID test, which reads through the pointer.
  if (isSaveRuning || user == nullptr || user->facebookID.empty()) return;
  spdlog::debug("cloud save: no cloud database is reachable from this machine; the profile stays on the device");
}

}  // namespace game
