/*
 * Tests the command dispatcher and the command table registered into it. A fixture registers the
 * full table plus an Echo plugin under sql with four allowed commands. Each test calls a command
 * by name with JSON argument text through call_and_wait or call_async. The checks cover the exact
 * error texts for unknown names, missing plugins and refused commands, limits on argument
 * decoding, and bookmark round trips. They also cover the command lane running jobs one at a time
 * off the caller's thread, the immediate lane answering on the caller's thread, refusal of
 * duplicate names, and exactly one answer per call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "core/bridge/commands.hpp"
#include "core/bridge/dispatcher.hpp"
#include "tests/core/call_support.hpp"

namespace tivra::bridge {
namespace {

// A short name for the blocking call, so the cases below read plainly.
Answer call(Dispatcher& d, std::string_view name, std::string_view args_json) {
  return call_and_wait(d, name, args_json);
}

class Echo : public Plugin {
 public:
  // Answers with the command's own name, so a test can see which command got through.
  void call(std::string_view command, const CallArgs&, Reply reply) override {
    reply(Answer::success(std::string(command)));
  }
};

class CommandTable : public ::testing::Test {
 protected:
  CommandTable() {
    add_commands(d_, command_table(), make_command_services());
    // Only these four commands reach Echo; any other plugin:sql name is refused with the ACL text.
    d_.add_plugin("sql", std::make_shared<Echo>(), {"load", "execute", "select", "close"});
  }
  Dispatcher d_;
};

// The intervalSeconds cases cover a fraction, a negative value and 4294967296, one past the
// largest unsigned 32-bit value, and each is refused with the value quoted in the text.
TEST_F(CommandTable, RoutesNamesWithTheFixedErrorTexts) {
  struct Case {
    const char* name;
    const char* args;
    const char* error;
  } cases[] = {
      {"no_such_command", "{}", "Command no_such_command not found"},
      {"plugin:fs|read", "{}", "plugin fs not found"},
      {"plugin:sql|drop", "{}", "Command plugin:sql|drop not allowed by ACL"},
      {"file_exists", "{}", "command file_exists missing required key path"},
      {"get_video_stream_url", R"({"path": 3})",
       "invalid args `path` for command `get_video_stream_url`: type must be string, but is "
       "number 3"},
      {"generate_video_thumbnails", R"({"videoPath": "/v.mp4", "intervalSeconds": 2.5})",
       "invalid args `intervalSeconds` for command `generate_video_thumbnails`: type must be an "
       "unsigned 32-bit integer, but is number 2.5"},
      {"generate_video_thumbnails", R"({"videoPath": "/v.mp4", "intervalSeconds": -1})",
       "invalid args `intervalSeconds` for command `generate_video_thumbnails`: type must be an "
       "unsigned 32-bit integer, but is number -1"},
      {"generate_video_thumbnails", R"({"videoPath": "/v.mp4", "intervalSeconds": 4294967296})",
       "invalid args `intervalSeconds` for command `generate_video_thumbnails`: type must be an "
       "unsigned 32-bit integer, but is number 4294967296"},
      {"export_highlight", R"({"clips": [], "outputPath": "/o.mp4", "includeNotes": false})",
       "command export_highlight missing required key exportQuality"},
      {"export_highlight",
       R"({"clips": [{"video_path": "/v", "start": 1, "end": 2}], "outputPath": "/o.mp4",
           "includeNotes": false, "exportQuality": "720p"})",
       "invalid args `clips` for command `export_highlight`: clip at index 0: missing field "
       "`note`"},
      {"export_highlight",
       R"({"clips": [{"video_path": "/v", "start": 1, "end": 2, "note": "", "start": 3}],
           "outputPath": "/o.mp4", "includeNotes": false, "exportQuality": "720p"})",
       "invalid args `clips` for command `export_highlight`: clip at index 0: duplicate field "
       "`start`"},
      {"export_highlight",
       R"({"clips": [{"video_path": "/v", "start": "1", "end": 2, "note": ""}],
           "outputPath": "/o.mp4", "includeNotes": false, "exportQuality": "720p"})",
       "invalid args `clips` for command `export_highlight`: clip at index 0: `start` type must "
       "be number, but is string"},
      {"export_highlight",
       R"({"clips": [{"video_path": "/v", "start": 1, "end": 2, "note": "",
                      "drawings": [{"at": 0.5, "hold": 3, "image": "R0lGODlh"}]}],
           "outputPath": "/o.mp4", "includeNotes": false, "exportQuality": "720p"})",
       "invalid args `clips` for command `export_highlight`: clip at index 0: drawing at index "
       "0: `image` is not a PNG picture in base64"},
      {"export_highlight",
       R"({"clips": [{"video_path": "/v", "start": 1, "end": 2, "note": "",
                      "drawings": [{"at": 0.5, "hold": -1, "image": "iVBORw0KGgo="}]}],
           "outputPath": "/o.mp4", "includeNotes": false, "exportQuality": "720p"})",
       "invalid args `clips` for command `export_highlight`: clip at index 0: drawing at index "
       "0: `hold` out of range"},
      {"export_highlight",
       R"({"clips": [], "outputPath": "/o.mp4", "includeNotes": "yes", "exportQuality": "720p"})",
       "invalid args `includeNotes` for command `export_highlight`: type must be boolean, but is "
       "string"},
      {"export_highlight",
       R"({"clips": [], "outputPath": "/o.mp4", "includeNotes": false, "exportQuality": "720p",
           "engine": 2})",
       "invalid args `engine` for command `export_highlight`: type must be string, but is number "
       "2"},
      {"export_highlight",
       R"({"clips": [], "outputPath": "/o.mp4", "includeNotes": false, "exportQuality": "720p",
           "engine": "Single-Pass"})",
       "invalid args `engine` for command `export_highlight`: unknown engine `Single-Pass`, "
       "expected `cut-join`, `single-pass` or `fast`"},
  };
  // Each case must fail with exactly its text; the name and arguments are printed so a failing
  // case can be found.
  for (const auto& c : cases) {
    Answer a = call(d_, c.name, c.args);
    EXPECT_FALSE(a.ok()) << c.name;
    EXPECT_EQ(a.error(), c.error) << c.name << " " << c.args;
  }
}

TEST_F(CommandTable, AcceptsWellFormedArgumentsAndIgnoresExtraKeys) {
  // 4294967295, the largest unsigned 32-bit value, must pass decoding, and the extra key x must be
  // ignored.
  Answer a = call(d_, "generate_video_thumbnails",
                  R"({"videoPath": "/nowhere.mp4", "intervalSeconds": 4294967295, "x": 1})");
  // Decoding passed: the failure, if any, comes from the work itself.
  EXPECT_EQ(a.error().find("invalid args"), std::string::npos);
  // Echo answers with the command name, so "select" coming back shows the plugin was reached.
  Answer sql = call(d_, "plugin:sql|select", "{}");
  ASSERT_TRUE(sql.ok());
  EXPECT_EQ(sql.value(), "select");
}

TEST_F(CommandTable, BookmarksAreIdentitiesByteForByte) {
  // The paths use a non-ASCII letter, spaces, URL-reserved characters and backslashes, and each
  // must come back unchanged after a create followed by a resolve.
  for (std::string path : {"/home/ana/Maç 1.mp4", "/tmp/a b/&%+#.mov", "C:\\Matches\\final.mp4"}) {
    Answer created = call(d_, "create_security_bookmark", Json({{"path", path}}).dump());
    ASSERT_TRUE(created.ok());
    // The created bookmark value is passed back exactly as it was returned.
    Answer resolved =
        call(d_, "resolve_security_bookmark", Json({{"bookmark", created.value()}}).dump());
    ASSERT_TRUE(resolved.ok());
    EXPECT_EQ(resolved.value().get<std::string>(), path);
  }
}

TEST_F(CommandTable, FileExistsCountsFoldersAndNotEmptyPaths) {
  EXPECT_EQ(call(d_, "file_exists", R"({"path": "/"})").value(), true);
  // An empty path answers false, while a folder such as "/" answers true.
  EXPECT_EQ(call(d_, "file_exists", R"({"path": ""})").value(), false);
  EXPECT_EQ(call(d_, "file_exists", R"({"path": "/no/such/file"})").value(), false);
}

TEST(Dispatcher, RunsCommandsOneAtATimeOffTheCallingThread) {
  Dispatcher d;
  // running counts jobs inside their body; overlap records any job that started while another was
  // still running.
  std::atomic<int> running{0}, overlap{0};
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> on_caller{false};
  d.add_command("slow", Lane::command, [&](const CallArgs&) {
    return Result<Job>::success([&] {
      if (std::this_thread::get_id() == caller) on_caller = true;
      // The post-increment reads the count before this job adds itself, so any value above zero
      // means two jobs overlap.
      if (running++ > 0) overlap++;
      // The sleep widens each job, so two jobs run at once would show up as overlap.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      running--;
      return Answer::success(true);
    });
  });
  std::vector<std::future<Answer>> answers;
  std::vector<std::promise<Answer>> promises(4);
  for (auto& p : promises) {
    answers.push_back(p.get_future());
    // All four calls are queued before any answer is awaited; p is captured by reference and stays
    // valid because promises is never resized.
    call_async(d, "slow", "{}", [&p](Answer a) { p.set_value(std::move(a)); });
  }
  // Every future is awaited first, so all jobs have finished before overlap and on_caller are
  // read.
  for (auto& f : answers) EXPECT_TRUE(f.get().ok());
  EXPECT_EQ(overlap, 0);
  EXPECT_FALSE(on_caller);
}

TEST(Dispatcher, AnImmediateCommandIsAnsweredOnTheCallersThreadWhileTheCommandLaneIsBusy) {
  Dispatcher d;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The busy job blocks until it is released, holding the command lane for the whole check.
  d.add_command("busy", Lane::command, [released](const CallArgs&) {
    return Result<Job>::success([released] {
      released.wait();
      return Answer::success(true);
    });
  });
  const std::thread::id caller = std::this_thread::get_id();
  // The immediate job reports whether it ran on the calling thread.
  d.add_command("now", Lane::immediate, [caller](const CallArgs&) {
    return Result<Job>::success(
        [caller] { return Answer::success(std::this_thread::get_id() == caller); });
  });
  std::promise<Answer> busy;
  call_async(d, "busy", "{}", [&](Answer a) { busy.set_value(std::move(a)); });
  // This blocking call must return while busy is still blocked; if the immediate lane waited
  // behind the command lane, the test would hang here.
  EXPECT_EQ(call(d, "now", "{}").value(), true);
  // Release only after the check, then wait for busy, so the test ends with the lane idle.
  release.set_value();
  EXPECT_TRUE(busy.get_future().get().ok());
}

// The command table and the plugins each name a thing once; a second of a name is a fault of
// the set-up, refused when the application starts rather than one silently replacing the other.
TEST(Dispatcher, RefusesANameGivenTwiceAtStartUp) {
  Dispatcher d;
  auto services = make_command_services();
  ASSERT_NO_THROW(add_commands(d, command_table(), services));
  // After the full table is in, each command is offered again on its own, and each attempt must
  // throw.
  for (const Command& command : command_table()) {
    const Command again[] = {command};
    EXPECT_THROW(add_commands(d, again, services), std::logic_error) << command.name;
  }
  // A plain add_command under a name the table already holds throws too, even with a null handler.
  EXPECT_THROW(d.add_command("file_exists", Lane::immediate, nullptr), std::logic_error);
  d.add_plugin("sql", std::make_shared<Echo>(), {"select"});
  // A second plugin under the same name is refused even with a different allowed list, so load
  // stays refused below because only select was allowed.
  EXPECT_THROW(d.add_plugin("sql", std::make_shared<Echo>(), {"load"}), std::logic_error);
  // What was added first still answers.
  EXPECT_EQ(call(d, "file_exists", R"({"path": "/"})").value(), true);
  EXPECT_EQ(call(d, "plugin:sql|select", "{}").value(), "select");
  EXPECT_EQ(call(d, "plugin:sql|load", "{}").error(), "Command plugin:sql|load not allowed by ACL");
}

TEST(Dispatcher, AnswersExactlyOnceEvenWhenAPluginDropsOrRepeatsItsReply) {
  struct Careless : Plugin {
    void call(std::string_view command, const CallArgs&, Reply reply) override {
      // "twice" replies two times, "throw" raises before replying, and any other command never
      // replies.
      if (command == "twice") {
        reply(Answer::success(1));
        reply(Answer::success(2));
      } else if (command == "throw") {
        throw std::runtime_error("boom");
      }  // "drop": never answers
    }
  };
  Dispatcher d;
  d.add_plugin("c", std::make_shared<Careless>(), {"twice", "drop", "throw"});
  // The expected texts are the first reply's value for twice, a fixed text for a dropped reply,
  // and the exception's message for throw.
  const std::pair<const char*, std::string> cases[] = {
      {"plugin:c|twice", "1"},
      {"plugin:c|drop", "No answer was given."},
      {"plugin:c|throw", "boom"},
  };
  for (const auto& [name, expected] : cases) {
    int count = 0;
    std::optional<Answer> last;
    call_async(d, name, "{}", [&](Answer a) {
      ++count;
      last = std::move(a);
    });
    // The count is read as soon as call_async returns, so the single answer must already have
    // arrived by then.
    EXPECT_EQ(count, 1) << name;
    ASSERT_TRUE(last) << name;
    // A success is compared as its JSON text, and a failure as its error text.
    EXPECT_EQ(last->ok() ? last->value().dump() : last->error(), expected) << name;
  }
}

}  // namespace
}  // namespace tivra::bridge
