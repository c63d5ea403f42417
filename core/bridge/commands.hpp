#pragma once
#include <memory>

#include "core/bridge/dispatcher.hpp"
#include "core/support/events.hpp"

namespace tivra::bridge {

// Registers the application's own commands: file_exists, get_video_stream_url,
// create_security_bookmark, resolve_security_bookmark, export_highlight, cancel_export and
// generate_video_thumbnails, the video facts and poster commands, and the fast-seek copy commands.
// A command that reports to the page while it runs emits its events through `events` (none given:
// they go nowhere): the export its progress.
void register_app_commands(Dispatcher& dispatcher, std::shared_ptr<EventSink> events = nullptr);

}  // namespace tivra::bridge
