#pragma once
#include <string_view>

// The names of the events the core sends to the page, each written here once (the page's typed
// contract names them once on its side). Payloads:
namespace tivra::event_names {

// While an export runs: {"fraction", "stage", "secondsLeft", "timeLeft"}
// (bridge/export_progress.hpp).
inline constexpr std::string_view kExportProgress = "export_progress";
// Once when an export ends, whatever its answer, just before it: {"ok", "report", "error",
// "engine", "fellBack", "subtitles", "outputPath", "subtitlesPath", "keptSubtitlesPath"}
// (bridge/export_progress.hpp).
inline constexpr std::string_view kExportFinished = "export_finished";
// A poster was made, or cannot be: {"path": the video's path, "url": the poster's URL or null}.
inline constexpr std::string_view kVideoPoster = "video_poster";
// Files were offered for adding (named on the command line or handed over by a later start):
// the added paths.
inline constexpr std::string_view kFilesOffered = "files-offered";
// Another analyst changed the team library: the payload its server's notification carried
// (its JSON text parsed).
inline constexpr std::string_view kLibraryChanged = "library-changed";
// The team library's listening connection was lost or came back:
// {"state": "lost" or "restored", "message"}.
inline constexpr std::string_view kLibraryConnection = "library-connection";

}  // namespace tivra::event_names
