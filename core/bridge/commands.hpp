#pragma once
#include "core/bridge/dispatcher.hpp"

namespace tivra::bridge {

// Registers the application's own commands: file_exists, get_video_stream_url,
// create_security_bookmark, resolve_security_bookmark, export_highlight and
// generate_video_thumbnails.
void register_app_commands(Dispatcher& dispatcher);

}  // namespace tivra::bridge
