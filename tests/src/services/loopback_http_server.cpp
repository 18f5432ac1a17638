/*
 * Runs a small HTTP responder on a thread of its own: the constructor binds a loopback socket and
 * starts Serve, which accepts one client at a time and hands it to Answer. Answer reads the
 * request, asks the rule for a reply, waits out its delay, sends it and records the pair. The
 * stopping flag, the counter and the answered list are shared with the test's thread. Short polls
 * and a condition variable let Stop end the worker soon, even in the middle of a delay.
 */
#include "tests/src/services/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace game::test {

LoopbackHttpServer::LoopbackHttpServer(Reply reply)
    : LoopbackHttpServer(Rule([reply = std::move(reply)](int, const Request&) { return reply; })) {}

LoopbackHttpServer::LoopbackHttpServer(Rule rule) : rule_(std::move(rule)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("no socket for the loopback server");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port; getsockname then writes the chosen one back into
  // address.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(listener_);
    throw std::runtime_error("the loopback server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, because Serve uses the rule and the listener without a lock.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Stop() {
  {
    // Taking the mutex keeps the flag from changing between the check in Answer's wait and its
    // going to sleep; the wake-up would be lost there and the join would last the whole delay.
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joining before closing keeps the thread from polling a closed descriptor. A second call, such
  // as the destructor's after a test's own Stop, finds nothing to join or close.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

std::vector<std::pair<LoopbackHttpServer::Request, int>> LoopbackHttpServer::Answered() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return answered_;
}

void LoopbackHttpServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void LoopbackHttpServer::Answer(int client) {
  // The request is read up to the end of its headers, then as much body as its Content-Length says.
  std::string request;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = std::string::npos;
  while (!stopping_ && (wanted == std::string::npos || request.size() < wanted)) {
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, 20) <= 0) continue;
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
    if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
      std::size_t length = 0;
      for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
        const std::size_t at = request.find(name);
        if (at != std::string::npos && at < headEnd) length = std::stoul(request.substr(at + std::strlen(name)));
      }
      // With headEnd at 60 and a Content-Length of 12, reading goes on to 60 + 4 + 12 = 76 bytes.
      // Without that header, length stays 0 and the request ends at its blank line.
      wanted = headEnd + 4 + length;
    }
  }
  if (stopping_) return;
  Request got{request.substr(0, request.find("\r\n")), request.substr(headEnd + 4)};
  // The index grows only after a reply is sent in full, so a client that leaves early uses up no
  // number.
  const Reply reply = rule_(requests_.load(), got);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, reply.delay, [this] { return stopping_.load(); });
  }
  if (stopping_) return;
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Whatever\r\n";
  head += "Content-Type: application/json\r\n";
  head += "Content-Length: " + std::to_string(reply.claimedLength.value_or(reply.body.size())) + "\r\n";
  if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
  head += "Connection: close\r\n\r\n";
  const std::string whole = head + reply.body;
  std::size_t sent = 0;
  while (sent < whole.size()) {
    // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a departed client
    // into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t wrote = ::send(client, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<std::size_t>(wrote);
  }
  {
    // Recorded before the counter rises, so a test that sees Requests() reach n finds at least n
    // entries in Answered().
    const std::lock_guard<std::mutex> lock(mutex_);
    answered_.emplace_back(std::move(got), reply.status);
  }
  ++requests_;
}

}  // namespace game::test
