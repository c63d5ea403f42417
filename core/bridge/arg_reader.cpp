/*
 * Reads typed members out of a parsed argument object and turns each mismatch into the bridge's
 * error texts. Each reader looks up its key, checks the value's kind and, on a mismatch, calls
 * invalid, which keeps only the first error. Once an error is held, later reads answer false
 * without looking. Export clips and their drawings get nested checks with the index in each
 * failure, and PNG pictures are decoded and checked for size and signature.
 */
#include "core/bridge/arg_reader.hpp"

#include <cmath>
#include <limits>

#include "core/support/base64.hpp"

namespace tivra::bridge {

std::string type_mismatch(std::string_view expected, const Json& value) {
  // Numbers carry their value so the text shows how they miss: -1 for an unsigned read gives "type
  // must be an unsigned 32-bit integer, but is number -1".
  const std::string kind = value.is_number() ? "number " + value.dump() : value.type_name();
  return "type must be " + std::string(expected) + ", but is " + kind;
}

const Json* ArgReader::find(std::string_view key) {
  // Once a failure is held, a read neither looks further nor replaces it, so the first error is
  // what the caller reports.
  if (!error_.empty()) return nullptr;
  auto it = args_.value.find(std::string(key));
  if (it == args_.value.end()) {
    error_ = "command " + command_ + " missing required key " + std::string(key);
    return nullptr;
  }
  return &*it;
}

const Json* ArgReader::optional(std::string_view key) const {
  auto it = args_.value.find(std::string(key));
  // Unlike find, it records no error and ignores any held one; a null value counts as absent.
  if (it == args_.value.end() || it->is_null()) return nullptr;
  return &*it;
}

bool ArgReader::invalid(std::string_view key, const std::string& description) {
  // Only the first failure is kept; answering false lets readers end with return invalid(...).
  if (error_.empty()) {
    error_ =
        "invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + description;
  }
  return false;
}

bool ArgReader::text(std::string_view key, std::string& out) {
  const Json* v = find(key);
  if (!v) return false;
  if (!v->is_string()) return invalid(key, type_mismatch("string", *v));
  out = v->get<std::string>();
  return true;
}

bool ArgReader::optional_text(std::string_view key, std::optional<std::string>& out) {
  // optional does not look at the held error, so this reader checks it itself.
  if (!error_.empty()) return false;
  const Json* v = optional(key);
  if (!v) return true;
  if (!v->is_string()) return invalid(key, type_mismatch("string", *v));
  out = v->get<std::string>();
  return true;
}

bool ArgReader::boolean(std::string_view key, bool& out) {
  const Json* v = find(key);
  if (!v) return false;
  if (!v->is_boolean()) return invalid(key, type_mismatch("boolean", *v));
  out = v->get<bool>();
  return true;
}

bool ArgReader::unsigned32(std::string_view key, std::uint32_t& out) {
  const Json* v = find(key);
  if (!v) return false;
  constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
  // The JSON reader stores a non-negative integer it parses as unsigned; the signed branch takes
  // integers stored signed. Numbers written with a fraction, even 3.0, are refused, as is anything
  // above 4294967295.
  if (v->is_number_unsigned() && v->get<std::uint64_t>() <= kMax) {
    out = static_cast<std::uint32_t>(v->get<std::uint64_t>());
    return true;
  }
  if (v->is_number_integer() && !v->is_number_unsigned() && v->get<std::int64_t>() >= 0 &&
      v->get<std::int64_t>() <= static_cast<std::int64_t>(kMax)) {
    out = static_cast<std::uint32_t>(v->get<std::int64_t>());
    return true;
  }
  return invalid(key, type_mismatch("an unsigned 32-bit integer", *v));
}

bool ArgReader::array(std::string_view key, Json& out) {
  const Json* v = find(key);
  if (!v) return false;
  if (!v->is_array()) return invalid(key, type_mismatch("array", *v));
  // Copies the array, while object below hands out a pointer into the arguments, valid only as
  // long as they live.
  out = *v;
  return true;
}

bool ArgReader::object(std::string_view key, const Json*& out) {
  const Json* v = find(key);
  if (!v) return false;
  if (!v->is_object()) return invalid(key, type_mismatch("object", *v));
  out = v;
  return true;
}

namespace {

constexpr std::size_t kMostImageBytes = 32u << 20;

// The bytes of a PNG picture given in base64; none when the text is not one.
std::optional<std::string> png_bytes(const std::string& text) {
  // Estimates the decoded size from the text length before decoding: 44739244 characters give
  // 11184811 * 3 = 33554433 bytes, one over the limit, so the text is refused undecoded.
  if (text.size() / 4 * 3 > kMostImageBytes) return std::nullopt;
  auto bytes = decode_base64(text);
  static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
  // Bytes shorter than the signature also fail, since compare then reports a mismatch.
  if (!bytes || bytes->compare(0, kPngSignature.size(), kPngSignature) != 0) return std::nullopt;
  return bytes;
}

// A clip's drawings: [{at, hold, image}], `image` a PNG in base64. The error text, or none.
std::optional<std::string> read_drawings(const Json& list, std::vector<media::ClipDrawing>& out) {
  constexpr std::size_t kMostDrawings = 100;
  constexpr double kLongestHold = 600;
  if (!list.is_array()) return "`drawings` " + type_mismatch("array", list);
  if (list.size() > kMostDrawings) {
    return "more than " + std::to_string(kMostDrawings) + " drawings";
  }
  // Stops at the first bad drawing and names its index in the text.
  for (std::size_t d = 0; d < list.size(); ++d) {
    const Json& item = list[d];
    const std::string where = "drawing at index " + std::to_string(d) + ": ";
    if (!item.is_object()) return where + type_mismatch("object", item);
    media::ClipDrawing drawing;
    for (const char* field : {"at", "hold"}) {
      auto it = item.find(field);
      if (it == item.end()) return where + "missing field `" + field + "`";
      if (!it->is_number()) return where + "`" + field + "` " + type_mismatch("number", *it);
      const double value = it->get<double>();
      // Both times must be finite and not negative; only hold is capped, so a hold of 600.5 is out
      // of range while an at of 600.5 is accepted.
      if (!std::isfinite(value) || value < 0 ||
          (std::string(field) == "hold" && value > kLongestHold)) {
        return where + "`" + field + "` out of range";
      }
      (std::string(field) == "at" ? drawing.at : drawing.hold) = value;
    }
    auto image = item.find("image");
    if (image == item.end()) return where + "missing field `image`";
    if (!image->is_string()) return where + "`image` " + type_mismatch("string", *image);
    auto bytes = png_bytes(image->get_ref<const std::string&>());
    if (!bytes) return where + "`image` is not a PNG picture in base64";
    drawing.png = std::move(*bytes);
    out.push_back(std::move(drawing));
  }
  return std::nullopt;
}

}  // namespace

bool ArgReader::export_clips(std::string_view key, std::vector<media::ExportClip>& out) {
  const Json* v = find(key);
  if (!v) return false;
  if (!v->is_array()) return invalid(key, type_mismatch("array", *v));
  // Emptied first; on a failure it holds the clips read before the bad one.
  out.clear();
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& item = (*v)[i];
    const std::string where = "clip at index " + std::to_string(i) + ": ";
    if (!item.is_object()) return invalid(key, where + type_mismatch("object", item));
    // This clip's JSON pointer, such as "/clips/1", matched against the duplicate keys found while
    // parsing, since the parsed object keeps only one value per key.
    const std::string pointer = "/" + std::string(key) + "/" + std::to_string(i);
    if (auto dup = args_.duplicate_keys.find(pointer); dup != args_.duplicate_keys.end()) {
      return invalid(key, where + "duplicate field `" + dup->second + "`");
    }
    media::ExportClip clip;
    for (const char* field : {"video_path", "start", "end", "note"}) {
      auto it = item.find(field);
      if (it == item.end()) return invalid(key, where + "missing field `" + field + "`");
      const std::string f = field;
      if (f == "video_path" || f == "note") {
        if (!it->is_string()) {
          return invalid(key, where + "`" + f + "` " + type_mismatch("string", *it));
        }
        (f == "note" ? clip.note : clip.video_path) = it->get<std::string>();
      } else {
        if (!it->is_number()) {
          return invalid(key, where + "`" + f + "` " + type_mismatch("number", *it));
        }
        (f == "start" ? clip.start : clip.end) = it->get<double>();
      }
    }
    // Drawings are optional: absent or null leaves the clip without any.
    if (auto it = item.find("drawings"); it != item.end() && !it->is_null()) {
      if (auto error = read_drawings(*it, clip.drawings)) return invalid(key, where + *error);
    }
    out.push_back(std::move(clip));
  }
  return true;
}

bool ArgReader::seconds(std::string_view key, double& out) {
  const Json* v = find(key);
  if (!v) return false;
  if (!v->is_number()) return invalid(key, type_mismatch("number", *v));
  const double value = v->get<double>();
  // NaN, infinity and negatives get "out of range", while a wrong kind gets a type_mismatch text.
  if (!std::isfinite(value) || value < 0) return invalid(key, "out of range");
  out = value;
  return true;
}

bool ArgReader::optional_png(std::string_view key, std::string& out) {
  if (!error_.empty()) return false;
  const Json* v = optional(key);
  if (!v) return true;
  if (!v->is_string()) return invalid(key, type_mismatch("string", *v));
  auto bytes = png_bytes(v->get_ref<const std::string&>());
  if (!bytes) return invalid(key, "not a PNG picture in base64");
  out = std::move(*bytes);
  return true;
}

}  // namespace tivra::bridge
