/*
 * Tests write_text_file and read_text_file, first directly and then through the app core's
 * dispatcher. The direct tests check several things: a write replaces the file in one step and
 * keeps its mode, even a write that fails part-way leaves no temporary file, and reads refuse
 * oversized, non-UTF-8, folder, missing and FIFO paths with fixed messages. The fixture builds the
 * app core with ChosenPathDialogs. Each test first has an open or save dialog answer a path, then
 * checks that reads and writes accept only the exact paths those dialogs returned, each for its
 * own kind.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/app/app_core.hpp"
#include "core/support/text_file.hpp"
#include "tests/core/call_support.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra {
namespace {

namespace fs = std::filesystem;
using media::testing::TempFolder;

// Reads in binary mode so that line endings and bytes come back exactly as they are stored.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the raw bytes. The temporary stream is flushed and closed at the end of the statement,
// before the test goes on.
void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Only the names in the folder: a write must leave no temporary file behind.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted so that comparisons do not depend on the order of directory iteration.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TextFile, WriteReplacesInOneStepKeepingPermissionsAndLeavingNothingElse) {
  TempFolder dir;
  const fs::path file = dir.path() / "timeline.xml";
  // The CRLF ending and the multibyte bytes check that the writer stores text byte for byte, with
  // no change to line endings or encoding.
  const std::string text = "<file>\xC3\xA9\xF0\x9F\x8F\x86</file>\r\n";
  ASSERT_TRUE(write_text_file(file.string(), text).ok());
  EXPECT_EQ(contents(file), text);

  ::chmod(file.c_str(), 0640);
  // The file was set to 0640 just before this write, so the replacement must carry that mode
  // rather than a default one.
  ASSERT_TRUE(write_text_file(file.string(), "second").ok());
  EXPECT_EQ(contents(file), "second");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Only the target remains, so no temporary file from either write is left.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"timeline.xml"});

  auto read = read_text_file(file.string());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), "second");
}

TEST(TextFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder dir;
  const fs::path file = dir.path() / "clips.csv";
  put(file, "old,text\n");

  // The file size limit makes the write fail part-way, as a full disk would.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  // The old limits are saved so they can be restored right after the write. Without that, later
  // writes in the same test process would fail too.
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  // Only the soft limit is lowered; the hard limit stays, so the restoring setrlimit call is
  // allowed to raise it again.
  small.rlim_cur = 4096;
  // With SIGXFSZ ignored, going past the limit makes the write call return an error instead of the
  // signal ending the test process.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto written = write_text_file(file.string(), std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(written.ok());
  // The message names the target file, not any temporary file, and is followed by the system's
  // reason.
  EXPECT_NE(written.error().find("Could not write " + file.string() + ": "), std::string::npos)
      << written.error();
  EXPECT_EQ(contents(file), "old,text\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"clips.csv"});
}

TEST(TextFile, WritesThatCannotSucceedAreRefusedWithTheReason) {
  TempFolder dir;
  fs::create_directory(dir.path() / "folder");
  // A folder at the target gets its own fixed message, with no system error attached.
  auto into_folder = write_text_file((dir.path() / "folder").string(), "x");
  ASSERT_FALSE(into_folder.ok());
  EXPECT_EQ(into_folder.error(), "A folder has this name: " + (dir.path() / "folder").string());

  const std::string missing = (dir.path() / "gone" / "a.xml").string();
  auto nowhere = write_text_file(missing, "x");
  ASSERT_FALSE(nowhere.ok());
  // A missing parent folder is not created. rfind at 0 checks the prefix, and os error 2 means the
  // path was not found.
  EXPECT_EQ(nowhere.error().rfind("Could not write " + missing + ": ", 0), 0u) << nowhere.error();
  EXPECT_NE(nowhere.error().find("(os error 2)"), std::string::npos);
}

TEST(TextFile, ReadRefusesLargeBinaryAndSpecialFiles) {
  TempFolder dir;
  const fs::path big = dir.path() / "big.xml";
  // The file is 2049 bytes against a limit of 2048, so one byte over is refused. Reading it with a
  // limit of 2049 succeeds, so a size equal to the limit is allowed.
  put(big, std::string(2049, 'a'));
  auto too_big = read_text_file(big.string(), 2048);
  ASSERT_FALSE(too_big.ok());
  EXPECT_EQ(too_big.error(),
            "The file is larger than 2048 bytes and cannot be read: " + big.string());
  EXPECT_TRUE(read_text_file(big.string(), 2049).ok());

  const fs::path latin1 = dir.path() / "latin1.xml";
  // A byte that is not valid UTF-8 makes the whole file refused. It is not replaced the way
  // utf8_to_utf16 would replace it.
  put(latin1, "caf\xE9");
  auto not_utf8 = read_text_file(latin1.string());
  ASSERT_FALSE(not_utf8.ok());
  EXPECT_EQ(not_utf8.error(), "The file is not UTF-8 text: " + latin1.string());

  // A byte order mark is text like any other: the reader decides what to do with it.
  const fs::path bom = dir.path() / "bom.xml";
  put(bom, "\xEF\xBB\xBF<file/>");
  EXPECT_EQ(read_text_file(bom.string()).value(), "\xEF\xBB\xBF<file/>");

  // A named pipe nobody writes to must not hold the reader.
  const fs::path fifo = dir.path() / "pipe";
  // Opening a FIFO for reading blocks until a writer appears. The test would therefore hang if the
  // reader opened the FIFO before checking what kind of file it is.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto pipe = read_text_file(fifo.string());
  ASSERT_FALSE(pipe.ok());
  EXPECT_EQ(pipe.error(), "Not a file that can be read: " + fifo.string());

  // A folder is refused as well; only the failure is checked, not its message.
  auto folder = read_text_file(dir.path().string());
  EXPECT_FALSE(folder.ok());
  auto missing = read_text_file((dir.path() / "none").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("(os error 2)"), std::string::npos) << missing.error();
  // The default read limit is 50 MiB.
  EXPECT_EQ(kMaxTextFileBytes, 50u * 1024u * 1024u);
}

// Answers the open and save dialogs with the path the test gives.
class ChosenPathDialogs : public bridge::DialogProvider {
 public:
  // The path both dialogs answer with; an empty optional acts as a cancelled dialog.
  std::optional<std::string> path;
  void open(const bridge::FileDialogOptions&,
            std::function<void(std::optional<std::vector<std::string>>)> done) override {
    // The open dialog answers a list holding the one path, or nothing.
    done(path ? std::optional(std::vector<std::string>{*path}) : std::nullopt);
  }
  void save(const bridge::FileDialogOptions&,
            std::function<void(std::optional<std::string>)> done) override {
    done(path);
  }
  void message(const bridge::MessageRequest&, std::function<void(std::string)> done) override {
    done("Ok");
  }
};

class TextFileCommands : public ::testing::Test {
 protected:
  // The arguments are sent as JSON text through the dispatcher, and the call waits for the answer.
  bridge::Answer call(std::string_view name, const Json& args) {
    return bridge::call_and_wait(*dispatcher_, name, args.dump());
  }
  // The user picks `path` in a dialog of the kind given ("open" or "save").
  void choose(const std::string& kind, const fs::path& path) {
    // The answer is set before the call. The later read and write checks depend on this path
    // having come back through the dispatcher's dialog command.
    dialogs_->path = path.string();
    auto answer = call("plugin:dialog|" + kind, {{"options", Json::object()}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    ASSERT_EQ(answer.value(), path.string());
  }

  TempFolder dir_;
  // Shared with the app core, so changing path here changes what its dialog commands answer.
  std::shared_ptr<ChosenPathDialogs> dialogs_ = std::make_shared<ChosenPathDialogs>();
  // Declared after dialogs_, so members are initialised in that order and dialogs_ already exists
  // when build_app_core receives it; swapping the two lines would pass a null pointer.
  std::unique_ptr<bridge::Dispatcher> dispatcher_ = app::build_app_core(dialogs_).dispatcher;
};

TEST_F(TextFileCommands, OnlyPathsTheDialogsAnsweredCanBeReadOrWritten) {
  const fs::path picked = dir_.path() / "picked.xml";
  const fs::path other = dir_.path() / "other.xml";
  put(picked, "<file/>");
  put(other, "secret");

  // Before any dialog has answered, even an existing file is refused.
  auto unasked = call("read_text_file", {{"path", picked.string()}});
  ASSERT_FALSE(unasked.ok());
  EXPECT_EQ(unasked.error(), "This file was not chosen in an open dialog: " + picked.string());

  choose("open", picked);
  EXPECT_EQ(call("read_text_file", {{"path", picked.string()}}).value(), "<file/>");
  // other was never chosen in any dialog, so it stays refused.
  EXPECT_FALSE(call("read_text_file", {{"path", other.string()}}).ok());
  // The same file by another spelling is not the path the dialog answered.
  const std::string dotted = (dir_.path() / "." / "picked.xml").string();
  // A path with an extra "." component is refused, although it names the same file.
  EXPECT_FALSE(call("read_text_file", {{"path", dotted}}).ok());

  // Opened for reading is not chosen for writing.
  auto write_opened = call("write_text_file", {{"path", picked.string()}, {"text", "x"}});
  ASSERT_FALSE(write_opened.ok());
  EXPECT_EQ(write_opened.error(), "This file was not chosen in a save dialog: " + picked.string());
  // The refused write left the file as it was.
  EXPECT_EQ(contents(picked), "<file/>");

  const fs::path saved = dir_.path() / "export.xml";
  choose("save", saved);
  auto written = call("write_text_file", {{"path", saved.string()}, {"text", "<file>é</file>"}});
  ASSERT_TRUE(written.ok()) << written.error();
  // A successful write answers JSON null.
  EXPECT_TRUE(written.value().is_null());
  EXPECT_EQ(contents(saved), "<file>é</file>");
  // A path chosen in a save dialog does not allow reading.
  EXPECT_FALSE(call("read_text_file", {{"path", saved.string()}}).ok());
  EXPECT_FALSE(call("write_text_file", {{"path", other.string()}, {"text", "x"}}).ok());
  EXPECT_EQ(contents(other), "secret");

  // A cancelled dialog adds nothing.
  dialogs_->path.reset();
  // A cancelled open dialog answers JSON null rather than an empty list.
  EXPECT_TRUE(call("plugin:dialog|open", {{"options", Json::object()}}).value().is_null());
}

TEST_F(TextFileCommands, MissingArgumentsAnswerTheBridgeTexts) {
  // A missing key gives the bridge's message naming the command and the key.
  EXPECT_EQ(call("read_text_file", Json::object()).error(),
            "command read_text_file missing required key path");
  EXPECT_EQ(call("write_text_file", {{"path", "/tmp/x"}}).error(),
            "command write_text_file missing required key text");
}

}  // namespace
}  // namespace tivra
