// The arguments of a call as the bridge reads them: any text is answered with decoded values
// or one of the bridge's fixed error texts, never a crash; the export clips and the dialog
// options hold what the text holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/arg_reader.hpp"
#include "core/bridge/args.hpp"
#include "core/bridge/dialog_args.hpp"
#include "fuzz/check.hpp"

namespace {

bool fixed_error(const std::string& error, std::string_view command) {
  return error.starts_with("command " + std::string(command) + " missing required key ") ||
         error.starts_with("invalid args `");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tivra;
  using namespace tivra::bridge;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<CallArgs> parsed = parse_call_args(text);
  if (!parsed.ok()) {
    FUZZ_CHECK(!parsed.error().empty());
    return 0;
  }
  const CallArgs& args = parsed.value();
  FUZZ_CHECK(args.value.is_object());
  args.value.dump();  // the page's answer is written from the same values

  // export_highlight
  ArgReader r("export_highlight", args);
  std::vector<media::ExportClip> clips;
  std::string output;
  bool notes = false;
  std::string quality;
  const bool read = r.export_clips("clips", clips) && r.text("outputPath", output) &&
                    r.boolean("includeNotes", notes) && r.text("exportQuality", quality);
  FUZZ_CHECK(read == r.ok());
  if (read) {
    const Json& given = args.value.at("clips");
    FUZZ_CHECK(given.is_array() && given.size() == clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
      FUZZ_CHECK(given[i].at("video_path").get<std::string>() == clips[i].video_path);
      FUZZ_CHECK(given[i].at("note").get<std::string>() == clips[i].note);
    }
    FUZZ_CHECK(args.value.at("outputPath").get<std::string>() == output);
  } else {
    FUZZ_CHECK(fixed_error(r.error(), "export_highlight"));
  }

  // generate_video_thumbnails
  ArgReader t("generate_video_thumbnails", args);
  std::string video;
  std::uint32_t interval = 0;
  if (!(t.text("videoPath", video) && t.unsigned32("intervalSeconds", interval))) {
    FUZZ_CHECK(fixed_error(t.error(), "generate_video_thumbnails"));
  }

  // The dialog bridge's open, save and message.
  for (const char* command : {"open", "save"}) {
    const auto options = decode_file_dialog(command, args);
    if (!options.ok()) continue;
    for (const auto& filter : options.value().filters) {
      for (const auto& extension : filter.extensions) extension_pattern(extension);
    }
    with_default_extension(options.value().default_path.value_or(""), options.value().filters);
  }
  const auto message = decode_message(args);
  if (message.ok()) {
    const auto buttons = message_buttons(message.value());
    FUZZ_CHECK(!buttons.empty());
    dismissal_answer(message.value());
  }
  return 0;
}
