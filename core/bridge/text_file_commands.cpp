/*
 * Registers two dispatcher commands that check their arguments when the call is made and return a
 * job that does the file work. Each job asks `chosen` about the path before it touches the file. A
 * failed read or write becomes a failure answer that carries the error text.
 */
#include "core/bridge/text_file_commands.hpp"

#include "core/bridge/arg_reader.hpp"
#include "core/support/text_file.hpp"

namespace tivra::bridge {

void register_text_file_commands(Dispatcher& dispatcher,
                                 std::shared_ptr<const ChosenFiles> chosen) {
  dispatcher.add_command("read_text_file", [chosen](const CallArgs& args) -> Result<Job> {
    ArgReader r("read_text_file", args);
    std::string path;
    if (!r.text("path", path)) return r.failure();
    return Result<Job>::success([chosen, path] {
      // The permission is checked inside the job, just before the file is read, not when the
      // arguments are read; the write job does the same.
      if (!chosen->may_read(path)) {
        return Answer::failure("This file was not chosen in an open dialog: " + path);
      }
      auto text = read_text_file(path);
      if (!text.ok()) return Answer::failure(text.error());
      return Answer::success(Json(std::move(text).value()));
    });
  });
  dispatcher.add_command("write_text_file", [chosen](const CallArgs& args) -> Result<Job> {
    ArgReader r("write_text_file", args);
    std::string path;
    std::string text;
    if (!r.text("path", path) || !r.text("text", text)) return r.failure();
    return Result<Job>::success([chosen, path, text = std::move(text)] {
      if (!chosen->may_write(path)) {
        return Answer::failure("This file was not chosen in a save dialog: " + path);
      }
      auto written = write_text_file(path, text);
      if (!written.ok()) return Answer::failure(written.error());
      return Answer::success(nullptr);
    });
  });
}

}  // namespace tivra::bridge
