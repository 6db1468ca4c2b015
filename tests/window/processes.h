// Child processes for the window tests: started with a chosen environment, ended by their id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

struct Exit {
  bool normal = false;  // exited rather than killed by a signal
  int code = 0;         // the exit code, or the signal
  std::string Describe() const;
};

class Child {
 public:
  Child() = default;
  // Starts argv[0] (searched on PATH) with exactly the given environment; its standard output and
  // error go to the given files ("" for /dev/null). keepFd stays open in the child when it is >= 0.
  static Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                     const std::string& outFile, const std::string& errFile, int keepFd = -1);
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Ends the process if it still runs.
  ~Child();

  pid_t Pid() const { return pid_; }
  bool Running() const { return pid_ > 0 && !exit_; }
  // Waits up to the timeout; empty when it still runs then.
  std::optional<Exit> Wait(std::chrono::milliseconds timeout);
  // Polls without blocking; empty while it runs.
  std::optional<Exit> Poll();
  // SIGTERM, a moment's grace, then SIGKILL; reaps it.
  void Stop();

 private:
  pid_t pid_ = -1;
  std::optional<Exit> exit_;
};

// The environment of this process, less the named variables, plus the given NAME=VALUE entries.
std::vector<std::string> Environment(const std::vector<std::string>& remove, const std::vector<std::string>& add);

// Runs a command to its end (within the timeout, else it is stopped and the result is empty).
std::optional<Exit> RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                             const std::string& outFile, const std::string& errFile,
                             std::chrono::milliseconds timeout);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// Waits until the file's text passes the check (what a running program writes, say); false when it
// still does not by the deadline.
bool AwaitFile(const std::string& path, const std::function<bool(const std::string&)>& check,
               std::chrono::milliseconds timeout);

// Whether the text holds the parts, each after the one before.
bool ContainsInTurn(const std::string& text, const std::vector<std::string>& parts);

// Waits until the file holds the parts, each after the one before (the lines a running program
// writes, say); false when it still does not by the deadline.
bool AwaitFileContains(const std::string& path, const std::vector<std::string>& parts,
                       std::chrono::milliseconds timeout);

}  // namespace window_test
