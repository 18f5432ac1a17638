#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace game {

// One GET of an http, https or file address through libcurl, on the calling thread. Redirects may
// lead to http and https only, certificates are checked, and the body is bounded.
class HttpGet {
 public:
  // What one transfer may take.
  struct Limits {
    std::chrono::milliseconds timeout{3000};  // the whole transfer, connection included
    std::size_t maxBytes = std::size_t{1} << 20;
    int maxRedirects = 5;
  };

  // How a transfer ended. `error` is one readable phrase when `ok` is false.
  struct Result {
    bool ok = false;
    bool canceled = false;
    long status = 0;  // the HTTP status (0 for file addresses and transfers that got none)
    std::string body;
    std::string error;
  };

  // Fetches `url`; gives up when `cancel` (may be null) becomes true. Any non-2xx status, a body
  // beyond the bound or cut short, and a scheme other than http, https or file fail.
  static Result Fetch(const std::string& url, const Limits& limits, const std::atomic<bool>* cancel);
};

}  // namespace game
