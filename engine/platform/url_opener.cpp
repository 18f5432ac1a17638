/*
 * Records each requested address in one process-wide state, then passes it to the installed
 * handler or, without one, just logs it.
 */
#include "engine/platform/url_opener.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

struct UrlOpenerState {
  UrlOpener::Handler handler;
  std::vector<std::string> requested;
};

UrlOpenerState& OpenerState() {
  static UrlOpenerState state;
  return state;
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
  UrlOpenerState& state = OpenerState();
  state.requested.push_back(url);
  if (!state.handler) {
    spdlog::info("would open {} (no URL handler in this run)", url);
    return;
  }
  spdlog::info("opening {}", url);
  state.handler(url);
}

void UrlOpener::SetHandler(Handler handler) { OpenerState().handler = std::move(handler); }

void UrlOpener::OpenWithDesktop(const std::string& url) {
  // SDL_OpenURL returns 0 on success; a failure is logged and not reported to the caller.
  if (SDL_OpenURL(url.c_str()) != 0) spdlog::warn("cannot open {}: {}", url, SDL_GetError());
}

// The reference is to the live list: later Open calls extend it and Reset empties it.
const std::vector<std::string>& UrlOpener::requested() { return OpenerState().requested; }

void UrlOpener::Reset() { OpenerState() = UrlOpenerState{}; }

}  // namespace engine
