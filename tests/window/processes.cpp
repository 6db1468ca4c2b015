// Processes started with posix_spawn, so that nothing of the test's own state runs in the child.
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts child processes, follows each to its end, and reads or awaits the files they write. A
// Child holds a process id and, once the process is reaped, its exit status; Wait and Stop both
// work through Poll, which stores that status, so a process is reaped once and later calls answer
// from the stored value. Destroying a Child stops its process, so a caller must keep the object
// for as long as the process should run. Waiting, for processes and files alike, is polling
// against a steady-clock deadline.
extern char** environ;

namespace window_test {

std::string Exit::Describe() const {
  return normal ? "exit code " + std::to_string(code) : "killed by signal " + std::to_string(code);
}

namespace {

// Turns a waitpid status into an Exit: a return of 3 from main gives {true, 3}, death by SIGKILL
// gives {false, 9}.
Exit Decode(int status) {
  if (WIFEXITED(status)) return {.normal = true, .code = WEXITSTATUS(status)};
  return {.normal = false, .code = WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

}  // namespace

Child Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& outFile, const std::string& errFile, int keepFd) {
  // These arrays only borrow the strings' characters, so argv and environment must stay unchanged
  // until the spawn returns. Both need the closing null pointer, and argv must hold at least the
  // program.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.empty() ? "/dev/null" : outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.empty() ? "/dev/null" : errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child gets its own process group, so that a stop reaches nothing of ours.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  int keptFlags = -1;
  if (keepFd >= 0) {
    // A descriptor marked close-on-exec would vanish in the child, so the mark is lifted for this
    // spawn and then put back, keeping later children from inheriting it.
    keptFlags = fcntl(keepFd, F_GETFD);
    fcntl(keepFd, F_SETFD, keptFlags & ~FD_CLOEXEC);
  }
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), env.data());
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, keptFlags);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns its error number rather than setting errno. The check comes after the
  // clean-up so that a throw leaks nothing.
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  Child child;
  child.pid_ = pid;
  return child;
}

// The source loses its id, so its destructor does not stop the process that now belongs to this
// object.
Child::Child(Child&& other) noexcept : pid_(other.pid_), exit_(other.exit_) { other.pid_ = -1; }

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    // The process held so far must be ended first, as overwriting pid_ would leave nobody to reap
    // it.
    Stop();
    pid_ = other.pid_;
    exit_ = other.exit_;
    other.pid_ = -1;
  }
  return *this;
}

Child::~Child() { Stop(); }

std::optional<Exit> Child::Poll() {
  // After reaping, the system may give the id to another process, so it is not waited on again.
  if (pid_ <= 0 || exit_) return exit_;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) exit_ = Decode(status);
  return exit_;
}

std::optional<Exit> Child::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Polled before the deadline is checked, so even a zero timeout notices a process that has
    // already ended.
    if (auto done = Poll()) return done;
    if (pid_ <= 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

void Child::Stop() {
  // The guard matters: kill with -1 would signal every process we are permitted to signal, and a
  // reaped id may belong to a stranger.
  if (pid_ <= 0 || Poll()) return;
  kill(pid_, SIGTERM);
  if (Wait(std::chrono::milliseconds(2000))) return;
  kill(pid_, SIGKILL);
  // SIGKILL cannot be caught or ignored, so this wait may block without a timeout.
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) exit_ = Decode(status);
}

std::vector<std::string> Environment(const std::vector<std::string>& remove, const std::vector<std::string>& add) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    bool dropped = false;
    for (const std::string& r : remove) dropped = dropped || r == name;
    // An added entry replaces the inherited one: with A=0 inherited and A=1 added, the child sees
    // only A=1.
    for (const std::string& a : add) dropped = dropped || a.substr(0, a.find('=')) == name;
    if (!dropped) out.push_back(text);
  }
  out.insert(out.end(), add.begin(), add.end());
  return out;
}

std::optional<Exit> RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                             const std::string& outFile, const std::string& errFile,
                             std::chrono::milliseconds timeout) {
  Child child = Child::Start(argv, environment, outFile, errFile);
  // On a timeout the child's destructor stops it before the caller gets the empty result, which
  // can add the two seconds' grace to the timeout.
  return child.Wait(timeout);
}

// A file that cannot be opened reads as empty text, which lets AwaitFile poll for one not yet
// created.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool AwaitFile(const std::string& path, const std::function<bool(const std::string&)>& check,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (check(ReadFile(path))) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool ContainsInTurn(const std::string& text, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const std::string& part : parts) {
    at = text.find(part, at);
    if (at == std::string::npos) return false;
    // Searching on from the end of the match keeps parts from overlapping: "aba" does not hold
    // "ab" then "ba".
    at += part.size();
  }
  return true;
}

bool AwaitFileContains(const std::string& path, const std::vector<std::string>& parts,
                       std::chrono::milliseconds timeout) {
  return AwaitFile(path, [&](const std::string& text) { return ContainsInTurn(text, parts); }, timeout);
}

}  // namespace window_test
