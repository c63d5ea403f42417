// The Windows platform layer under Wine: child processes (arguments, exit codes, output, stop,
// the job), files read while another program writes them, the private and work folders, text
// files, the FFmpeg locator's PATH search, the stream server on loopback and the thumbnail
// command against the stand-in FFmpeg, with non-ASCII paths throughout.
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/file_version.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/process.hpp"
#include "core/media/thumbnails.hpp"
#include "core/media/work_folder.hpp"
#include "core/stream/allow_list.hpp"
#include "core/stream/server.hpp"
#include "core/stream/stream_url.hpp"
#include "core/support/files.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/platform.hpp"
#include "core/support/private_folder.hpp"
#include "core/support/text_file.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra {
namespace {
using namespace tivra::media::testing;
using namespace std::chrono_literals;

// Paths of the programs used for the process tests. The tests steer them through TIVRA_STAND_IN_*
// environment variables.
const std::string kFfmpeg = TIVRA_STAND_IN_FFMPEG;
const std::string kFfprobe = TIVRA_STAND_IN_FFPROBE;
// A name no code page but UTF-8 holds whole.
const std::string kName = "maç özeti 名前 ∂";

// Splits on newlines and drops a trailing carriage return from each line, so CRLF and LF output
// compare alike. Text after the last newline is not returned.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(WindowsProcess, ArgumentsArriveUnchangedAndExitCodesComeBack) {
  TempFolder root;
  // The recording file has a non-ASCII name, so the path passed through the child's environment is
  // tested as well.
  const fs::path args_file = root.path() / utf8_path(kName + ".txt");
  // Each argument exercises one quoting rule: an empty argument, an embedded quote, a trailing
  // backslash, backslashes before a quote, a tab, non-ASCII text, and a path with spaces ending in
  // a backslash.
  const std::vector<std::string> args = {"plain",         "two words",  "",
                                         "quote\"inside", "trailing\\", "a\\\\\"b",
                                         "tab\there",     kName,        "C:\\Program Files\\x\\"};
  {
    ScopedEnv record("TIVRA_STAND_IN_ARGS", path_utf8(args_file));
    const media::RunResult run = media::run_process(kFfmpeg, args, media::Output::discard);
    ASSERT_TRUE(run.started()) << run.start_error;
    EXPECT_EQ(run.exit_code, 0);
  }
  std::vector<std::string> expected;
  // Each argument is expected on its own line inside brackets. An empty argument then shows as []
  // and a lost argument shows as a missing line.
  for (const auto& a : args) expected.push_back("[" + a + "]");
  EXPECT_EQ(lines_of(read_file(args_file)), expected);

  // The values 0, 3 and 255 check that the child's exit code comes back unchanged, including the
  // largest single-byte value.
  for (int code : {0, 3, 255}) {
    ScopedEnv exit_with("TIVRA_STAND_IN_EXIT", std::to_string(code));
    EXPECT_EQ(media::run_process(kFfmpeg, {"-version"}, media::Output::discard).exit_code, code);
  }

  // A program that is not there is never searched for elsewhere: the system's reason comes back.
  const media::RunResult missing =
      media::run_process(path_utf8(root.path() / "ffmpeg.exe"), {}, media::Output::discard);
  EXPECT_FALSE(missing.started());
  // Error 2 is the system's file-not-found code, carried in the start error text.
  EXPECT_NE(missing.start_error.find("(os error 2)"), std::string::npos) << missing.start_error;
}

TEST(WindowsProcess, OutputIsReadAndAStoppedChildEnds) {
  auto probe = media::start_process(kFfprobe, {"-version"}, media::Output::discard, true);
  ASSERT_TRUE(probe.ok()) << probe.error();
  std::string out;
  // Keeps reading while read_output reports data; any other result, such as end of output or a
  // timeout, ends the loop.
  while (probe.value().read_output(out, 5s) == media::ChildProcess::Read::data) {
  }
  EXPECT_NE(out.find("ffprobe version"), std::string::npos) << out;
  EXPECT_EQ(probe.value().wait().exit_code, 0);

  // One that never ends on its own: its first progress block comes, then stopping it ends it.
  TempFolder root;
  const fs::path input = root.path() / "in.mp4";
  write_file(input, "not a video");
  ScopedEnv hang("TIVRA_STAND_IN_HANG", "1");
  auto child = media::start_process(
      kFfmpeg, {"-i", path_utf8(input), "-progress", "pipe:1", "-f", "null", "-"},
      media::Output::discard, true);
  ASSERT_TRUE(child.ok()) << child.error();
  std::string progress;
  // Stops as soon as a progress= line has arrived, since this child never ends by itself. The 10 s
  // wait covers a child that writes nothing.
  while (progress.find("progress=") == std::string::npos &&
         child.value().read_output(progress, 10s) == media::ChildProcess::Read::data) {
  }
  EXPECT_NE(progress.find("progress=continue"), std::string::npos) << progress;
  // The child is still running after its first progress block, so the stop below is what ends it.
  EXPECT_FALSE(child.value().ended());
  child.value().stop();
  const media::RunResult run = child.value().wait();
  // A stopped child comes back with exit code 255.
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_TRUE(child.value().ended());
}

TEST(WindowsFiles, AVideoIsReadWhileAnotherProgramWritesItAndASwappedFileIsRefused) {
  TempFolder root;
  const fs::path video = root.path() / utf8_path(kName + ".mp4");
  write_file(video, "0123456789");
  // Another program holds the file open for writing, sharing it as players and recorders do.
  HANDLE writer = ::CreateFileW(video.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  // The writer handle shares read, write and delete access, so the reads below must open the file
  // alongside it.
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);

  const auto facts = files::file_facts(path_utf8(video), false);
  ASSERT_TRUE(facts);
  EXPECT_TRUE(facts->regular);
  EXPECT_EQ(facts->size, 10u);
  // open_same is given the facts taken a moment earlier and must open the file while the writer
  // still holds it.
  auto file = files::ReadOnlyFile::open_same(path_utf8(video), *facts, false);
  ASSERT_TRUE(file);
  char buffer[16] = {};
  EXPECT_EQ(file->read_at(3, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  // Reading at offset 10, the file's size, returns 0 bytes rather than an error.
  EXPECT_EQ(file->read_at(10, buffer, 4), 0);
  ::CloseHandle(writer);

  const auto version = media::file_version(path_utf8(video));
  ASSERT_TRUE(version.ok()) << version.error();
  EXPECT_EQ(version.value().size, 10u);
  EXPECT_GT(version.value().modified_ns, 1'600'000'000'000'000'000);
  // file_version refuses a folder with a fixed message.
  EXPECT_EQ(media::file_version(path_utf8(root.path())).error(), "Not a file.");

  // Another file put in its place is not the one that was looked at; a folder is no file.
  write_file(root.path() / "other", "x");
  const auto other = files::file_facts(path_utf8(root.path() / "other"), false);
  ASSERT_TRUE(other);
  // The facts belong to another file, so open_same refuses rather than reading a file that was not
  // the one looked at.
  EXPECT_FALSE(files::ReadOnlyFile::open_same(path_utf8(video), *other, false));
  EXPECT_FALSE(files::file_facts(path_utf8(root.path()), false)->regular);
  // A folder gives facts with regular set to false, while a missing path gives no facts at all.
  EXPECT_FALSE(files::file_facts(path_utf8(root.path() / "missing"), false));
}

TEST(WindowsFolders, ConfigurationTemporaryAndPrivateFolders) {
  {
    ScopedEnv appdata("APPDATA", "C:\\Users\\" + kName + "\\AppData\\Roaming");
    // The configuration folder is APPDATA joined with the given identifier, and the non-ASCII user
    // name is kept whole.
    EXPECT_EQ(path_utf8(*platform::app_config_dir("com.tivra.tivra-desk")),
              "C:\\Users\\" + kName + "\\AppData\\Roaming\\com.tivra.tivra-desk");
  }
  TempFolder root;
  const fs::path temp = root.path() / utf8_path(kName);
  fs::create_directories(temp);
  // TMP and TEMP both point at the non-ASCII folder, so the result does not depend on which of the
  // two is read.
  ScopedEnv tmp("TMP", path_utf8(temp));
  ScopedEnv temp_variable("TEMP", path_utf8(temp));
  EXPECT_EQ(platform::user_temp_dir(), user_folder(temp));
  const auto folder = private_temp_folder();
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_TRUE(fs::is_directory(folder.value()));

  // A file in the folder's place is refused with the reason.
  const fs::path file = root.path() / "a file";
  write_file(file, "");
  // A regular file in the folder's place is refused with the "not a folder" reason.
  EXPECT_EQ(make_private_folder(file).error(),
            "The folder " + path_utf8(file) +
                " is not private to this user (not a folder); it must be a folder itself, not a "
                "link to one.");

  // The export's work folder is made anew, its list file written whole.
  const fs::path work = temp / "tivra_desk_export";
  write_file(work / "old.mp4", "old");
  // recreate_folder answers an empty string on success, and the old contents are gone.
  EXPECT_EQ(media::recreate_folder(work), "");
  EXPECT_FALSE(fs::exists(work / "old.mp4"));
  EXPECT_EQ(media::write_text_file(work / "concat.txt", "file 'ü.mp4'\n"), "");
  EXPECT_EQ(read_file(work / "concat.txt"), "file 'ü.mp4'\n");
  // create_new_folder answers a non-empty message for a folder that already exists.
  EXPECT_NE(media::create_new_folder(work), "");
}

TEST(WindowsFiles, TextFilesAreReplacedWholeAndRefusedWithTheReason) {
  TempFolder root;
  const std::string path = path_utf8(root.path() / utf8_path(kName + ".json"));
  ASSERT_TRUE(write_text_file(path, "first").ok());
  // The second write replaces the first, and its non-ASCII text is stored intact.
  ASSERT_TRUE(write_text_file(path, "ikinci ü").ok());
  EXPECT_EQ(read_text_file(path).value(), "ikinci ü");
  std::size_t entries = 0;
  // Counts regular files only, so after the two writes the folder must hold just the target.
  for (const auto& e : fs::directory_iterator(root.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);  // no temporary file left behind

  // The stored text takes 9 bytes in UTF-8, so a limit of 4 is refused.
  EXPECT_EQ(read_text_file(path, 4).error(),
            "The file is larger than 4 bytes and cannot be read: " + path);
  // On this platform, reading a folder gets the same message as any other special file.
  EXPECT_EQ(read_text_file(path_utf8(root.path())).error(),
            "Not a file that can be read: " + path_utf8(root.path()));
  EXPECT_EQ(write_text_file(path_utf8(root.path()), "x").error(),
            "A folder has this name: " + path_utf8(root.path()));
  const std::string missing = path_utf8(root.path() / "missing.json");
  const std::string refused = read_text_file(missing).error();
  // Read failures start with "Could not open", while write failures start with "Could not write".
  EXPECT_EQ(refused.rfind("Could not open " + missing + ": ", 0), 0u) << refused;
  EXPECT_NE(refused.find("(os error 2)"), std::string::npos) << refused;
}

TEST(WindowsLocator, PathIsSearchedWithProgramExtensionsOnlyAndTheCandidatesBesideTheApp) {
  TempFolder root;
  const fs::path bin = root.path() / utf8_path(kName);
  fs::create_directories(bin);
  fs::copy_file(utf8_path(kFfmpeg), bin / "ffmpeg.exe");
  write_file(root.path() / "ffmpeg.bat", "@echo off\n");
  // The root folder comes first and the bin folder is quoted, so the search must remove the quotes
  // from an entry to find ffmpeg.exe.
  const std::string path_variable = path_utf8(root.path()) + ";\"" + path_utf8(bin) + "\"";
  {
    ScopedEnv pathext("PATHEXT", ".BAT;.EXE");
    // The batch file comes first in both lists and is still passed over.
    const auto found = media::find_on_path(path_variable, "ffmpeg");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, bin / "ffmpeg.exe");
  }
  // With only the root folder, which holds just ffmpeg.bat, nothing is found.
  EXPECT_FALSE(media::find_on_path(path_utf8(root.path()), "ffmpeg"));

  media::LocatorInputs beside;
  beside.executable = bin / "tivra.exe";
  const media::LocatorResult chosen = media::locate_ffmpeg(beside);
  // With no PATH given, ffmpeg.exe is found beside the executable path. That path only has to name
  // a folder; tivra.exe itself is never created.
  ASSERT_TRUE(chosen.path) << chosen.error;
  EXPECT_EQ(*chosen.path, bin / "ffmpeg.exe");

  media::LocatorInputs nothing;
  nothing.path_variable = path_utf8(root.path());
  // Nothing beside an empty executable path and nothing on PATH, so the error names the
  // architecture and the expected file name.
  EXPECT_EQ(media::locate_ffmpeg(nothing).error,
            "FFmpeg binary bulunamadı veya çalıştırılamadı. Mimari: x86_64. Beklenen dosya: "
            "ffmpeg.exe.");
}

// What a client reads from the stream server on loopback: the status line and the body.
std::string http_get(const std::string& target, const std::string& extra_headers = "",
                     const std::string& host = "127.0.0.1:" + std::to_string(stream::port())) {
  // A plain blocking socket. WSAStartup must already have run in this process, which the stream
  // test does first.
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(stream::port());
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::closesocket(s);
    // A failed connection returns this text instead of ending the test, so the caller's comparison
    // shows what went wrong.
    return "no connection";
  }
  // Connection: close makes the server end the connection after its answer, and that is what ends
  // the recv loop below.
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" +
                              extra_headers + "Connection: close\r\n\r\n";
  ::send(s, request.data(), static_cast<int>(request.size()), 0);
  std::string answer;
  char buffer[4096];
  // Reads until the server closes the connection (0) or an error occurs (negative).
  for (int n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  ::closesocket(s);
  return answer;
}

std::string status_and_body(const std::string& answer) {
  const auto end = answer.find("\r\n");
  const auto body = answer.find("\r\n\r\n");
  if (end == std::string::npos || body == std::string::npos) return answer;
  // Joins the status line and the body with " | " and drops the headers. An answer missing either
  // separator is returned whole.
  return answer.substr(0, end) + " | " + answer.substr(body + 4);
}

TEST(WindowsStreamServer, ServesRangesOfIssuedFilesOnLoopbackToItsOwnHostOnly) {
  WSADATA data{};
  // Winsock 2.2 must be started before any socket call in the process; WSACleanup at the end
  // balances it.
  ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
  ASSERT_TRUE(stream::start_stream_server());
  TempFolder root;
  const fs::path video = root.path() / utf8_path(kName + ".mp4");
  write_file(video, "0123456789");
  const std::string url = stream::issue_stream_url(path_utf8(video));
  // Only the part from /video onward is kept, since http_get sends its own Host header.
  const std::string target = url.substr(url.find("/video"));

  EXPECT_EQ(status_and_body(http_get(target, "Range: bytes=2-5\r\n")),
            "HTTP/1.1 206 Partial Content | 2345");
  EXPECT_EQ(status_and_body(http_get(target)), "HTTP/1.1 200 OK | 0123456789");
  const std::string other = path_utf8(root.path() / "other.mp4");
  write_file(utf8_path(other), "x");
  const std::string not_issued = stream::stream_url(other);
  // stream_url builds the same kind of URL for a path that was never passed to issue_stream_url,
  // and the server answers 404 for it.
  EXPECT_EQ(http_get(not_issued.substr(not_issued.find("/video"))).rfind("HTTP/1.1 404", 0), 0u);
  // Another host name (a page of another site that resolves to this machine) is turned away.
  EXPECT_EQ(http_get(target, "", "example.com").rfind("HTTP/1.1 403", 0), 0u);
  ::WSACleanup();
}

TEST(WindowsThumbnails, TheStandInMakesTheImagesInAPrivateFolder) {
  TempFolder root;
  const fs::path video = root.path() / utf8_path(kName + ".mp4");
  write_file(video, "not a video");
  const auto urls =
      media::run_thumbnails(path_utf8(video), 5, utf8_path(kFfmpeg), root.path() / "private");
  ASSERT_TRUE(urls.ok()) << urls.error();
  EXPECT_EQ(urls.value().size(), 2u);  // an unknown input counts as 10 s
  for (const auto& url : urls.value()) {
    // Each URL names a thumb_000 image.
    EXPECT_NE(url.find("thumb_000"), std::string::npos) << url;
  }
}

TEST(WindowsExport, BothEnginesDeliverTheHighlightWithNotesBesideNonAsciiSources) {
  TempFolder root;
  const fs::path folder = root.path() / utf8_path(kName);
  write_file(folder / utf8_path("birinci yarı.mp4"), "not a video");
  write_file(folder / utf8_path("ikinci yarı.mp4"), "not a video");
  // Both engines write to the same output path. On the second pass the path already holds the
  // first engine's file, and the export must still succeed.
  for (const auto engine : {media::ExportEngine::cut_join, media::ExportEngine::single_pass}) {
    SCOPED_TRACE(engine == media::ExportEngine::cut_join ? "cut and join" : "single pass");
    const fs::path output = folder / utf8_path("özet ∂.mp4");
    media::ExportRequest request;
    // Two clips from different non-ASCII sources. The first has a note with single quotes and a
    // non-ASCII letter, the second has none.
    request.clips = {{path_utf8(folder / utf8_path("birinci yarı.mp4")), 1, 3, "Gol 'ü'"},
                     {path_utf8(folder / utf8_path("ikinci yarı.mp4")), 2, 5, ""}};
    request.output_path = path_utf8(output);
    request.include_notes = true;
    request.engine = engine;
    const auto answer =
        media::run_highlight_export(request, utf8_path(kFfmpeg), root.path() / "private");
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_GT(fs::file_size(output), 0u);
    // Nothing of the work is left beside the output.
    for (const auto& entry : fs::directory_iterator(folder)) {
      // rfind at 0 checks a prefix, so no name left in the folder may start with .tivra-.
      EXPECT_NE(path_utf8(entry.path().filename()).rfind(".tivra-", 0), 0u)
          << path_utf8(entry.path());
    }
  }
}

}  // namespace
}  // namespace tivra
