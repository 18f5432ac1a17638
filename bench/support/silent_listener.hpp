#pragma once

#include <string>

namespace bench {

// A listening socket on 127.0.0.1 that never accepts: connections wait in its backlog, so a
// request to it is sent and its answer never comes.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  // True when the socket listens.
  bool ok() const { return port_ != 0; }
  // The address of `path` on it.
  std::string Url(const std::string& path) const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace bench
