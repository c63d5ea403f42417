#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/args.hpp"
#include "core/media/export_clip.hpp"
#include "core/support/result.hpp"

namespace tivra::bridge {

// Why a value is not of the expected kind: "type must be string, but is number 3".
std::string type_mismatch(std::string_view expected, const Json& value);

// Reads a call's arguments by key, in order, and stops at the first that fails, with the
// bridge's fixed texts:
//   "command X missing required key Y"
//   "invalid args `Y` for command `X`: " + the reader's description of the mismatch
// Every command of the table and both bridges read their arguments through it.
class ArgReader {
 public:
  ArgReader(std::string_view command, const CallArgs& args) : command_(command), args_(args) {}

  // Required members: each answers false when the key is absent or the value does not fit.
  bool text(std::string_view key, std::string& out);
  bool boolean(std::string_view key, bool& out);
  bool unsigned32(std::string_view key, std::uint32_t& out);
  bool array(std::string_view key, Json& out);
  bool object(std::string_view key, const Json*& out);
  bool export_clips(std::string_view key, std::vector<media::ExportClip>& out);
  // A finite number of seconds, 0 or more.
  bool seconds(std::string_view key, double& out);

  // An optional PNG picture in base64: absent or null leaves `out` empty, else its bytes.
  bool optional_png(std::string_view key, std::string& out);

  // An optional text member: absent or null leaves `out` empty.
  bool optional_text(std::string_view key, std::optional<std::string>& out);
  // The value of an optional member, or null when it is absent or null.
  const Json* optional(std::string_view key) const;

  // Refuses the value of `key` with a description of what is wrong with it.
  bool invalid(std::string_view key, const std::string& description);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The first failure, as a result of any type.
  Failure failure() const { return Failure{error_}; }

 private:
  const Json* find(std::string_view key);

  std::string command_;
  const CallArgs& args_;
  std::string error_;
};

}  // namespace tivra::bridge
