#include "core/stream/target.hpp"

#include "core/stream/stream_url.hpp"
#include "core/support/percent.hpp"

namespace tivra::stream {

DecodedTarget decode_target(std::string_view target) {
  using Outcome = DecodedTarget::Outcome;
  // A raw NUL byte cannot be part of any path, nor be passed on without cutting it.
  if (target.find('\0') != std::string_view::npos) return {Outcome::kInvalidPath, {}};
  if (!target.starts_with(kPrefix)) return {Outcome::kNotStream, {}};
  std::string_view rest = target.substr(kPrefix.size());
  while (rest.starts_with(kPrefix)) rest.remove_prefix(kPrefix.size());
  std::string path = percent_decode(rest);
  if (!is_valid_utf8(path)) return {Outcome::kInvalidPath, {}};
  return {Outcome::kPath, std::move(path)};
}

}  // namespace tivra::stream
