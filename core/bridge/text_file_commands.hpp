#pragma once
#include <memory>

#include "core/bridge/chosen_files.hpp"
#include "core/bridge/dispatcher.hpp"

namespace tivra::bridge {

// Registers the commands that read and write the text files the user chose in a dialog:
//   read_text_file {path}        the file's text (UTF-8, at most 50 MB); only a path an open
//                                dialog answered
//   write_text_file {path, text} replaces the file with the text in one step; only a path a
//                                save dialog answered; answers null
// Any other path is refused with a text that says so, and nothing is touched.
void register_text_file_commands(Dispatcher& dispatcher, std::shared_ptr<const ChosenFiles> chosen);

}  // namespace tivra::bridge
