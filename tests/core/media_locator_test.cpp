/*
 * Tests for the process runner and the FFmpeg locator, run against real children of /bin/sh and
 * scripts written into temporary folders. The ProcessRunner tests check several things: how an
 * exit or a signal is reported, that arguments reach the child unchanged, the OS error text when a
 * start fails, what the child inherits, and how a ChildProcess handle reads output, stops and
 * waits. end_all_children is checked inside a death test, because its refusal to start new
 * processes lasts for the rest of the process. The Locator fixture runs locate_ffmpeg from a fresh
 * working folder with a chosen PATH and keeps its stdout log so tests can look for exact lines.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/process.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

// Each script's ending is compared on two fields: exit_code is empty when a signal ended the
// child, and signal is 0 when the child exited. succeeded() holds only for exit code 0, so the
// SIGKILL case counts as a failure. In the last case, `read` fails on an empty standard input, so
// the script skips `exit 7` and reaches `exit 0`.
TEST(ProcessRunner, ReportsHowTheChildEnded) {
  struct Case {
    const char* script;
    std::optional<int> exit_code;
    int signal;
  } cases[] = {
      {"exit 0", 0, 0},
      {"exit 3", 3, 0},
      {"exit 255", 255, 0},
      {"kill -KILL $$", std::nullopt, SIGKILL},
      // Standard input is empty, never the application's own.
      {"read line && exit 7; exit 0", 0, 0},
  };
  for (const auto& c : cases) {
    const RunResult r = run_process("/bin/sh", {"-c", c.script}, Output::discard);
    EXPECT_TRUE(r.started()) << c.script << r.start_error;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.script;
    EXPECT_EQ(r.signal, c.signal) << c.script;
    EXPECT_EQ(r.succeeded(), c.exit_code == 0) << c.script;
  }
}

TEST(ProcessRunner, PassesArgumentsVerbatimWithoutAShell) {
  TempFolder dir;
  const auto out = dir.path() / "args.txt";
  // The script prints each argument in brackets, one per line, into the file named by OUT. The
  // child gets OUT from the environment that ScopedEnv set in this process.
  write_script(dir.path() / "echo-args", "printf '[%s]\\n' \"$@\" > \"$OUT\"");
  ScopedEnv env("OUT", out.string());
  // Spaces, an empty string, $HOME, a quote, a glob and a `;` all come back exactly as given. That
  // happens only if no shell parses the list on the way to the child.
  const RunResult r =
      run_process((dir.path() / "echo-args").string(),
                  {"a b", "", "$HOME", "it's", "*", "; rm -rf x", "\"q\""}, Output::discard);
  ASSERT_TRUE(r.succeeded()) << r.start_error;
  EXPECT_EQ(read_file(out), "[a b]\n[]\n[$HOME]\n[it's]\n[*]\n[; rm -rf x]\n[\"q\"]\n");
}

// start_error holds the OS message followed by its errno as "(os error N)". A missing path gives
// 2, and both a folder and a file without the execute bit give 13. None of them counts as
// succeeded.
TEST(ProcessRunner, CouldNotStartGivesTheOperatingSystemText) {
  TempFolder dir;
  fs::create_directory(dir.path() / "folder");
  write_file(dir.path() / "not-executable", "#!/bin/sh\nexit 0\n");
  struct Case {
    fs::path program;
    const char* error;
  } cases[] = {
      {dir.path() / "missing", "No such file or directory (os error 2)"},
      {dir.path() / "folder", "Permission denied (os error 13)"},
      {dir.path() / "not-executable", "Permission denied (os error 13)"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_process(c.program.string(), {"-version"}, Output::discard);
    EXPECT_EQ(r.start_error, c.error) << c.program;
    EXPECT_FALSE(r.succeeded());
  }
}

TEST(ProcessRunner, ChildStartsCleanAndDiscardedOutputStaysOut) {
  // An ignored SIGPIPE and an open descriptor of the parent must not reach the child.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  // An ignored signal stays ignored across exec. The child can end by SIGPIPE only if the runner
  // resets the disposition before exec.
  sigaction(SIGPIPE, &ignore, &old);
  const int fd = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  // Descriptors 0 to 2 are already open, so a fresh open returns 3 or more. That keeps the /proc
  // check below about a descriptor the child would only have by inheritance.
  ASSERT_GE(fd, 3);

  const RunResult piped = run_process("/bin/sh", {"-c", "kill -PIPE $$; exit 0"}, Output::discard);
  // `test -e /proc/self/fd/N` checks the shell's own descriptor table and exits 1 when N is not
  // open there.
  const RunResult inherited = run_process(
      "/bin/sh", {"-c", "test -e /proc/self/fd/" + std::to_string(fd)}, Output::discard);
  ::close(fd);
  // The old SIGPIPE disposition is restored right after the two runs, so later tests in this
  // process are not affected by it.
  sigaction(SIGPIPE, &old, nullptr);
  EXPECT_EQ(piped.signal, SIGPIPE);
  EXPECT_EQ(inherited.exit_code, 1);

  ::testing::internal::CaptureStdout();
  // With Output::discard the child's stdout is not the test's stdout, so capturing this process's
  // stdout yields nothing.
  run_process("/bin/sh", {"-c", "echo to-stdout; echo to-stderr >&2"}, Output::discard);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A child's output comes through its handle, as it is written, until the child lets go of it;
// a child asked to stop ends by the signal.
TEST(ProcessRunner, AChildIsReadStoppedAndWaitedForThroughItsHandle) {
  // read_output=true gives the parent the child's output. The 0.2 s sleep between the two printf
  // calls makes each write arrive as its own piece.
  auto writer = start_process("/bin/sh", {"-c", "printf 'one '; sleep 0.2; printf two; exit 3"},
                              Output::discard, /*read_output=*/true);
  ASSERT_TRUE(writer.ok()) << writer.error();
  std::vector<std::string> pieces;
  for (;;) {
    std::string piece;
    // Each call returns data with the bytes placed in piece, or ended once the child has closed
    // its output. The 5 s limit bounds each wait, and any other result fails the ASSERT below.
    const auto read = writer.value().read_output(piece, std::chrono::seconds(5));
    if (read == ChildProcess::Read::ended) break;
    ASSERT_EQ(read, ChildProcess::Read::data);
    pieces.push_back(piece);
  }
  EXPECT_EQ(pieces, (std::vector<std::string>{"one ", "two"}));
  // wait() still reports the exit code after the output has ended.
  EXPECT_EQ(writer.value().wait().exit_code, 3);

  auto sleeper = start_process("/bin/sleep", {"30"}, Output::discard);
  ASSERT_TRUE(sleeper.ok()) << sleeper.error();
  std::string nothing;
  // Its output is not this process's to read.
  EXPECT_EQ(sleeper.value().read_output(nothing, std::chrono::milliseconds(1)),
            ChildProcess::Read::ended);
  EXPECT_FALSE(sleeper.value().ended());
  // stop() ends the child by SIGTERM, as the checks below expect. ended() turns true only after
  // wait() has collected the child.
  sleeper.value().stop();
  const RunResult stopped = sleeper.value().wait();
  EXPECT_EQ(stopped.signal, SIGTERM);
  EXPECT_EQ(stopped.exit_code, std::nullopt);
  EXPECT_TRUE(sleeper.value().ended());
}

// Ends a child that stops on SIGTERM and one that ignores it, then refuses to start more.
// Run in a process of its own, since the refusal lasts for the rest of the process.
int end_all_children_then_refuse() {
  auto polite = start_process("/bin/sleep", {"30"}, Output::discard);
  auto stubborn =
      start_process("/bin/sh", {"-c", "trap '' TERM; while :; do :; done"}, Output::discard);
  if (!polite.ok() || !stubborn.ok()) return 10;
  // Let the shell set its trap before it is asked to end.
  usleep(300 * 1000);
  // The checks expect `polite` to end by SIGTERM and `stubborn`, which traps TERM, by SIGKILL once
  // the 300 ms grace has passed.
  end_all_children(std::chrono::milliseconds(300));
  const RunResult a = polite.value().wait();
  const RunResult b = stubborn.value().wait();
  if (a.signal != SIGTERM) return 11;
  if (b.signal != SIGKILL) return 12;
  const auto late = start_process("/bin/true", {}, Output::discard);
  if (late.ok() || late.error() != "The application is closing: no new process is started.") {
    return 13;
  }
  // After end_all_children, run_process gives the same closing text through start_error that
  // start_process gives as its error.
  if (run_process("/bin/true", {}, Output::discard).start_error != late.error()) return 14;
  return 0;
}

TEST(ProcessRunner, EndAllChildrenEndsEveryChildAndStartsNoMore) {
  // The threadsafe style runs the death-test body in a freshly re-executed copy of the test
  // binary. The refusal therefore stays in that child and never reaches the process running the
  // other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // _exit hands the code straight to the death test without running exit handlers in the child.
  EXPECT_EXIT(_exit(end_all_children_then_refuse()), ::testing::ExitedWithCode(0), "");
}

// The locator in a fresh folder as its working directory, with a fake executable folder and a
// PATH of our choosing; its log lines are captured.
class Locator : public ::testing::Test {
 protected:
  // made creates the folder and returns it, so cwd_'s initialiser can change into a folder that
  // already exists. root_ is declared before cwd_, so it is built first.
  static fs::path made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
  }

  // The executable is placed in app(), so the candidates taken from the executable's folder all
  // fall under app(). The locator's stdout is captured into log_ for logged().
  LocatorResult locate(std::optional<std::string> path_variable) {
    LocatorInputs inputs;
    inputs.executable = app() / "tivra";
    inputs.path_variable = std::move(path_variable);
    ::testing::internal::CaptureStdout();
    LocatorResult r = locate_ffmpeg(inputs);
    log_ = ::testing::internal::GetCapturedStdout();
    return r;
  }
  fs::path app() const { return root_.path() / "app"; }
  fs::path work() const { return root_.path() / "work"; }
  // Requiring the trailing newline matches the end of a line. A longer line that ends with the
  // same text would also match.
  bool logged(const std::string& line) const { return log_.find(line + "\n") != std::string::npos; }

  TempFolder root_;
  ScopedCwd cwd_{made(root_.path() / "work")};
  std::string log_;
};

// The script exits 0 only when its first argument is -version, so a candidate counts as working
// only if it is called that way.
constexpr const char* kWorks = "[ \"$1\" = -version ] && exit 0; exit 1";

TEST_F(Locator, PassesOverAFailingCandidateAndTakesTheNext) {
  // app()/ffmpeg is tried first and exits 1. It is logged with "status: Some(1)" and the search
  // moves on to app()/binaries/ffmpeg.
  write_script(app() / "ffmpeg", "exit 1");
  write_script(app() / "binaries" / "ffmpeg", kWorks);
  const auto r = locate(std::nullopt);
  ASSERT_TRUE(r.path);
  EXPECT_EQ(*r.path, app() / "binaries" / "ffmpeg");
  EXPECT_TRUE(logged("🔧 FFmpeg aranıyor, mimari: x86_64")) << log_;
  EXPECT_TRUE(logged("🔎 FFMPEG aranıyor/test ediliyor: \"" + (app() / "ffmpeg").string() + "\""));
  EXPECT_TRUE(logged("⚠️ FFmpeg bulundu ama çalışmadı: \"" + (app() / "ffmpeg").string() +
                     "\" | status: Some(1)"))
      << log_;
  EXPECT_TRUE(logged("✅ FFMPEG SEÇİLDİ: \"" + (app() / "binaries" / "ffmpeg").string() + "\""));
  // The search stops at the first that works.
  EXPECT_EQ(log_.find("resources/ffmpeg"), std::string::npos) << log_;
}

TEST_F(Locator, FolderNamedFfmpegFailsToStartAndDevSourceFolderIsFound) {
  // A folder named ffmpeg fails to start with error 13, which produces a different log line from
  // one that ran and failed. The search goes on to the working-directory candidates.
  fs::create_directories(app() / "ffmpeg");
  write_script(work() / "core" / "binaries" / "ffmpeg", kWorks);
  const auto r = locate(std::nullopt);
  ASSERT_TRUE(r.path);
  // core/binaries/ffmpeg is found relative to cwd_ (work()) and returned exactly as written, still
  // relative.
  EXPECT_EQ(*r.path, fs::path("core/binaries/ffmpeg"));
  EXPECT_TRUE(logged("⚠️ FFmpeg test edilemedi: \"" + (app() / "ffmpeg").string() +
                     "\" | Permission denied (os error 13)"))
      << log_;
  EXPECT_TRUE(logged("✅ FFMPEG SEÇİLDİ: \"core/binaries/ffmpeg\"")) << log_;
}

TEST_F(Locator, FallsBackToPathAndFailsWithTheArchitectureText) {
  const fs::path good = root_.path() / "good-bin";
  const fs::path bad = root_.path() / "bad-bin";
  write_script(good / "ffmpeg", kWorks);
  write_script(bad / "ffmpeg", "exit 1");
  fs::create_directories(root_.path() / "dir-bin" / "ffmpeg");  // a folder is not an executable

  // The PATH entries are checked in order. The missing "empty" folder and dir-bin, whose ffmpeg is
  // a folder, are passed over, so good/ffmpeg is taken.
  const auto found = locate((root_.path() / "empty").string() + ":" +
                            (root_.path() / "dir-bin").string() + ":" + good.string());
  ASSERT_TRUE(found.path);
  EXPECT_EQ(*found.path, good / "ffmpeg");
  EXPECT_TRUE(
      logged("🔎 PATH içindeki FFmpeg test ediliyor: \"" + (good / "ffmpeg").string() + "\""));
  EXPECT_TRUE(
      logged("✅ FFMPEG PATH'te bulundu ve çalışıyor: \"" + (good / "ffmpeg").string() + "\""));

  const std::string not_found =
      "FFmpeg binary bulunamadı veya çalıştırılamadı. Mimari: x86_64. Beklenen dosya: ffmpeg.";
  // Only the first match on PATH is tested; a later working one is not tried.
  const auto failing = locate(bad.string() + ":" + good.string());
  // bad/ffmpeg is the first match on PATH and exits 1, so the result is the not-found text and no
  // line marked with ✅ is logged.
  EXPECT_FALSE(failing.path);
  EXPECT_EQ(failing.error, not_found);
  EXPECT_TRUE(logged("⚠️ FFmpeg bulundu ama çalışmadı: \"" + (bad / "ffmpeg").string() +
                     "\" | status: Some(1)"))
      << log_;
  EXPECT_EQ(log_.find("✅"), std::string::npos) << log_;

  // An empty PATH and an unset one give the same not-found text.
  for (const auto& path : {std::optional<std::string>(""), std::optional<std::string>()}) {
    const auto r = locate(path);
    EXPECT_FALSE(r.path);
    EXPECT_EQ(r.error, not_found);
  }
}

TEST(FindOnPath, FirstExecutableFileInListedOrder) {
  TempFolder dir;
  write_script(dir.path() / "b" / "ffmpeg", "exit 0");
  write_script(dir.path() / "c" / "ffmpeg", "exit 0");
  write_file(dir.path() / "a" / "ffmpeg", "not executable");
  const std::string a = (dir.path() / "a").string();
  const std::string b = (dir.path() / "b").string();
  const std::string c = (dir.path() / "c").string();
  // a's ffmpeg is not executable and is skipped. c is listed before b, so c wins even though both
  // scripts work.
  EXPECT_EQ(find_on_path(a + ":" + c + ":" + b, "ffmpeg"), fs::path(c) / "ffmpeg");
  EXPECT_EQ(find_on_path(a, "ffmpeg"), std::nullopt);
  ScopedCwd cwd(dir.path() / "b");
  // The empty entry between "::" stands for the working folder and comes back as ./ffmpeg. With b
  // as the working folder, it is found before c.
  EXPECT_EQ(find_on_path(a + "::" + c, "ffmpeg"), fs::path(".") / "ffmpeg");
}

}  // namespace
}  // namespace tivra::media
