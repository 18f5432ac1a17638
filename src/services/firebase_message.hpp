#pragma once

#include <optional>
#include <string>

namespace game {

// The push messaging hook: registers for push messages, hands the registration token to the
// install attribution for uninstall tracking, and logs what arrives (the game shows nothing).
// A desktop has no push service: its registration token is the one the executable hands over
// (made from the device identifier), and no message arrives unless something calls in.
class FirebaseMessage {
 public:
  // The token a registration gives on this machine (nullopt: none comes). Set before OnInit.
  static void SetRegistrationToken(std::optional<std::string> token);

  // True once OnInit turned on automatic token registration.
  bool autoInitEnabled = false;

  // Turns on token registration, logs one line, and takes the token when one comes.
  void OnInit();
  // A registration token came: logged (without the token) and handed to the install attribution.
  void OnTokenReceived(const std::string& token);
  // A push message came: its body is logged.
  void OnMessageReceived(const std::string& body);

 private:
  static std::optional<std::string>& registrationToken();
};

}  // namespace game
