/*
 * Spawns a program, collects its standard output and error through two pipes, and reaps it. Run
 * polls both pipes against a single deadline until both are closed or time runs out. Failures to
 * start and timeouts are reported as text in the result's errors; exitCode is assigned only when
 * the program exited by itself.
 */
#include "engine/platform/process_runner.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

namespace {

// Both ends of a pipe, closed when it goes.
struct Pipe {
  // -1 marks an end as closed, so closing it again, as the destructor does, has no effect.
  int fds[2] = {-1, -1};
  // O_CLOEXEC keeps the original descriptors out of the program; the copies dup2 makes on 1 and 2
  // do survive the exec.
  bool Open() { return pipe2(fds, O_CLOEXEC) == 0; }
  void CloseRead() {
    if (fds[0] >= 0) close(fds[0]);
    fds[0] = -1;
  }
  void CloseWrite() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
};

// Reads what is there on `fd` into `into`; false once the writer has closed its end.
bool Drain(int fd, std::string& into) {
  std::array<char, 4096> chunk{};
  const ssize_t got = read(fd, chunk.data(), chunk.size());
  if (got > 0) {
    into.append(chunk.data(), static_cast<std::size_t>(got));
    return true;
  }
  // A read of 0 bytes is the end of the stream. An interrupted or empty read keeps the pipe open
  // for another poll; other errors end it.
  return got < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

ProcessRunner::ProcessRunner(std::chrono::milliseconds limit) : limit_(limit) {}

CommandRunner::Result ProcessRunner::Run(const std::vector<std::string>& argv) {
  Result result;
  if (argv.empty()) {
    result.errors = "no program to run";
    return result;
  }
  Pipe out;
  Pipe err;
  if (!out.Open() || !err.Open()) {
    result.errors = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that reads its input gets end of file at once instead of waiting on this process's
  // input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.fds[1], 2);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies must go, or the pipes would never report end of file and the loop would
  // run to the deadline.
  out.CloseWrite();
  err.CloseWrite();
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    result.errors = argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit_;
  bool outOpen = true;
  bool errOpen = true;
  bool killed = false;
  while (outOpen || errOpen) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    std::array<pollfd, 2> watched{{{out.fds[0], POLLIN, 0}, {err.fds[0], POLLIN, 0}}};
    // poll ignores negative descriptors; a finished pipe would otherwise wake it again and again.
    if (!outOpen) watched[0].fd = -1;
    if (!errOpen) watched[1].fd = -1;
    if (poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    // Testing for any flag, not just POLLIN, also catches the hang-up that signals the end.
    if (outOpen && watched[0].revents != 0) outOpen = Drain(out.fds[0], result.output);
    if (errOpen && watched[1].revents != 0) errOpen = Drain(err.fds[0], result.errors);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (killed) {
    result.errors += argv[0] + " was stopped after " + std::to_string(limit_.count()) + " ms";
    return result;
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
    // posix_spawnp reports a program missing from PATH as the child's exit code 127.
    if (result.exitCode == 127 && result.errors.empty()) result.errors = argv[0] + ": not found";
  }
  return result;
}

}  // namespace engine
