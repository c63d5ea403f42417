/*
 * Drives the dialog plugin through a Dispatcher the way the page would, using a fake
 * DialogProvider that records each request and answers from fields the test sets. Each call goes
 * through call_and_wait with a "plugin:dialog|<command>" name and JSON arguments, which the plugin
 * decodes before asking the fake. Tests compare the Answer with the expected value and read back
 * what the fake was given, or check that it was given nothing. Free helpers for extension patterns
 * and default extensions are checked directly with tables.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "core/bridge/dialog_plugin.hpp"
#include "core/bridge/dispatcher.hpp"
#include "tests/core/call_support.hpp"

namespace tivra::bridge {
namespace {

// Records what it was asked to show and answers as the test says: the index of the pressed
// button (-1 closes the message without one) and the chosen paths.
class FakeDialogs : public DialogProvider {
 public:
  // Index into message_buttons of the request; any negative value answers with dismissal_answer
  // instead.
  int press = 0;
  // open hands these back as they are and save uses only the first. Nullopt means no choice, which
  // the bridge answers as null.
  std::optional<std::vector<std::string>> paths;
  // The last requests seen. Tests reset them to show that refused calls never reach the provider.
  std::optional<FileDialogOptions> last_options;
  std::optional<MessageRequest> last_message;

  void open(const FileDialogOptions& o,
            std::function<void(std::optional<std::vector<std::string>>)> done) override {
    last_options = o;
    // done is called before open returns, with no dialog shown.
    done(paths);
  }
  void save(const FileDialogOptions& o,
            std::function<void(std::optional<std::string>)> done) override {
    last_options = o;
    // When paths is set it must hold at least one entry, since front() is read.
    done(paths ? std::optional(paths->front()) : std::nullopt);
  }
  void message(const MessageRequest& r, std::function<void(std::string)> done) override {
    last_message = r;
    // at() throws if press is past the last button, so tests keep press below the number of
    // answers.
    done(press < 0 ? dismissal_answer(r)
                   : message_buttons(r).at(static_cast<std::size_t>(press)).answer);
  }
};

class DialogBridge : public ::testing::Test {
 protected:
  DialogBridge() {
    // The plugin is registered together with its own list of allowed commands.
    d_.add_plugin("dialog", std::make_shared<DialogPlugin>(fake_),
                  DialogPlugin::allowed_commands());
  }

  Answer call(std::string_view command, const Json& args) {
    // Arguments travel as JSON text, so the parsing in call_async is exercised too.
    return call_and_wait(d_, "plugin:dialog|" + std::string(command), args.dump());
  }

  // Shared with the plugin, so a test can change press and paths between calls and inspect what
  // was asked.
  std::shared_ptr<FakeDialogs> fake_ = std::make_shared<FakeDialogs>();
  Dispatcher d_;
};

// Each row gives the buttons field as sent, plus the labels and answers expected per button; null
// omits the field, which behaves as Ok. A custom variant is an object whose single key names the
// set and whose value gives the labels, and each custom label is also its answer. Dismissing gives
// the last button's answer, e.g. No for YesNo.
TEST_F(DialogBridge, ButtonSetsAndCustomLabelsMapToTheirAnswers) {
  struct Case {
    Json buttons;  // as the page sends it; null: not given
    std::vector<std::string> labels;
    std::vector<std::string> answers;  // per button, in the order shown
    std::string dismissed;
  } cases[] = {
      {nullptr, {"OK"}, {"Ok"}, "Ok"},
      {"Ok", {"OK"}, {"Ok"}, "Ok"},
      {"OkCancel", {"OK", "Cancel"}, {"Ok", "Cancel"}, "Cancel"},
      {"YesNo", {"Yes", "No"}, {"Yes", "No"}, "No"},
      {"YesNoCancel", {"Yes", "No", "Cancel"}, {"Yes", "No", "Cancel"}, "Cancel"},
      {{{"OkCustom", "Got it"}}, {"Got it"}, {"Got it"}, "Got it"},
      {{{"OkCancelCustom", {"Delete", "Keep"}}}, {"Delete", "Keep"}, {"Delete", "Keep"}, "Keep"},
      {{{"YesNoCancelCustom", {"Save", "Don't save", "Back"}}},
       {"Save", "Don't save", "Back"},
       {"Save", "Don't save", "Back"},
       "Back"},
  };
  for (const auto& c : cases) {
    Json args = {{"message", "Delete this clip?"}, {"title", "Delete"}, {"kind", "warning"}};
    if (!c.buttons.is_null()) args["buttons"] = c.buttons;
    // Starts at -1 to cover dismissal, then presses each button in turn. For YesNo it runs -1, 0
    // and 1 and expects No, Yes, No.
    for (int press = -1; press < static_cast<int>(c.answers.size()); ++press) {
      fake_->press = press;
      Answer a = call("message", args);
      ASSERT_TRUE(a.ok()) << args.dump() << ": " << a.error();
      EXPECT_EQ(a.value(), press < 0 ? c.dismissed : c.answers[static_cast<std::size_t>(press)])
          << args.dump() << " press " << press;
    }
    std::vector<std::string> labels;
    // The labels come from the same message_buttons that the fake used to pick its answer.
    for (const auto& b : message_buttons(*fake_->last_message)) labels.push_back(b.label);
    EXPECT_EQ(labels, c.labels) << args.dump();
    // What was asked reads back as it was sent.
    EXPECT_EQ(buttons_json(*fake_->last_message), c.buttons);
    // The kind reads back as the lower-case name it was sent with.
    EXPECT_EQ(kind_json(*fake_->last_message), "warning");
    EXPECT_EQ(fake_->last_message->title, "Delete");
  }
}

// A null title counts as not given. With no kind and no buttons, the message has the single Ok
// answer.
TEST_F(DialogBridge, APlainMessageHasNoTitleNorKind) {
  Answer a = call("message", {{"message", "Saved."}, {"title", nullptr}});
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a.value(), "Ok");
  EXPECT_EQ(fake_->last_message->message, "Saved.");
  EXPECT_FALSE(fake_->last_message->title.has_value());
  EXPECT_FALSE(fake_->last_message->kind.has_value());
  EXPECT_EQ(buttons_json(*fake_->last_message), nullptr);
}

// Each row must be refused before the provider is called. The text names the command, the key and
// what was wrong, and lists the expected variants in a fixed order. A custom set sent as a plain
// string, a plain set sent with labels, and a label count other than the set's size are all
// refused.
TEST_F(DialogBridge, MalformedArgumentsAnswerAnErrorAndShowNothing) {
  struct Case {
    const char* command;
    Json args;
    const char* error;
  } cases[] = {
      {"message", Json::object(), "command message missing required key message"},
      {"message",
       {{"message", 1}},
       "invalid args `message` for command `message`: type must be string, but is number 1"},
      {"message",
       {{"message", "m"}, {"title", false}},
       "invalid args `title` for command `message`: type must be string, but is boolean"},
      {"message",
       {{"message", "m"}, {"kind", "fatal"}},
       "invalid args `kind` for command `message`: unknown variant `fatal`, expected one of "
       "`info`, `warning`, `error`"},
      {"message",
       {{"message", "m"}, {"buttons", "Maybe"}},
       "invalid args `buttons` for command `message`: unknown variant `Maybe`, expected one of "
       "`Ok`, `OkCancel`, `YesNo`, `YesNoCancel`, `OkCustom`, `OkCancelCustom`, "
       "`YesNoCancelCustom`"},
      {"message",
       {{"message", "m"}, {"buttons", "OkCustom"}},
       "invalid args `buttons` for command `message`: unknown variant `OkCustom`, expected one of "
       "`Ok`, `OkCancel`, `YesNo`, `YesNoCancel`, `OkCustom`, `OkCancelCustom`, "
       "`YesNoCancelCustom`"},
      {"message",
       {{"message", "m"}, {"buttons", {{"OkCancelCustom", {"one"}}}}},
       "invalid args `buttons` for command `message`: `OkCancelCustom` type must be an array of 2 "
       "strings, but is array"},
      {"message",
       {{"message", "m"}, {"buttons", {{"OkCustom", {"a"}}}}},
       "invalid args `buttons` for command `message`: `OkCustom` type must be string, but is "
       "array"},
      {"message",
       {{"message", "m"}, {"buttons", {{"YesNo", "a"}}}},
       "invalid args `buttons` for command `message`: unknown variant `YesNo`, expected one of "
       "`Ok`, `OkCancel`, `YesNo`, `YesNoCancel`, `OkCustom`, `OkCancelCustom`, "
       "`YesNoCancelCustom`"},
      {"open", Json::object(), "command open missing required key options"},
      {"save",
       {{"options", "x"}},
       "invalid args `options` for command `save`: type must be object, but is string"},
      {"open",
       {{"options", {{"filters", "mp4"}}}},
       "invalid args `options` for command `open`: `filters` type must be array, but is string"},
      {"open",
       {{"options", {{"filters", {{{"name", "Video"}}}}}}},
       "invalid args `options` for command `open`: `filters` filter at index 0: missing field "
       "`extensions`"},
      {"open",
       {{"options", {{"filters", {{{"name", "Video"}, {"extensions", {"mp4", 4}}}}}}}},
       "invalid args `options` for command `open`: `filters` filter at index 0: `extensions` item "
       "type must be string, but is number 4"},
      {"open",
       {{"options", {{"multiple", "yes"}}}},
       "invalid args `options` for command `open`: `multiple` type must be boolean, but is string"},
  };
  for (const auto& c : cases) {
    // Cleared for each row so that a request left from an earlier row cannot hide a call that
    // reached the fake.
    fake_->last_message.reset();
    fake_->last_options.reset();
    Answer a = call(c.command, c.args);
    EXPECT_FALSE(a.ok()) << c.args.dump();
    EXPECT_EQ(a.error(), c.error);
    // Neither field being set shows the dialog was never asked for.
    EXPECT_FALSE(fake_->last_message || fake_->last_options) << c.args.dump();
  }
}

// open answers a single path as a string, and an array when multiple is true. A nullopt from the
// provider answers null in both modes.
TEST_F(DialogBridge, FileDialogsDecodeTheirOptionsAndAnswerPathsOrNull) {
  const Json open_options = Json::parse(R"({"multiple": false, "directory": false,
      "filters": [{"name": "Video", "extensions": ["mp4", "mov", "mkv", "avi", "m4v"]}]})");
  fake_->paths = std::vector<std::string>{"/home/ana/Maç 1.mp4"};
  EXPECT_EQ(call("open", {{"options", open_options}}).value(), "/home/ana/Maç 1.mp4");
  // to_json writes options that were not sent, title and defaultPath, as null, so the decoded
  // options read back in full.
  EXPECT_EQ(to_json(*fake_->last_options),
            Json::parse(R"({"title": null, "defaultPath": null, "multiple": false,
                "directory": false,
                "filters": [{"name": "Video", "extensions": ["mp4", "mov", "mkv", "avi", "m4v"]}]})"));

  fake_->paths = std::vector<std::string>{"/a.mp4", "/b.mp4"};
  EXPECT_EQ(call("open", {{"options", {{"multiple", true}}}}).value(), Json({"/a.mp4", "/b.mp4"}));
  // With no paths set, both open and save answer null.
  fake_->paths.reset();
  EXPECT_EQ(call("open", {{"options", open_options}}).value(), nullptr);
  EXPECT_EQ(call("open", {{"options", {{"multiple", true}}}}).value(), nullptr);

  const Json save_options = Json::parse(R"({"title": "Save Highlight Video",
      "defaultPath": "highlight.mp4", "filters": [{"name": "MP4 Video", "extensions": ["mp4"]}]})");
  // save answers null here, yet the fake still recorded the decoded title and defaultPath.
  EXPECT_EQ(call("save", {{"options", save_options}}).value(), nullptr);
  EXPECT_EQ(fake_->last_options->title, "Save Highlight Video");
  EXPECT_EQ(fake_->last_options->default_path, "highlight.mp4");
  fake_->paths = std::vector<std::string>{"/home/ana/out.mp4"};
  // The chosen name already ends in .mp4, so it comes back unchanged.
  EXPECT_EQ(call("save", {{"options", save_options}}).value(), "/home/ana/out.mp4");
}

// Each letter becomes a bracket of its lower and upper case, digits and dots stay, and a lone *
// stays *. So "mp4" becomes "*.[mM][pP]4", which matches both MP4 and mp4.
TEST(DialogArgs, ExtensionPatternsIgnoreLetterCase) {
  EXPECT_EQ(extension_pattern("mp4"), "*.[mM][pP]4");
  EXPECT_EQ(extension_pattern("M4V"), "*.[mM]4[vV]");
  EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(extension_pattern("*"), "*");
}

// The filter's extension is added only when the last part of the path has none. A dot at the start
// of the name or in a folder does not count. An existing extension is kept whatever its case or
// whether the filter knows it. No filters, a * filter or an empty extension list add nothing.
TEST(DialogArgs, ASavedNameWithoutExtensionGetsTheFiltersOne) {
  const std::vector<FileFilter> mp4{{"MP4 Video", {"mp4"}}};
  const struct {
    std::string typed;
    std::vector<FileFilter> filters;
    std::string answered;
  } cases[] = {
      {"/home/ana/highlight", mp4, "/home/ana/highlight.mp4"},
      {"/home/ana/Final 2-1", mp4, "/home/ana/Final 2-1.mp4"},
      {"/home/ana/highlight.mp4", mp4, "/home/ana/highlight.mp4"},
      {"/home/ana/highlight.MP4", mp4, "/home/ana/highlight.MP4"},
      {"/home/ana/cup.final", mp4, "/home/ana/cup.final"},  // an extension of its own
      {"/home/ana/.hidden", mp4, "/home/ana/.hidden.mp4"},  // a leading dot is no extension
      {"/home/v1.2/cut", mp4, "/home/v1.2/cut.mp4"},        // dots in folders do not count
      {"/home/ana/highlight", {}, "/home/ana/highlight"},
      {"/home/ana/highlight", {{"All", {"*"}}}, "/home/ana/highlight"},
      {"/home/ana/highlight", {{"None", {}}}, "/home/ana/highlight"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(with_default_extension(c.typed, c.filters), c.answered) << c.typed;
  }
}

}  // namespace
}  // namespace tivra::bridge
