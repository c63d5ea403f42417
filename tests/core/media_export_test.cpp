// The media commands against the real FFmpeg, on small videos generated at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/media_commands.hpp"
#include "core/media/process.hpp"
#include "core/media/subtitles.hpp"
#include "core/stream/allow_list.hpp"
#include "core/stream/stream_url.hpp"
#include "core/support/private_folder.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

fs::path tool(const char* name) {
  const char* path = std::getenv("PATH");
  auto found = find_on_path(path ? path : "", name);
  return found ? *found : fs::path(name);
}

// Each test gets its own temporary folder as TMPDIR, so this user's private folder, with the
// export work folder and the thumbnail folders, lives inside it.
class RealFfmpeg : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ffmpeg_) && fs::exists(ffprobe_)) << "ffmpeg and ffprobe are needed";
  }

  // A testsrc2 picture with a sine tone, H.264/AAC.
  fs::path make_video(const std::string& name, int seconds, int rate = 25, bool audio = true) {
    const fs::path out = tmp_.path() / "sources" / name;
    fs::create_directories(out.parent_path());
    std::vector<std::string> args = {"-y",
                                     "-v",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "testsrc2=size=320x240:rate=" + std::to_string(rate) +
                                         ":duration=" + std::to_string(seconds)};
    if (audio) {
      args.insert(args.end(),
                  {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(seconds),
                   "-c:a", "aac"});
    }
    args.insert(args.end(),
                {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out.string()});
    const RunResult r = run_process(ffmpeg_.string(), args, Output::discard);
    EXPECT_TRUE(r.succeeded()) << "could not make " << name;
    return out;
  }

  // What ffprobe prints for the given options, through a file so no shell is needed.
  std::string probe(const fs::path& file, std::vector<std::string> options) {
    const fs::path out = tmp_.path() / "probe.txt";
    std::vector<std::string> args = {"-v", "error"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-o", out.string(), file.string()});
    const RunResult r = run_process(ffprobe_.string(), args, Output::discard);
    EXPECT_TRUE(r.succeeded()) << "ffprobe failed on " << file;
    return read_file(out);
  }
  double duration(const fs::path& file) {
    return std::atof(probe(file, {"-show_entries", "format=duration", "-of",
                                  "default=noprint_wrappers=1:nokey=1"})
                         .c_str());
  }
  std::string streams(const fs::path& file) {
    return probe(file, {"-show_entries", "stream=codec_name,codec_type", "-of", "csv=p=0"});
  }
  std::string size(const fs::path& file) {
    return probe(
        file, {"-select_streams", "v:0", "-show_entries", "stream=width,height", "-of", "csv=p=0"});
  }
  // The bottom quarter of one frame as grey bytes.
  std::string bottom_strip(const fs::path& file, double at) {
    const fs::path out = tmp_.path() / "strip.raw";
    run_process(ffmpeg_.string(),
                {"-y", "-v", "error", "-ss", std::to_string(at), "-i", file.string(), "-frames:v",
                 "1", "-vf", "crop=iw:ih/4:0:ih*3/4,format=gray", "-f", "rawvideo", out.string()},
                Output::discard);
    return read_file(out);
  }

  // Picture and sound that mark every whole second together: one white frame and a short beep.
  fs::path make_sync_video(const std::string& name, int seconds) {
    const fs::path out = tmp_.path() / "sources" / name;
    fs::create_directories(out.parent_path());
    const std::string d = std::to_string(seconds);
    run_process(
        ffmpeg_.string(),
        {"-y",
         "-v",
         "error",
         "-f",
         "lavfi",
         "-i",
         "testsrc2=size=320x240:rate=30:duration=" + d +
             ",drawbox=c=white:t=fill:enable='lt(mod(t\\,1)\\,0.03)'",
         "-f",
         "lavfi",
         "-i",
         "aevalsrc=exprs='if(lt(mod(t\\,1)\\,0.05)\\,0.8*sin(2*PI*1000*t)\\,0)':s=48000:d=" + d,
         "-c:v",
         "libx264",
         "-preset",
         "ultrafast",
         "-pix_fmt",
         "yuv420p",
         "-c:a",
         "aac",
         out.string()},
        Output::discard);
    return out;
  }

  // The times of the lines "<key>=<value>" written by FFmpeg's metadata printers; with a
  // threshold, the pts_time of each frame whose value exceeds it, else the values themselves.
  static std::vector<double> metadata_times(const std::string& text, const std::string& key,
                                            double threshold, bool values) {
    std::vector<double> out;
    double pts_time = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      if (auto p = line.find("pts_time:"); p != std::string::npos) {
        pts_time = std::atof(line.c_str() + p + 9);
      } else if (line.rfind(key + "=", 0) == 0) {
        const double v = std::atof(line.c_str() + key.size() + 1);
        if (values) {
          out.push_back(v);
        } else if (v > threshold) {
          out.push_back(pts_time);
        }
      }
    }
    return out;
  }

  // The largest distance between a white frame and its beep, in seconds; -1 when fewer than
  // two marks were found.
  double worst_sync_offset(const fs::path& file) {
    const fs::path flashes = tmp_.path() / "flashes.txt";
    const fs::path beeps = tmp_.path() / "beeps.txt";
    run_process(ffmpeg_.string(),
                {"-v", "error", "-i", file.string(), "-map", "0:v:0", "-vf",
                 "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file='" +
                     filter_safe_path(flashes.string()) + "'",
                 "-f", "null", "-"},
                Output::discard);
    run_process(ffmpeg_.string(),
                {"-v", "error", "-i", file.string(), "-map", "0:a:0", "-af",
                 "silencedetect=noise=-30dB:d=0.1,ametadata=print:key=lavfi.silence_end:file='" +
                     filter_safe_path(beeps.string()) + "'",
                 "-f", "null", "-"},
                Output::discard);
    const auto white = metadata_times(read_file(flashes), "lavfi.signalstats.YAVG", 200, false);
    const auto sound = metadata_times(read_file(beeps), "lavfi.silence_end", 0, true);
    double worst = 0;
    int matched = 0;
    for (double f : white) {
      for (double b : sound) {
        if (std::abs(b - f) < 0.3) {
          worst = std::max(worst, std::abs(b - f));
          ++matched;
        }
      }
    }
    return matched >= 2 ? worst : -1;
  }

  fs::path private_dir() const { return user_folder(tmp_.path()); }
  fs::path work() const { return private_dir() / "tivra_desk_export"; }

  TempFolder tmp_;
  ScopedEnv tmpdir_{"TMPDIR", tmp_.path().string()};
  ScopedEnv runtime_dir_{"XDG_RUNTIME_DIR", std::nullopt};
  fs::path ffmpeg_ = tool("ffmpeg");
  fs::path ffprobe_ = tool("ffprobe");
};

double mean_difference(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sum += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
  }
  return sum / static_cast<double>(a.size());
}

TEST_F(RealFfmpeg, CutsPassesOverAReversedClipAndJoins) {
  const fs::path src = make_video("match.mp4", 4);
  const fs::path out = tmp_.path() / "out" / "highlight.mp4";
  fs::create_directories(out.parent_path());
  const auto r = export_highlight(
      {{{src.string(), 0, 1.5, ""}, {src.string(), 3, 2, "ignored"}, {src.string(), 2, 3.5, ""}},
       out.string(),
       false,
       "source"});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "✅ Export completed successfully: " + out.string() +
                           "\n🎞️ Quality: Same as Source");

  EXPECT_TRUE(fs::exists(work() / "clip_0000.mp4"));
  EXPECT_FALSE(fs::exists(work() / "clip_0001.mp4"));
  EXPECT_TRUE(fs::exists(work() / "clip_0002.mp4"));
  EXPECT_EQ(read_file(work() / "concat.txt"), "file '" + (work() / "clip_0000.mp4").string() +
                                                  "'\nfile '" +
                                                  (work() / "clip_0002.mp4").string() + "'\n");
  EXPECT_NEAR(duration(out), 3.0, 0.15);
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_EQ(read_file(out), read_file(work() / "temp_merged.mp4"));
  EXPECT_FALSE(fs::exists(work() / "subtitles.srt"));
}

TEST_F(RealFfmpeg, QualityScalesOnlyOnAnExactMatch) {
  const fs::path src = make_video("match.mp4", 2);
  struct Case {
    const char* quality;
    const char* size;
    const char* label;
  } cases[] = {
      {"720p", "960,720\n", "720p"},
      {"1080P", "320,240\n", "Same as Source"},
  };
  for (const auto& c : cases) {
    const fs::path out = tmp_.path() / (std::string(c.quality) + ".mp4");
    const auto r = export_highlight({{{src.string(), 0.5, 1, ""}}, out.string(), false, c.quality});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(size(out), c.size) << c.quality;
    EXPECT_EQ(r.value(),
              "✅ Export completed successfully: " + out.string() + "\n🎞️ Quality: " + c.label);
  }
}

TEST_F(RealFfmpeg, FailuresBeforeDeliveryLeaveTheOutputAlone) {
  const fs::path src = make_video("match.mp4", 2);
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");
  ASSERT_TRUE(make_private_folder(private_dir()).ok());
  write_file(work() / "stale.txt", "left by the last export");

  const auto none = export_highlight({{{src.string(), 1, 1, "x"}}, out.string(), true, "720p"});
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "No valid clips found.");
  EXPECT_TRUE(fs::is_directory(work()));
  EXPECT_TRUE(fs::is_empty(work()));

  const auto third = export_highlight({{{src.string(), 0, 0.5, ""},
                                        {src.string(), 1, 1.5, ""},
                                        {(tmp_.path() / "missing.mp4").string(), 0, 1, ""}},
                                       out.string(),
                                       false,
                                       "source"});
  EXPECT_FALSE(third.ok());
  EXPECT_EQ(third.error(), "Failed to cut clip: 3");
  EXPECT_TRUE(fs::exists(work() / "clip_0001.mp4"));
  EXPECT_FALSE(fs::exists(work() / "temp_merged.mp4"));
  EXPECT_EQ(read_file(out), "earlier export");

  const auto empty = export_highlight({{}, out.string(), false, "source"});
  EXPECT_EQ(empty.error(), "No clips to export.");
  EXPECT_EQ(read_file(out), "earlier export");
}

TEST_F(RealFfmpeg, NotesAreBurnedInEvenUnderAnAwkwardTemporaryFolder) {
  // Quotes, colons, backslashes and the filter graph's separators in the work folder's path.
  const fs::path awkward = tmp_.path() / "o'neil [a]:b,c;d\\e";
  fs::create_directories(awkward);
  ScopedEnv tmpdir("TMPDIR", awkward.string());
  const fs::path src = make_video("match.mp4", 3);
  const fs::path out = tmp_.path() / "notes.mp4";

  const auto r = export_highlight({{{src.string(), 0, 1.5, "  Goal  "},
                                    {src.string(), 1, 1, "not shown"},
                                    {src.string(), 1, 2, ""},
                                    {src.string(), 0.5, 1.5, "Counter\r\nattack"}},
                                   out.string(),
                                   true,
                                   "source"});
  ASSERT_TRUE(r.ok()) << r.error();
  const fs::path work = user_folder(awkward) / "tivra_desk_export";
  EXPECT_EQ(r.value(), "✅ Export completed successfully!\n🎬 Video: " + out.string() +
                           "\n🎞️ Quality: Same as Source\n📝 SRT Subtitles: " +
                           (work / "subtitles.srt").string() +
                           "\n💡 Subtitles are embedded in the video (bottom center).");
  EXPECT_EQ(read_file(work / "subtitles.srt"),
            "1\n00:00:00,000 --> 00:00:01,500\nGoal\n\n"
            "2\n00:00:02,500 --> 00:00:03,500\nCounter\nattack\n\n");
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_NEAR(duration(out), 3.5, 0.15);

  // The note shows at the bottom while its clip plays, and nowhere else.
  const fs::path joined = work / "temp_merged.mp4";
  EXPECT_GT(mean_difference(bottom_strip(out, 0.7), bottom_strip(joined, 0.7)), 4.0);
  EXPECT_LT(mean_difference(bottom_strip(out, 2.0), bottom_strip(joined, 2.0)), 2.0);
}

TEST_F(RealFfmpeg, FailedBurnInDeliversTheJoinedVideo) {
  const fs::path src = make_video("match.mp4", 2);
  // An FFmpeg in the working directory that refuses every subtitle run.
  TempFolder cwd_folder;
  write_script(cwd_folder.path() / "ffmpeg", "case \"$*\" in *subtitles=*) exit 1;; esac\nexec \"" +
                                                 ffmpeg_.string() + "\" \"$@\"");
  ScopedCwd cwd(cwd_folder.path());
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");

  const auto r = export_highlight({{{src.string(), 0, 1, "Goal"}}, out.string(), true, "720p"});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "✅ Export completed successfully!\n🎬 Video: " + out.string() +
                           "\n🎞️ Quality: 720p\n📝 SRT Subtitles: " +
                           (work() / "subtitles.srt").string() +
                           "\n💡 Subtitles file saved separately.");
  EXPECT_EQ(read_file(out), read_file(work() / "temp_merged.mp4"));
  EXPECT_EQ(read_file(work() / "subtitles.srt"), "1\n00:00:00,000 --> 00:00:01,000\nGoal\n\n");
}

TEST_F(RealFfmpeg, NotesNeitherAddNorDropCuesWhenFfmpegReadsTheSubtitles) {
  const fs::path srt = tmp_.path() / "subtitles.srt";
  write_file(srt, srt_text({{"/v", 0, 2, "Goal\n\nafter a blank line"},
                            {"/v", 0, 3, "00:00:00,000 --> 00:00:09,000"},
                            {"/v", 0, 1, "1\r00:00:20,000 --> 00:00:21,000\nfake cue"}}));
  // Read by FFmpeg's own subtitle reader and written out again (it separates a cue's lines
  // with CRLF): three cues, each at its clip's place, with the notes' text.
  const fs::path back = tmp_.path() / "read-back.srt";
  ASSERT_TRUE(run_process(ffmpeg_.string(),
                          {"-v", "error", "-y", "-i", srt.string(), back.string()}, Output::discard)
                  .succeeded());
  EXPECT_EQ(read_file(back),
            "1\n00:00:00,000 --> 00:00:02,000\nGoal\r\nafter a blank line\n\n"
            "2\n00:00:02,000 --> 00:00:05,000\n00:00:00,000 \xE2\x86\x92 00:00:09,000\n\n"
            "3\n00:00:05,000 --> 00:00:06,000\n1\r\n00:00:20,000 \xE2\x86\x92 "
            "00:00:21,000\r\nfake cue\n\n");
}

TEST_F(RealFfmpeg, JoinAndBurnInKeepPictureAndSoundTogether) {
  const fs::path src = make_sync_video("sync.mp4", 3);
  const double source_offset = worst_sync_offset(src);
  ASSERT_GE(source_offset, 0);
  ASSERT_LT(source_offset, 0.004);
  const fs::path out = tmp_.path() / "synced.mp4";
  const auto r =
      export_highlight({{{src.string(), 0.5, 1.7, "first"}, {src.string(), 1.5, 2.7, "second"}},
                        out.string(),
                        true,
                        "source"});
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_NE(r.value().find("embedded"), std::string::npos) << r.value();
  for (const fs::path& file : {work() / "temp_merged.mp4", out}) {
    const double worst = worst_sync_offset(file);
    EXPECT_GE(worst, 0) << file;
    // Less than a quarter of a frame at 30 fps.
    EXPECT_LT(worst, 0.008) << file;
  }
}

TEST_F(RealFfmpeg, ThumbnailsEveryIntervalAsServableUrlsInOrder) {
  const fs::path src = make_video("long.mp4", 60, 5, false);
  const auto first = generate_video_thumbnails(src.string(), 10);
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_EQ(first.value().size(), 6u);
  const fs::path parent = private_dir() / "tivra_desk_thumbnails";
  ASSERT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
  const fs::path folder = fs::directory_iterator(parent)->path();
  EXPECT_EQ(folder.filename().string().size(), 36u);
  for (std::size_t i = 0; i < first.value().size(); ++i) {
    const fs::path image = folder / ("thumb_000" + std::to_string(i + 1) + ".jpg");
    EXPECT_EQ(first.value()[i], stream::stream_url(image.string()));
    EXPECT_TRUE(fs::is_regular_file(image));
    EXPECT_TRUE(stream::is_path_allowed(image.string()));
  }

  // Another call gets a folder of its own.
  const auto second = generate_video_thumbnails(src.string(), 30);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second.value().size(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 2);
  EXPECT_EQ(second.value()[0].find(folder.filename().string()), std::string::npos);
}

TEST_F(RealFfmpeg, ThumbnailFailuresAndMissingFfmpeg) {
  const fs::path broken = tmp_.path() / "broken.mp4";
  write_file(broken, "not a video");
  const auto unreadable = generate_video_thumbnails(broken.string(), 10);
  EXPECT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), "FFmpeg thumbnail üretirken hata verdi.");
  const fs::path parent = private_dir() / "tivra_desk_thumbnails";
  ASSERT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(fs::directory_iterator(parent)->path()));

  // With no FFmpeg anywhere both commands fail with the locator's text and touch nothing.
  TempFolder empty;
  ScopedCwd cwd(empty.path());
  ScopedEnv path("PATH", empty.path().string());
  const std::string not_found =
      "FFmpeg binary bulunamadı veya çalıştırılamadı. Mimari: x86_64. Beklenen dosya: ffmpeg.";
  EXPECT_EQ(generate_video_thumbnails(broken.string(), 10).error(), not_found);
  const auto r = export_highlight({{{broken.string(), 0, 1, ""}}, "/nowhere.mp4", false, ""});
  EXPECT_EQ(r.error(), not_found);
  EXPECT_FALSE(fs::exists(work()));
}

}  // namespace
}  // namespace tivra::media
