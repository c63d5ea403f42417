// Process entry of the desktop application. Takes no arguments and reads no configuration.

#include "core/app/desktop_app.hpp"

int main(int argc, char** argv) {
  return tivra::app::run_desktop_app(argc, argv);
}
