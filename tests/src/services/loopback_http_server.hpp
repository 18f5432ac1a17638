#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace game::test {

// A one-connection-at-a-time HTTP server on 127.0.0.1 and a port the system picks, answering
// every request with the same reply, or with the reply a rule picks for each request. It keeps the
// body of every request it answered. Its thread ends, promptly, with the server.
class LoopbackHttpServer {
 public:
  // The answer to every request.
  struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};           // waited before answering
    std::optional<std::size_t> claimedLength;     // Content-Length sent; larger than the body cuts it short
    std::string location;                         // a Location header, for redirects
  };

  // One request as it came: its first line ("POST /events HTTP/1.1") and its body.
  struct Request {
    std::string line;
    std::string body;
  };
  // Picks the reply to the request numbered `index` (0 for the first) from what it holds.
  using Rule = std::function<Reply(int index, const Request& request)>;

  explicit LoopbackHttpServer(Reply reply);
  explicit LoopbackHttpServer(Rule rule);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // The address of `path` on this server.
  std::string Url(const std::string& path = "/remote.json") const;
  // Requests answered so far.
  int Requests() const { return requests_.load(); }
  // Every request answered so far with the status it got, oldest first.
  std::vector<std::pair<Request, int>> Answered() const;
  // Closes the listening socket and ends the thread; later connections are refused.
  void Stop();

 private:
  void Serve();
  void Answer(int client);

  Rule rule_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::pair<Request, int>> answered_;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace game::test
