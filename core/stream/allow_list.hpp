#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tivra::stream {

// How a path came to be served.
enum class Issued {
  video,      // a file the user chose: served wherever its links lead
  generated,  // a file this application wrote (a thumbnail): served only as that very file,
              // never through a symbolic link put in its place
  image,      // a JPEG picture this application wrote for the page to show (a poster): as
              // generated, and labelled image/jpeg, so a web view shows it as a picture
};

// The files whose stream URL this process has answered. The server serves only these;
// every other path answers as if absent. Thread-safe. A path issued as a video and as a file
// of this application counts as the application's.
void allow_path(std::string_view path, Issued kind = Issued::video);
std::optional<Issued> issued_as(std::string_view path);
bool is_path_allowed(std::string_view path);

// Records the path as allowed and answers its stream URL.
std::string issue_stream_url(std::string_view path, Issued kind = Issued::video);

}  // namespace tivra::stream
