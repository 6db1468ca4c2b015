// The page: the calculator and its games in a browser's canvas.
#include <exception>
#include <iostream>

#include "driver/driver.h"
#include "platform/web/web_front_end.h"
#include "screen/services.h"
#include "screen/startup_error.h"
#include "top/run.h"

int main() {
  try {
    screen::WebFrontEnd page;
    driver::Driver driver(page, {});
    screen::Services services(driver);
    top::Run(services);
  } catch (const std::exception& error) {
    // The page's console is its standard error.
    std::cerr << "quib: " << error.what() << "\n";
    return 1;
  }
}
