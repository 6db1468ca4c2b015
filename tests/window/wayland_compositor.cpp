// sway and weston as a person's desktop runs them, headless, driven through sway's own commands.
#include "wayland_compositor.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <thread>

namespace window_test {

namespace {

// The unprivileged user of a root test run: sway will not run as root.
constexpr uid_t Nobody = 65534;

// Does nothing unless the test runs as root: otherwise the compositor runs as the test's own user,
// who already owns the path.
void GiveToClients(const std::string& path) {
  if (geteuid() == 0 && chown(path.c_str(), Nobody, Nobody) != 0) {
    throw std::runtime_error("cannot give " + path + " to the compositor's user");
  }
}

// Whether the compositor's user may reach the path with access(2)'s mode: a build in a private
// folder (a home of mode 700) is out of its reach, whatever the files' own modes.
bool ClientsCanReach(const std::string& path, int mode) {
  if (geteuid() != 0) return true;
  // access(2) judges by the real user, and a process that has given up root cannot take it back,
  // so a child changes user and asks while the test stays root.
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    // The user goes last: after setuid the child could no longer change its groups. Exit code 2, a
    // failed change, counts as out of reach like code 1.
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(2);
    // _exit skips the exit handlers and the flushing of stdio buffers that the child inherited
    // from the test.
    _exit(access(path.c_str(), mode) == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first file of the folder whose name matches, or "".
std::string FindIn(const std::string& folder, const std::regex& name) {
  // With the error code given, a folder that cannot be opened yields an empty range, so the answer
  // is "" and not an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, name)) return file;
  }
  return "";
}

}  // namespace

// Returns the directory itself when the compositor's user can get to it, else a new folder under
// /tmp. The parent is what is checked, since the Compositor constructor hands over the directory
// itself but not the folders above it.
std::string ClientDirectory(const std::string& directory) {
  std::filesystem::create_directories(directory);
  const std::string parent = std::filesystem::path(directory).parent_path().string();
  if (ClientsCanReach(parent, X_OK)) return directory;
  std::string folder = "/tmp/quib-wayland-output-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a folder for the clients' files");
  // mkdtemp makes the folder with mode 700 for root alone; others need to pass through it to reach
  // the one inside.
  chmod(folder.c_str(), 0755);
  const std::string moved = folder + "/" + std::filesystem::path(directory).filename().string();
  std::filesystem::create_directories(moved);
  WriteFile(directory + "/where.txt", "this test's files are in " + moved + ", where the compositor's user reaches\n");
  return moved;
}

// Returns only when clients can connect and, for sway, when the pointer is on the seat. One
// deadline of 20 s covers both waits.
Compositor::Compositor(Kind kind, const std::string& directory, int scale) : directory_(directory) {
  std::string folder = "/tmp/quib-wayland-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a runtime folder");
  runtime_ = folder;
  // The compositor makes its sockets in the runtime folder and its clients write into the
  // directory, so both must belong to their user before anything starts.
  GiveToClients(runtime_);
  GiveToClients(directory_);
  std::vector<std::string> command;
  std::vector<std::string> environment{"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime_, "HOME=" + runtime_};
  if (kind == Sway) {
    const std::string config = directory_ + "/sway.conf";
    // The resolution is in physical pixels, and sway divides it by the scale for its layout: at
    // scale 2 the layout is 512x384.
    WriteFile(config, "output HEADLESS-1 resolution 1024x768 scale " + std::to_string(scale) +
                          "\ndefault_border none\ndefault_floating_border none\nxwayland disable\n");
    // The file was written by the test's user, perhaps root, and sway must be able to read it as
    // another.
    chmod(config.c_str(), 0644);
    command = {SWAY_EXECUTABLE, "--config", config};
    environment.insert(environment.end(),
                       {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
  } else {
    // The socket name given here has the form the wait below looks for; an idle time of 0 keeps
    // weston from blanking the output.
    command = {WESTON_EXECUTABLE, "--backend=headless-backend.so", "--socket=wayland-1", "--idle-time=0"};
  }
  server_ = Child::Start(AsClient(command), environment, "", directory_ + "/compositor.log");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // weston is ready with its display socket alone; sway must also have made the socket that
  // swaymsg talks to.
  while (std::chrono::steady_clock::now() < deadline && (name_.empty() || (kind == Sway && ipc_.empty()))) {
    if (server_.Poll()) throw std::runtime_error("the compositor ended; see " + directory_ + "/compositor.log");
    // The whole name must match, so the lock file beside the socket, such as wayland-1.lock, is
    // not taken for it.
    name_ = FindIn(runtime_, std::regex("wayland-[0-9]+"));
    ipc_ = FindIn(runtime_, std::regex("sway-ipc\\..*\\.sock"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (name_.empty()) throw std::runtime_error("the compositor made no socket; see " + directory_ + "/compositor.log");
  // Under weston ipc_ stays empty, which keeps SWAYSOCK out of the clients' environment.
  if (kind != Sway) return;
  // SWAYSOCK needs the full path, while WAYLAND_DISPLAY may be a bare name, looked up in
  // XDG_RUNTIME_DIR.
  ipc_ = runtime_ + "/" + ipc_;
  const std::string ready = directory_ + "/pointer.out";
  // The program keeps running, since the pointer lasts only as long as its connection.
  // ClientEnvironment needs name_ and ipc_, which are final by now.
  pointer_ = Child::Start(AsClient({VIRTUAL_POINTER_EXECUTABLE}), ClientEnvironment(), ready,
                          directory_ + "/pointer.err");
  while (ReadFile(ready) != "ready\n") {
    if (pointer_.Poll() || std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error("no pointer on the seat: " + ReadFile(directory_ + "/pointer.err"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The pointer's program is a client, so it stops before its server, and the folder with the
// sockets goes last. The error code keeps a failed removal from throwing out of the destructor.
Compositor::~Compositor() {
  pointer_.Stop();
  server_.Stop();
  std::error_code error;
  std::filesystem::remove_all(runtime_, error);
}

std::vector<std::string> Compositor::ClientEnvironment(const std::vector<std::string>& add) const {
  std::vector<std::string> environment{"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime_, "HOME=" + runtime_,
                                       "WAYLAND_DISPLAY=" + name_};
  if (!ipc_.empty()) environment.push_back("SWAYSOCK=" + ipc_);
  environment.insert(environment.end(), add.begin(), add.end());
  return environment;
}

// Needs at least the program's name in argv. When the test is not root, the command comes back
// unchanged.
std::vector<std::string> Compositor::AsClient(const std::vector<std::string>& argv) const {
  std::vector<std::string> command;
  if (geteuid() == 0) {
    command = {SETPRIV_EXECUTABLE, "--reuid=" + std::to_string(Nobody), "--regid=" + std::to_string(Nobody),
               "--clear-groups", "--"};
  }
  // As root five words stand before argv, so the program is at index 5; otherwise it is at 0.
  command.insert(command.end(), argv.begin(), argv.end());
  // A program of the build that the compositor's user cannot reach runs from a copy in the runtime
  // folder, which is theirs.
  std::string& program = command[command.size() - argv.size()];
  if (geteuid() == 0 && !program.starts_with("/usr/") && !ClientsCanReach(program, X_OK)) {
    const std::string copy = runtime_ + "/" + std::filesystem::path(program).filename().string();
    std::error_code error;
    // A copy made for an earlier command is used again; it is found by file name alone.
    if (!std::filesystem::exists(copy, error)) {
      std::filesystem::copy_file(program, copy, error);
      if (error) throw std::runtime_error("cannot copy " + program + " for the compositor's user: " + error.message());
      chmod(copy.c_str(), 0755);
    }
    program = copy;
  }
  return command;
}

std::optional<Exit> Compositor::Run(const std::vector<std::string>& argv, const std::string& outFile,
                                    const std::string& errFile, std::chrono::milliseconds timeout,
                                    const std::vector<std::string>& environment) const {
  return RunToEnd(AsClient(argv), ClientEnvironment(environment), outFile, errFile, timeout);
}

// Works under sway only. Any end but code 0, or none within 10 s, throws with what swaymsg wrote
// to its error file.
void Compositor::Swaymsg(const std::vector<std::string>& arguments, const std::string& outFile) const {
  std::vector<std::string> argv{SWAYMSG_EXECUTABLE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::string err = directory_ + "/swaymsg.err";
  const std::optional<Exit> done = Run(argv, outFile, err, std::chrono::seconds(10));
  if (!done || !done->normal || done->code != 0) {
    throw std::runtime_error("swaymsg failed: " + (done ? done->Describe() : "no end") + ", " + ReadFile(err));
  }
}

std::optional<Placement> Compositor::FindWindow(const std::string& appId, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string tree = directory_ + "/tree.json";
  // A view's "rect" comes before its "app_id" in the tree, and the nodes under it after.
  const std::regex rect("\"rect\": \\{\\s*\"x\": (-?[0-9]+),\\s*\"y\": (-?[0-9]+),\\s*\"width\": ([0-9]+),"
                        "\\s*\"height\": ([0-9]+)");
  for (;;) {
    Swaymsg({"-t", "get_tree"}, tree);
    const std::string text = ReadFile(tree);
    const std::size_t at = text.find("\"app_id\": \"" + appId + "\"");
    // A window sway has floated, as it floats a window of one size; tiled, it would fill the output.
    if (at != std::string::npos && text.find("\"type\": \"floating_con\"") < at) {
      // The nearest "rect" before the app_id is the window's own. The opening quote in the search
      // keeps "deco_rect" and "window_rect" from matching.
      const std::size_t from = text.rfind("\"rect\": {", at);
      std::smatch found;
      const std::string node = text.substr(from, at - from);
      if (std::regex_search(node, found, rect)) {
        return Placement{std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
      }
    }
    // The time is checked after a look, so even a timeout of 0 looks once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The area is in layout coordinates, as FindWindow gives it. grim writes the file as the
// compositor's user, so pngFile must lie where that user may write.
Picture Compositor::Screenshot(const Placement& area, const std::string& pngFile) const {
  // sway draws the cursor into the output's picture: it goes to the layout's corner first.
  Swaymsg({"seat", "seat0", "cursor", "set", "0", "0"});
  const std::string err = directory_ + "/grim.err";
  const std::optional<Exit> done =
      Run({GRIM_EXECUTABLE, "-g",
           std::to_string(area.x) + "," + std::to_string(area.y) + " " + std::to_string(area.width) + "x" +
               std::to_string(area.height),
           pngFile},
          "", err, std::chrono::seconds(10));
  if (!done || !done->normal || done->code != 0) {
    throw std::runtime_error("grim failed: " + (done ? done->Describe() : "no end") + ", " + ReadFile(err));
  }
  return test_support::LoadPng(pngFile);
}

// The position is in the layout, not in the window: for a point of the window, the caller adds the
// window's Placement.
void Compositor::Click(int x, int y, int button) const {
  using std::chrono::milliseconds;
  const std::string name = "button" + std::to_string(button);
  Swaymsg({"seat", "seat0", "cursor", "set", std::to_string(x), std::to_string(y)});
  std::this_thread::sleep_for(milliseconds(100));
  Swaymsg({"seat", "seat0", "cursor", "press", name});
  std::this_thread::sleep_for(milliseconds(100));
  Swaymsg({"seat", "seat0", "cursor", "release", name});
  std::this_thread::sleep_for(milliseconds(300));
}

void Compositor::Type(const std::vector<std::string>& keys) const {
  const std::string err = directory_ + "/wtype.err";
  // The keyboard wtype makes reaches the window only once the window has its keymap: a moment
  // before the first key, and a finger's pace after.
  std::vector<std::string> argv{WTYPE_EXECUTABLE, "-s", "300"};
  // The pause after the last key keeps the keyboard there while the window reads it. Two keys take
  // 300 + 2 * 100 = 500 ms; the 10 s limit below leaves room for fewer than 97.
  for (const std::string& key : keys) argv.insert(argv.end(), {"-k", key, "-s", "100"});
  const std::optional<Exit> done = Run(argv, "", err, std::chrono::seconds(10));
  if (!done || !done->normal || done->code != 0) {
    throw std::runtime_error("wtype failed: " + (done ? done->Describe() : "no end") + ", " + ReadFile(err));
  }
}

}  // namespace window_test
