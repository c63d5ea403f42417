#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/args.hpp"
#include "core/media/export_clip.hpp"

namespace tivra::bridge {

// Reads a command's arguments by key, in order, and stops at the first that fails with the
// bridge's fixed texts:
//   "command X missing required key Y"
//   "invalid args `Y` for command `X`: " + the reader's description
class ArgReader {
 public:
  ArgReader(std::string_view command, const CallArgs& args) : command_(command), args_(args) {}

  bool text(std::string_view key, std::string& out);
  bool boolean(std::string_view key, bool& out);
  bool unsigned32(std::string_view key, std::uint32_t& out);
  bool export_clips(std::string_view key, std::vector<media::ExportClip>& out);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const Json* find(std::string_view key);
  bool invalid(std::string_view key, const std::string& description);

  std::string command_;
  const CallArgs& args_;
  std::string error_;
};

}  // namespace tivra::bridge
