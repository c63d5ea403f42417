#include "core/bridge/dialog_args.hpp"

#include <cctype>

namespace tivra::bridge {
namespace {

std::string kind_of(const Json& v) {
  if (v.is_number()) return "number " + v.dump();
  return v.type_name();
}
std::string mismatch(std::string_view expected, const Json& v) {
  return "type must be " + std::string(expected) + ", but is " + kind_of(v);
}
std::string invalid(std::string_view command, std::string_view key, const std::string& why) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + why;
}
std::string missing(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

// Members that may be absent or null; each answers the description of a mismatch, or "".
std::string optional_text(const Json& record, const char* key, std::optional<std::string>& out) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  if (!it->is_string()) return mismatch("string", *it);
  out = it->get<std::string>();
  return {};
}
std::string optional_flag(const Json& record, const char* key, bool& out) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return {};
  if (!it->is_boolean()) return mismatch("boolean", *it);
  out = it->get<bool>();
  return {};
}

std::string read_filters(const Json& record, std::vector<FileFilter>& out) {
  auto it = record.find("filters");
  if (it == record.end() || it->is_null()) return {};
  if (!it->is_array()) return mismatch("array", *it);
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& item = (*it)[i];
    const std::string where = "filter at index " + std::to_string(i) + ": ";
    if (!item.is_object()) return where + mismatch("object", item);
    FileFilter filter;
    auto name = item.find("name");
    if (name == item.end()) return where + "missing field `name`";
    if (!name->is_string()) return where + "`name` " + mismatch("string", *name);
    filter.name = name->get<std::string>();
    auto extensions = item.find("extensions");
    if (extensions == item.end()) return where + "missing field `extensions`";
    if (!extensions->is_array()) return where + "`extensions` " + mismatch("array", *extensions);
    for (const Json& ext : *extensions) {
      if (!ext.is_string()) return where + "`extensions` item " + mismatch("string", ext);
      filter.extensions.push_back(ext.get<std::string>());
    }
    out.push_back(std::move(filter));
  }
  return {};
}

struct NamedSet {
  std::string_view name;
  ButtonSet set;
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

const NamedSet* find_set(std::string_view name) {
  for (const auto& s : kSets) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// "OkCancel" or {"OkCancelCustom": ["Keep", "Discard"]}; {"OkCustom": "Fine"} takes its one
// label as text.
std::string read_buttons(const Json& v, MessageRequest& out) {
  if (v.is_string()) {
    const NamedSet* s = find_set(v.get<std::string>());
    if (!s || s->labels != 0) {
      return "unknown variant `" + v.get<std::string>() + "`, " + std::string(kExpectedSets);
    }
    out.buttons = s->set;
    return {};
  }
  if (!v.is_object() || v.size() != 1) return mismatch("a button set name or one custom set", v);
  const std::string name = v.begin().key();
  const Json& labels = v.begin().value();
  const NamedSet* s = find_set(name);
  if (!s || s->labels == 0) return "unknown variant `" + name + "`, " + std::string(kExpectedSets);
  out.buttons = s->set;
  if (s->labels == 1) {
    if (!labels.is_string()) return "`" + name + "` " + mismatch("string", labels);
    out.labels = {labels.get<std::string>()};
    return {};
  }
  const std::string expected = "an array of " + std::to_string(s->labels) + " strings";
  if (!labels.is_array() || labels.size() != s->labels) {
    return "`" + name + "` " + mismatch(expected, labels);
  }
  for (const Json& label : labels) {
    if (!label.is_string()) return "`" + name + "` " + mismatch(expected, labels);
    out.labels.push_back(label.get<std::string>());
  }
  return {};
}

}  // namespace

std::variant<FileDialogOptions, std::string> decode_file_dialog(std::string_view command,
                                                                const CallArgs& args) {
  auto it = args.value.find("options");
  if (it == args.value.end()) return missing(command, "options");
  if (!it->is_object()) return invalid(command, "options", mismatch("object", *it));
  FileDialogOptions options;
  const std::pair<const char*, std::string> members[] = {
      {"title", optional_text(*it, "title", options.title)},
      {"defaultPath", optional_text(*it, "defaultPath", options.default_path)},
      {"multiple", optional_flag(*it, "multiple", options.multiple)},
      {"directory", optional_flag(*it, "directory", options.directory)},
      {"filters", read_filters(*it, options.filters)},
  };
  for (const auto& [key, error] : members) {
    if (!error.empty()) return invalid(command, "options", "`" + std::string(key) + "` " + error);
  }
  return options;
}

std::variant<MessageRequest, std::string> decode_message(const CallArgs& args) {
  constexpr std::string_view command = "message";
  MessageRequest request;
  auto message = args.value.find("message");
  if (message == args.value.end()) return missing(command, "message");
  if (!message->is_string()) return invalid(command, "message", mismatch("string", *message));
  request.message = message->get<std::string>();

  if (auto error = optional_text(args.value, "title", request.title); !error.empty()) {
    return invalid(command, "title", error);
  }
  if (auto kind = args.value.find("kind"); kind != args.value.end() && !kind->is_null()) {
    const std::string name = kind->is_string() ? kind->get<std::string>() : std::string();
    if (name == "info") {
      request.kind = MessageKind::Info;
    } else if (name == "warning") {
      request.kind = MessageKind::Warning;
    } else if (name == "error") {
      request.kind = MessageKind::Error;
    } else {
      return invalid(command, "kind",
                     kind->is_string() ? "unknown variant `" + name +
                                             "`, expected one of `info`, `warning`, `error`"
                                       : mismatch("string", *kind));
    }
  }
  if (auto buttons = args.value.find("buttons");
      buttons != args.value.end() && !buttons->is_null()) {
    request.buttons_given = true;
    if (auto error = read_buttons(*buttons, request); !error.empty()) {
      return invalid(command, "buttons", error);
    }
  }
  return request;
}

std::vector<MessageButton> message_buttons(const MessageRequest& r) {
  const MessageButton ok{"OK", "Ok"}, cancel{"Cancel", "Cancel"}, yes{"Yes", "Yes"}, no{"No", "No"};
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
  return {ok};
}

std::string dismissal_answer(const MessageRequest& r) {
  // The last button of every set is the one that backs out: Cancel, No, or the only one.
  return message_buttons(r).back().answer;
}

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

std::string extension_pattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    const auto u = static_cast<unsigned char>(c);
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
  if (extension.empty() || extension == "*") return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  if (name_start >= path.size()) return path;
  // A leading dot marks a hidden file, not an extension.
  if (path.find('.', name_start + 1) != std::string::npos) return path;
  return path + "." + extension;
}

}  // namespace tivra::bridge
