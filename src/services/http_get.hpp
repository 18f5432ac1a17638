#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace game {

// One GET of an http, https or file address, or one POST to an http or https address, through
// libcurl on the calling thread. Redirects may lead to http and https only, certificates are
// checked, and the answer's body is bounded.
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
  // Posts `body` as application/json to the http or https `url`; fails as Fetch does (a file
  // address fails at once). A redirect is not followed: the body is never sent twice. While the
  // transfer waits on the network, `whileWaiting` (may be empty) runs on this thread every few
  // milliseconds.
  static Result PostJson(const std::string& url, const std::string& body, const Limits& limits,
                         const std::atomic<bool>* cancel, const std::function<void()>& whileWaiting);

 private:
  static Result Transfer(const std::string& url, const std::string* postBody, const Limits& limits,
                         const std::atomic<bool>* cancel, const std::function<void()>* whileWaiting);
};

}  // namespace game
