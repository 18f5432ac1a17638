/*
 * Passes the stored registration token, when there is one, from OnInit through OnTokenReceived to
 * the install attribution; message bodies go only to the log.
 */
#include "services/firebase_message.hpp"

#include <spdlog/spdlog.h>

#include "services/install_attribution.hpp"

namespace game {

std::optional<std::string>& FirebaseMessage::registrationToken() {
  static std::optional<std::string> token;
  return token;
}

void FirebaseMessage::SetRegistrationToken(std::optional<std::string> token) { registrationToken() = std::move(token); }

void FirebaseMessage::OnInit() {
  autoInitEnabled = true;
  spdlog::info("push messaging: initialised, token registration on");
  // The token is read, not consumed, so a second OnInit would hand it over again. With none set,
  // the attribution is not called.
  if (const std::optional<std::string>& token = registrationToken()) OnTokenReceived(*token);
}

void FirebaseMessage::OnTokenReceived(const std::string& token) {
  // The token identifies the device to the push service: it stays out of the log.
  spdlog::info("push messaging: received a registration token");
  InstallAttribution::SetUninstallToken(token);
}

void FirebaseMessage::OnMessageReceived(const std::string& body) { spdlog::info("Received a new message: {}", body); }

}  // namespace game
