#pragma once
#include <memory>

#include "core/bridge/commands.hpp"
#include "core/media/seek_copies.hpp"
#include "core/support/events.hpp"

// The fast-seek copies of the library's videos, in the user's cache folder, made on the
// application's background job list; the decoders of their commands:
//   get_seek_copy {path}            how the copy stands (seek_copy_json); starts nothing
//   request_seek_copy {path, again?} the same, and puts the copy on the list when there is none
//                                   (after a failure or a cancel only with `again`)
//   cancel_seek_copy {path}         stops making it; whether it was being made
//   clear_seek_copies {}            removes every copy: {"freedBytes"}
//   get_seek_copies_usage {}        {"bytes", "count", "limitBytes"}
// Each change of a copy is the event "seek_copy" with the same payload as get_seek_copy.
namespace tivra::bridge {

Result<Job> get_seek_copy(const CommandServices& services, const CallArgs& args);
Result<Job> request_seek_copy(const CommandServices& services, const CallArgs& args);
Result<Job> cancel_seek_copy(const CommandServices& services, const CallArgs& args);
Result<Job> clear_seek_copies(const CommandServices& services, const CallArgs& args);
Result<Job> get_seek_copies_usage(const CommandServices& services, const CallArgs& args);

// The copies of this application: in the cache folder, within the default limit, made by FFmpeg
// on the background job list, reporting to `events`.
std::shared_ptr<media::SeekCopies> app_seek_copies(std::shared_ptr<EventSink> events);

}  // namespace tivra::bridge
