// TwinFire: two planes, one keyboard, one level.
#include <iostream>

#include "engine/application.h"
#include "game/form1.h"
#include "host/sdl/sdl_host.h"

int main() {
  try {
    TSdlHost host("TwinFire", 192, 107, 640, 480);
    TApplication application(host);
    TForm1 form(application);
    application.Run(form);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "twinfire: " << error.what() << '\n';
    return 1;
  }
}
