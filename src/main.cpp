// quib: the calculator and its games in a window on the desktop.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "art/resources.h"
#include "screen/sdl_backend.h"
#include "screen/services.h"
#include "screen/startup_error.h"
#include "shell/program.h"

int main() {
  try {
    screen::SdlBackend backend(art::Resource("quib-icon.bmp"));
    screen::Services services(backend);
    try {
      shell::Run(services);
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
