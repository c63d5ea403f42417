/*
 * Checks how call envelopes of the form {cmd, args} are read from text, how answers are written
 * back as text, and how a Dispatcher handles whole envelopes through call_with_text. read_call
 * yields the command name with its arguments and their duplicate keys, or an error text; nesting
 * is limited while reading. answer_text writes an Answer as {ok, value} or {ok, error}. The later
 * tests register a command or plugin on a Dispatcher, or build the app's dispatcher, and compare
 * the text each envelope is answered with.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "core/app/app_core.hpp"
#include "core/bridge/envelope.hpp"
#include "core/bridge/sql_plugin.hpp"

namespace tivra::bridge {
namespace {

// Missing or null args read as an empty object, key order is kept, and only a string cmd is
// accepted. Once cmd is known, errors name it; otherwise they start with "expected {cmd, args}".
TEST(Envelope, ReadsTheCommandAndItsArgumentsOrNamesWhatIsWrong) {
  struct Case {
    const char* envelope;
    const char* name;  // empty: the envelope is refused with `error`
    const char* args;  // the arguments as read
    const char* error;
  } cases[] = {
      {R"({"cmd":"file_exists","args":{"path":"/a"}})", "file_exists", R"({"path":"/a"})", ""},
      {R"({"args":{"b":1,"a":2},"cmd":"x"})", "x", R"({"b":1,"a":2})", ""},
      {R"({"cmd":"x"})", "x", "{}", ""},
      {R"({"cmd":"x","args":null})", "x", "{}", ""},
      {R"({"cmd":"x","args":[1]})", "", "",
       "invalid args for command `x`: arguments must be an object, but are array"},
      {R"({"cmd":"x","args":{"a":)", "", "",
       "invalid args for command `x`: parse error at line 1, column 24: syntax error while "
       "parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {R"({"args":{},"cmd":7})", "", "", "expected {cmd, args}"},
      {R"({"args":{}})", "", "", "expected {cmd, args}"},
      {R"([])", "", "", "expected {cmd, args}: arguments must be an object, but are array"},
      {"", "", "", "expected {cmd, args}"},
  };
  for (const auto& c : cases) {
    auto call = read_call(c.envelope);
    // An empty name marks a row that must be refused.
    if (*c.name) {
      ASSERT_TRUE(call.ok()) << c.envelope << ": " << call.error();
      EXPECT_EQ(call.value().name, c.name);
      EXPECT_EQ(call.value().args.value.dump(), c.args) << c.envelope;
    } else {
      ASSERT_FALSE(call.ok()) << c.envelope;
      EXPECT_EQ(call.error(), c.error) << c.envelope;
    }
  }
}

TEST(Envelope, KeysFoundTwiceInTheArgumentsAreRememberedAtTheirPlace) {
  auto call = read_call(
      R"({"cmd":"export_highlight","args":{"clips":[{"start":1},{"end":2,"end":3}],"x":1,"x":2}})");
  ASSERT_TRUE(call.ok()) << call.error();
  // Each object holding a repeated key is given by its JSON pointer, "" for the arguments
  // themselves. For example, the second clip, /clips/1, repeats end.
  EXPECT_EQ(call.value().args.duplicate_keys,
            (std::map<std::string, std::string>{{"", "x"}, {"/clips/1", "end"}}));
}

// Keys keep insertion order, b before a. The invalid byte \xFF is replaced by the bytes of U+FFFD.
TEST(Envelope, AnswerTextsKeepKeyOrderAndReplaceBrokenText) {
  Json row = Json::object();
  row["b"] = 1;
  row["a"] = nullptr;
  EXPECT_EQ(answer_text(Answer::success(Json::array({row}))),
            R"({"ok":true,"value":[{"b":1,"a":null}]})");
  EXPECT_EQ(answer_text(Answer::success(nullptr)), R"({"ok":true,"value":null})");
  EXPECT_EQ(answer_text(Answer::failure("Command x not found")),
            R"({"ok":false,"error":"Command x not found"})");
  EXPECT_EQ(answer_text(Answer::success(std::string("a\xFF"))),
            "{\"ok\":true,\"value\":\"a\xEF\xBF\xBD\"}");
}

TEST(Envelope, EveryEnvelopeIsAnsweredOnceWithAnAnswerText) {
  Dispatcher d;
  // The handler checks nothing and returns a job that answers with the arguments as read.
  d.add_command("echo", Lane::command, [](const CallArgs& args) {
    return Result<Job>::success([value = args.value] { return Answer::success(value); });
  });
  const std::pair<const char*, const char*> cases[] = {
      {R"({"cmd":"echo","args":{"z":1,"a":[true]}})", R"({"ok":true,"value":{"z":1,"a":[true]}})"},
      {R"({"cmd":"nope","args":{}})", R"({"ok":false,"error":"Command nope not found"})"},
      {"no", R"({"ok":false,"error":"expected {cmd, args}: parse error at line 1, column 2: )"
             R"(syntax error while parsing value - invalid literal; last read: 'no'"})"},
  };
  for (const auto& [envelope, expected] : cases) {
    std::promise<std::string> answer;
    std::atomic<int> count{0};
    // count catches a second answer; only the first sets the promise, which can be set once.
    call_with_text(d, envelope, [&](std::string text) {
      if (count++ == 0) answer.set_value(std::move(text));
    });
    auto future = answer.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready) << envelope;
    EXPECT_EQ(future.get(), expected) << envelope;
    // A short wait so that a late second answer would still be counted before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(count, 1) << envelope;
  }
}

// Values nested `levels` deep: [[[…]]].
std::string nested(std::size_t levels) {
  // For example, nested(2) is "[[]]".
  return std::string(levels, '[') + std::string(levels, ']');
}

// The limit is 512 levels and is checked while reading, so even a 200000-level value gets one
// short error. A bare array with no envelope gets the "expected {cmd, args}" prefix instead of the
// command name.
TEST(Envelope, NestingDeeperThanTheLimitIsRefusedWhileReading) {
  const std::string deep =
      R"({"cmd":"plugin:sql|select","args":{"values":)" + nested(200000) + "}}";
  auto call = read_call(deep);
  ASSERT_FALSE(call.ok());
  EXPECT_EQ(call.error(),
            "invalid args for command `plugin:sql|select`: the arguments nest deeper than 512 "
            "levels");
  EXPECT_EQ(read_call(nested(100000)).error(),
            "expected {cmd, args}: the arguments nest deeper than 512 levels");
}

// Nothing walks the values of a call deeper than the reader lets them nest: a deep call is
// answered with a clear text, a call within the limit goes through.
TEST(Envelope, DeeplyNestedValuesAreAnsweredNotFollowed) {
  Dispatcher d;
  d.add_plugin("sql", std::make_shared<SqlPlugin>([] { return std::nullopt; }),
               SqlPlugin::allowed_commands());
  // 60000 levels is refused by the reader. 500 levels, inside args and values, stays within 512
  // and reaches the plugin, which answers that the database is not loaded.
  const std::pair<std::string, std::string> cases[] = {
      {nested(60000),
       "invalid args for command `plugin:sql|execute`: the arguments nest deeper than 512 "
       "levels"},
      {nested(500), "database sqlite:x.db not loaded"},
  };
  for (const auto& [values, expected] : cases) {
    std::promise<std::string> answer;
    call_with_text(d,
                   R"({"cmd":"plugin:sql|execute","args":{"db":"sqlite:x.db","query":"SELECT $1",)"
                   R"("values":[)" +
                       values + "]}}",
                   [&](std::string text) { answer.set_value(std::move(text)); });
    auto future = answer.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Both outcomes are failures and are compared as full answer texts.
    EXPECT_EQ(future.get(), answer_text(Answer::failure(expected)));
  }
}

// What the page can reach is decided in one place, the same for both fronts.
TEST(AppDispatcher, RoutesTheBridgesAndTheCommandTableWithTheirPermissions) {
  // Answers every dialog at once: no path for open and save, and Ok for messages.
  struct NoDialogs : DialogProvider {
    void open(const FileDialogOptions&,
              std::function<void(std::optional<std::vector<std::string>>)> done) override {
      done(std::nullopt);
    }
    void save(const FileDialogOptions&,
              std::function<void(std::optional<std::string>)> done) override {
      done(std::nullopt);
    }
    void message(const MessageRequest&, std::function<void(std::string)> done) override {
      done("Ok");
    }
  };
  // Only the dispatcher of the built core is used.
  auto d = app::build_app_core(std::make_shared<NoDialogs>()).dispatcher;
  // The rows cover an allowed and a refused command for each plugin, an unknown plugin, and a
  // command from the table. A refusal names the full command, and an unknown plugin is reported by
  // its name alone.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"cmd":"plugin:dialog|message","args":{"message":"Hi"}})", R"({"ok":true,"value":"Ok"})"},
      {R"({"cmd":"plugin:dialog|open","args":{"options":{}}})", R"({"ok":true,"value":null})"},
      {R"({"cmd":"plugin:dialog|ask","args":{}})",
       R"({"ok":false,"error":"Command plugin:dialog|ask not allowed by ACL"})"},
      {R"({"cmd":"plugin:sql|select","args":{"db":"sqlite:none.db","query":"SELECT 1","values":[]}})",
       R"({"ok":false,"error":"database sqlite:none.db not loaded"})"},
      {R"({"cmd":"plugin:sql|drop","args":{}})",
       R"({"ok":false,"error":"Command plugin:sql|drop not allowed by ACL"})"},
      {R"({"cmd":"plugin:fs|read","args":{}})", R"({"ok":false,"error":"plugin fs not found"})"},
      {R"({"cmd":"resolve_security_bookmark","args":{"bookmark":"/m/a.mp4"}})",
       R"({"ok":true,"value":"/m/a.mp4"})"},
  };
  for (const auto& [envelope, expected] : cases) {
    std::promise<std::string> answer;
    call_with_text(*d, envelope, [&](std::string text) { answer.set_value(std::move(text)); });
    auto future = answer.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready) << envelope;
    EXPECT_EQ(future.get(), expected) << envelope;
  }
}

}  // namespace
}  // namespace tivra::bridge
