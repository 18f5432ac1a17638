#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Hands web addresses to the desktop. Until the executable installs the desktop's handler (a
// windowed run), an address is only logged and kept, so headless runs and tests open nothing.
class UrlOpener {
 public:
  using Handler = std::function<void(const std::string& url)>;

  // Opens `url` with the installed handler, or logs it when none is installed.
  static void Open(const std::string& url);
  // Installs the handler that really opens addresses (empty: none).
  static void SetHandler(Handler handler);
  // The desktop's own URL handler, through SDL.
  static void OpenWithDesktop(const std::string& url);
  // Every address asked for in this run, oldest first.
  static const std::vector<std::string>& requested();
  // Forgets the handler and the addresses asked for (tests).
  static void Reset();
};

}  // namespace engine
