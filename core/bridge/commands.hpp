#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "core/bridge/chosen_files.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/offered_files.hpp"
#include "core/bridge/window_closer.hpp"
#include "core/media/posters.hpp"
#include "core/media/seek_copies.hpp"
#include "core/support/events.hpp"

// The application's commands: one table of every command the page may call besides the
// plugins' ("plugin:sql|…", "plugin:dialog|…"), each with its name, its lane and the decoder
// that turns its arguments into its work (core/bridge/commands.cpp). Adding a command is a
// row there and its entry in the page's typed contract (ui/native/commands.ts).
namespace tivra::bridge {

// What the commands work with besides their arguments: made once at start-up and shared by
// every call.
struct CommandServices {
  std::shared_ptr<EventSink> events;               // the page's events (never null)
  std::shared_ptr<ChosenFiles> chosen_files;       // the paths the file dialogs answered
  std::shared_ptr<OfferedFiles> offered_files;     // files waiting for the video library
  std::shared_ptr<media::PosterMaker> posters;     // poster frames, made in the background
  std::shared_ptr<media::SeekCopies> seek_copies;  // fast-seek copies, made in the background
  std::shared_ptr<WindowCloser> window;            // closes the main window, when there is one
};

// Services for the page's commands: `events` (none given: they go nowhere), a fresh list of
// chosen and of offered files, and posters and fast-seek copies made into the user's cache folder.
std::shared_ptr<CommandServices> make_command_services(std::shared_ptr<EventSink> events = nullptr);

// One command: the name the page calls it by, the lane its work runs on, and the decoder that
// reads its arguments (failing with the argument error text) into its work.
struct Command {
  std::string_view name;
  Lane lane;
  Result<Job> (*decode)(const CommandServices& services, const CallArgs& args);
};

// The application's commands, each name once.
std::span<const Command> command_table();

// Adds the commands of `table` to the dispatcher, their decoders given `services`. A name the
// dispatcher has already is refused at start-up (std::logic_error).
void add_commands(Dispatcher& dispatcher, std::span<const Command> table,
                  std::shared_ptr<const CommandServices> services);

}  // namespace tivra::bridge
