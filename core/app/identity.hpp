#pragma once
#include <string_view>

// The application's identity and main-window configuration, fixed at build time.
namespace tivra::app {

inline constexpr std::string_view kProductName = "Tivra";
// The build passes the project's version (set once, in the top-level CMakeLists.txt).
inline constexpr std::string_view kVersion = TIVRA_VERSION;
inline constexpr std::string_view kIdentifier = "com.tivra.tivra-desk";
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kStartPage = "index.html";

// The local origin of the desktop shell's pages.
inline constexpr std::string_view kScheme = "tivra";
inline constexpr std::string_view kOrigin = "tivra://app";
// The shell's call endpoint, named in the content security policy.
inline constexpr std::string_view kCallEndpoint = "http://ipc.localhost";

struct WindowConfig {
  std::string_view title = "Tivra - Competition Analysis Platform";
  int width = 1280;
  int height = 800;
  int min_width = 1024;
  int min_height = 768;
  bool resizable = true;
  bool centred = true;
  bool keyboard_zoom = false;
};

}  // namespace tivra::app
