#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/args.hpp"
#include "core/support/result.hpp"

// The dialog bridge's argument records, decoded from a call and independent of any toolkit.
namespace tivra::bridge {

struct FileFilter {
  std::string name;                     // shown in the dialog's file-type list
  std::vector<std::string> extensions;  // without the dot; "*" matches every file
};

// The `options` record of "open" and "save". Members the page leaves out keep these defaults.
struct FileDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string>
      default_path;  // the folder or file to start at; "save" offers its name
  std::vector<FileFilter> filters;
  bool multiple = false;   // open only: several files, answered as a list
  bool directory = false;  // open only: choose a folder
};

enum class MessageKind { Info, Warning, Error };

enum class ButtonSet {
  Ok,
  OkCancel,
  YesNo,
  YesNoCancel,
  OkCustom,
  OkCancelCustom,
  YesNoCancelCustom
};

struct MessageRequest {
  std::string message;
  std::optional<std::string> title;
  std::optional<MessageKind> kind;  // not given: an information message
  bool buttons_given = false;       // not given: one OK button
  ButtonSet buttons = ButtonSet::Ok;
  std::vector<std::string> labels;  // the custom sets' labels, in order
};

// One button of a message dialog: its text and the answer the page gets when it is pressed.
struct MessageButton {
  std::string label;
  std::string answer;
  bool custom = false;  // the label came from the page (not one of OK, Cancel, Yes, No)
};

// Decoders for the three commands; they answer the bridge's argument error texts.
Result<FileDialogOptions> decode_file_dialog(std::string_view command, const CallArgs& args);
Result<MessageRequest> decode_message(const CallArgs& args);

// The buttons of a message, in the order shown; the first is the default one.
std::vector<MessageButton> message_buttons(const MessageRequest& request);
// The answer when the dialog is closed without pressing a button (Escape, the close box):
// the cancelling button's, or the only button's.
std::string dismissal_answer(const MessageRequest& request);

// The records as the page would send them, for showing what a dialog was asked to do.
Json to_json(const FileDialogOptions& options);
Json buttons_json(const MessageRequest& request);  // null when not given
Json kind_json(const MessageRequest& request);     // null when not given

// A file-name pattern for an extension that ignores letter case ("mp4" -> "*.[mM][pP]4").
std::string extension_pattern(std::string_view extension);

// The path a save dialog answers for the name the user typed: a name without any extension
// gets the first filter's first extension ("highlight" -> "highlight.mp4"), as save dialogs
// on other desktops do; a name with an extension of its own, or no usable filter, keeps the
// path as typed.
std::string with_default_extension(const std::string& path, const std::vector<FileFilter>& filters);

}  // namespace tivra::bridge
