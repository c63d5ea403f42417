/*
 * Turns the dialog bridge's JSON arguments into option and request records, and turns those
 * records back into JSON and into the buttons a dialog shows. Small checks (optional_text,
 * optional_flag, read_filters, read_buttons) each read one member and return a Check that carries
 * a description of what is wrong with it; the decoders feed these descriptions to an ArgReader,
 * which builds the argument error text. The kSets table maps set names to ButtonSet values and
 * label counts, and both read_buttons and buttons_json use it, so the two stay in step. The file
 * also has the helpers a dialog provider uses: turning an extension into a case-ignoring pattern
 * and adding a default extension to a saved name.
 */
#include "core/bridge/dialog_args.hpp"

#include <cctype>

#include "core/bridge/arg_reader.hpp"

namespace tivra::bridge {
namespace {

// A member check: passes, or fails with the description of what is wrong with the member.
using Check = Result<void>;
const Check kFits = Check::success();

// `where` is put in front of the type error so nested members name their place, e.g. "filter at
// index 2: " followed by the mismatch text.
Failure mismatch(std::string_view expected, const Json& value, const std::string& where = {}) {
  return Failure{where + type_mismatch(expected, value)};
}

// Members that may be absent or null.
Check optional_text(const Json& record, const char* key, std::optional<std::string>& out) {
  // A missing key and an explicit null are treated the same: `out` keeps its default and the check
  // passes.
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return kFits;
  if (!it->is_string()) return mismatch("string", *it);
  out = it->get<std::string>();
  return kFits;
}
Check optional_flag(const Json& record, const char* key, bool& out) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return kFits;
  if (!it->is_boolean()) return mismatch("boolean", *it);
  out = it->get<bool>();
  return kFits;
}

// Each filter needs both `name` and `extensions`. The first bad filter stops the loop, and filters
// read before it have already been appended to `out`.
Check read_filters(const Json& record, std::vector<FileFilter>& out) {
  auto it = record.find("filters");
  if (it == record.end() || it->is_null()) return kFits;
  if (!it->is_array()) return mismatch("array", *it);
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& item = (*it)[i];
    const std::string where = "filter at index " + std::to_string(i) + ": ";
    if (!item.is_object()) return mismatch("object", item, where);
    FileFilter filter;
    auto name = item.find("name");
    if (name == item.end()) return Failure{where + "missing field `name`"};
    if (!name->is_string()) return mismatch("string", *name, where + "`name` ");
    filter.name = name->get<std::string>();
    auto extensions = item.find("extensions");
    if (extensions == item.end()) return Failure{where + "missing field `extensions`"};
    if (!extensions->is_array()) return mismatch("array", *extensions, where + "`extensions` ");
    for (const Json& ext : *extensions) {
      if (!ext.is_string()) return mismatch("string", ext, where + "`extensions` item ");
      filter.extensions.push_back(ext.get<std::string>());
    }
    out.push_back(std::move(filter));
  }
  return kFits;
}

struct NamedSet {
  std::string_view name;
  ButtonSet set;
  // Zero marks a plain set written as a bare name. One means the label is given as a single
  // string. Two or three means an array of exactly that many strings.
  std::size_t labels;  // how many labels a custom set takes
};
constexpr NamedSet kSets[] = {
    {"Ok", ButtonSet::Ok, 0},
    {"OkCancel", ButtonSet::OkCancel, 0},
    {"YesNo", ButtonSet::YesNo, 0},
    {"YesNoCancel", ButtonSet::YesNoCancel, 0},
    {"OkCustom", ButtonSet::OkCustom, 1},
    {"OkCancelCustom", ButtonSet::OkCancelCustom, 2},
    {"YesNoCancelCustom", ButtonSet::YesNoCancelCustom, 3},
};
constexpr std::string_view kExpectedSets =
    "expected one of `Ok`, `OkCancel`, `YesNo`, `YesNoCancel`, `OkCustom`, `OkCancelCustom`, "
    "`YesNoCancelCustom`";

// Linear search over the seven sets. It returns nullptr for an unknown name, and the callers turn
// that into the unknown-variant text.
const NamedSet* find_set(std::string_view name) {
  for (const auto& s : kSets) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

Failure unknown_set(const std::string& name) {
  return Failure{"unknown variant `" + name + "`, " + std::string(kExpectedSets)};
}

// "OkCancel" or {"OkCancelCustom": ["Keep", "Discard"]}; {"OkCustom": "Fine"} takes its one
// label as text.
Check read_buttons(const Json& v, MessageRequest& out) {
  if (v.is_string()) {
    const NamedSet* s = find_set(v.get<std::string>());
    // A custom set written as a bare name, such as "OkCustom", is refused as unknown, because it
    // would have no labels.
    if (!s || s->labels != 0) return unknown_set(v.get<std::string>());
    out.buttons = s->set;
    return kFits;
  }
  // The object form must have exactly one key, the set's name. {} and {"OkCustom":"A","Ok":0} both
  // fail here.
  if (!v.is_object() || v.size() != 1) return mismatch("a button set name or one custom set", v);
  const std::string name = v.begin().key();
  const Json& labels = v.begin().value();
  const NamedSet* s = find_set(name);
  if (!s || s->labels == 0) return unknown_set(name);
  out.buttons = s->set;
  if (s->labels == 1) {
    if (!labels.is_string()) return mismatch("string", labels, "`" + name + "` ");
    out.labels = {labels.get<std::string>()};
    return kFits;
  }
  // For example, OkCancelCustom expects "an array of 2 strings". An array of the wrong length, or
  // one holding a non-string item, fails with this text.
  const std::string expected = "an array of " + std::to_string(s->labels) + " strings";
  if (!labels.is_array() || labels.size() != s->labels) {
    return mismatch(expected, labels, "`" + name + "` ");
  }
  for (const Json& label : labels) {
    if (!label.is_string()) return mismatch(expected, labels, "`" + name + "` ");
    out.labels.push_back(label.get<std::string>());
  }
  return kFits;
}

}  // namespace

// `r.object` must succeed first, because every check below reads `*record`.
Result<FileDialogOptions> decode_file_dialog(std::string_view command, const CallArgs& args) {
  ArgReader r(command, args);
  const Json* record = nullptr;
  if (!r.object("options", record)) return r.failure();
  FileDialogOptions options;
  // All five checks run while the array is built, so every member is read before any failure is
  // reported. Each failing member then reaches `r.invalid` under "options".
  const std::pair<const char*, Check> members[] = {
      {"title", optional_text(*record, "title", options.title)},
      {"defaultPath", optional_text(*record, "defaultPath", options.default_path)},
      {"multiple", optional_flag(*record, "multiple", options.multiple)},
      {"directory", optional_flag(*record, "directory", options.directory)},
      {"filters", read_filters(*record, options.filters)},
  };
  for (const auto& [key, check] : members) {
    if (!check.ok()) r.invalid("options", "`" + std::string(key) + "` " + check.error());
  }
  if (!r.ok()) return r.failure();
  return Result<FileDialogOptions>::success(std::move(options));
}

Result<MessageRequest> decode_message(const CallArgs& args) {
  ArgReader r("message", args);
  MessageRequest request;
  if (!r.text("message", request.message) || !r.optional_text("title", request.title)) {
    return r.failure();
  }
  if (const Json* kind = r.optional("kind")) {
    // A non-string kind gets an empty name here, so it falls through to the last branch, which
    // reports a type mismatch instead of an unknown variant.
    const std::string name = kind->is_string() ? kind->get<std::string>() : std::string();
    if (name == "info") {
      request.kind = MessageKind::Info;
    } else if (name == "warning") {
      request.kind = MessageKind::Warning;
    } else if (name == "error") {
      request.kind = MessageKind::Error;
    } else {
      r.invalid("kind", kind->is_string() ? "unknown variant `" + name +
                                                "`, expected one of `info`, `warning`, `error`"
                                          : type_mismatch("string", *kind));
      return r.failure();
    }
  }
  if (const Json* buttons = r.optional("buttons")) {
    // The flag is set before decoding, so buttons_json can tell an explicitly given set apart from
    // the default Ok.
    request.buttons_given = true;
    if (auto check = read_buttons(*buttons, request); !check.ok()) {
      r.invalid("buttons", check.error());
      return r.failure();
    }
  }
  return Result<MessageRequest>::success(std::move(request));
}

std::vector<MessageButton> message_buttons(const MessageRequest& r) {
  const MessageButton ok{"OK", "Ok"}, cancel{"Cancel", "Cancel"}, yes{"Yes", "Yes"}, no{"No", "No"};
  // A custom button's answer is its own label. A missing label becomes empty text, which cannot
  // happen for a request decoded by read_buttons, since that checks the count.
  auto custom = [&](std::size_t i) {
    const std::string label = i < r.labels.size() ? r.labels[i] : std::string();
    return MessageButton{label, label, true};
  };
  switch (r.buttons) {
    case ButtonSet::Ok:
      return {ok};
    case ButtonSet::OkCancel:
      return {ok, cancel};
    case ButtonSet::YesNo:
      return {yes, no};
    case ButtonSet::YesNoCancel:
      return {yes, no, cancel};
    case ButtonSet::OkCustom:
      return {custom(0)};
    case ButtonSet::OkCancelCustom:
      return {custom(0), custom(1)};
    case ButtonSet::YesNoCancelCustom:
      return {custom(0), custom(1), custom(2)};
  }
  // This is reached only for a ButtonSet value outside the enumerators the switch covers.
  return {ok};
}

// For example, YesNoCancel gives "Cancel", YesNo gives "No", and OkCancelCustom ["Keep","Discard"]
// gives "Discard".
std::string dismissal_answer(const MessageRequest& r) {
  // The last button of every set is the one that backs out: Cancel, No, or the only one.
  return message_buttons(r).back().answer;
}

// Absent title and defaultPath become JSON null, while flags and filters are always written out,
// so the record shows the defaults actually used.
Json to_json(const FileDialogOptions& o) {
  Json filters = Json::array();
  for (const auto& f : o.filters)
    filters.push_back({{"name", f.name}, {"extensions", f.extensions}});
  return {{"title", o.title ? Json(*o.title) : Json()},
          {"defaultPath", o.default_path ? Json(*o.default_path) : Json()},
          {"multiple", o.multiple},
          {"directory", o.directory},
          {"filters", std::move(filters)}};
}

// Rebuilds the form read_buttons accepts, e.g. {"OkCancelCustom":["Keep","Discard"]}. For OkCustom
// the single label is written as bare text, and `at(0)` throws std::out_of_range if there is none.
Json buttons_json(const MessageRequest& r) {
  if (!r.buttons_given) return nullptr;
  for (const auto& s : kSets) {
    if (s.set != r.buttons) continue;
    if (s.labels == 0) return std::string(s.name);
    if (s.labels == 1) return {{std::string(s.name), r.labels.at(0)}};
    return {{std::string(s.name), r.labels}};
  }
  return nullptr;
}

Json kind_json(const MessageRequest& r) {
  if (!r.kind) return nullptr;
  switch (*r.kind) {
    case MessageKind::Info:
      return "info";
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Error:
      return "error";
  }
  return nullptr;
}

// "*" stays "*". "MOV" becomes "*.[mM][oO][vV]". Digits and other characters are copied as they
// are.
std::string extension_pattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII letters are bracketed. Bytes of 0x80 and above are copied unchanged, so what the
    // locale's isalpha says about them has no effect.
    if (std::isalpha(u) && u < 0x80) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(u));
      pattern += static_cast<char>(std::toupper(u));
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

std::string with_default_extension(const std::string& path,
                                   const std::vector<FileFilter>& filters) {
  if (filters.empty() || filters.front().extensions.empty()) return path;
  const std::string& extension = filters.front().extensions.front();
  // An empty extension, or the match-all "*", would make a useless suffix, so the path is kept.
  if (extension.empty() || extension == "*") return path;
  const std::size_t slash = path.rfind('/');
  // Only '/' separates folders here. A path ending in '/' has no name, so it is returned
  // unchanged.
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  if (name_start >= path.size()) return path;
  // A leading dot marks a hidden file, not an extension.
  if (path.find('.', name_start + 1) != std::string::npos) return path;
  return path + "." + extension;
}

}  // namespace tivra::bridge
