// quib: the calculator and its games in a window on the desktop.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "art/resources.h"
#include "screen/sdl_backend.h"
#include "screen/services.h"
#include "screen/startup_error.h"
#include "top/run.h"

namespace {

constexpr const char* Usage = "usage: quib [--help | --version]\n";
constexpr const char* Help =
    "usage: quib [--help | --version]\n"
    "\n"
    "An on-screen pocket calculator; a right click widens the window to a cabinet of three\n"
    "mini-games, opened with the D<=>G key. It is worked with the mouse.\n"
    "How to play each game: man quib.\n"
    "\n"
    "The calculator also takes the keyboard: the digits, . or , for the point, + - * (or x) /,\n"
    "Enter or = for =, Escape for AC, Delete or BackSpace for C; Ctrl+C copies the number shown,\n"
    "Ctrl+V types the clipboard's number. The games are played with the mouse.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "QUIB_SCALE=N (1 to 8) shows the window N times its size; otherwise it follows the desktop's\n"
    "GDK_SCALE or Xft.dpi.\n";

// Names the first argument that is wrong, then shows the usage line.
int BadCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool known = argument == "--help" || argument == "--version";
    if (!known && argument.starts_with('-')) {
      std::cerr << "quib: unknown option '" << argument << "'\n" << Usage;
      return 2;
    }
    if (!known || i > 1) {
      std::cerr << "quib: unexpected argument '" << argument << "'\n" << Usage;
      return 2;
    }
  }
  std::cerr << Usage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--help") {
      std::cout << Help;
      return 0;
    }
    if (argc == 2 && option == "--version") {
      std::cout << "quib " << QUIB_VERSION << "\n";
      return 0;
    }
    return BadCommandLine(argc, argv);
  }
  try {
    screen::SdlBackend backend(art::Resource("quib-icon.bmp"), nullptr, nullptr);
    screen::Services services(backend);
    try {
      top::Run(services);
    } catch (const screen::WindowClosed&) {
      // The program ends here with its window as it is: tearing the window down could still
      // meet an X error for a request SDL had in flight, which Xlib turns into exit code 1.
      std::fflush(nullptr);
      std::_Exit(0);
    }
  } catch (const screen::StartupError& error) {
    std::cerr << "quib: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "quib: " << error.what() << "\n";
    return 1;
  }
}
