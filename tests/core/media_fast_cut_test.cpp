// The fast export against the real FFmpeg: the copied decoded_pictures are the source's own, the
// encoded ones around the cuts show the right decoded_pictures, the sound stays in step, and
// sources it cannot copy are made by the single-pass engine instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/media/export_engine.hpp"
#include "core/media/fast_cut_export.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/media_commands.hpp"
#include "core/media/video_probe.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr std::size_t kPictureBytes = kWidth * kHeight * 3 / 2;

class FastCut : public RealFfmpeg {
 protected:
  // 6 s at 25 decoded_pictures a second, a key frame every second, B-frames, 48 kHz sound; every
  // whole second a white picture and a beep together.
  fs::path make_grouped(const std::string& name, const std::string& codec = "libx264") {
    const fs::path out = tmp_.path() / "sources" / name;
    fs::create_directories(out.parent_path());
    const RunResult r = run_process(
        ffmpeg_.string(),
        {"-y",
         "-v",
         "error",
         "-f",
         "lavfi",
         "-i",
         "testsrc2=size=320x240:rate=25:duration=6,drawbox=c=white:t=fill:enable='lt(mod(t\\,1)"
         "\\,0.03)'",
         "-f",
         "lavfi",
         "-i",
         "aevalsrc=exprs='if(lt(mod(t\\,1)\\,0.05)\\,0.8*sin(2*PI*1000*t)\\,0)':s=48000:d=6",
         "-c:v",
         codec,
         "-g",
         "25",
         "-keyint_min",
         "25",
         "-sc_threshold",
         "0",
         "-preset",
         "veryfast",
         "-pix_fmt",
         "yuv420p",
         "-c:a",
         "aac",
         out.string()},
        Output::discard);
    EXPECT_TRUE(r.succeeded()) << "could not make " << name;
    return out;
  }

  // Every picture of the file, decoded, as raw 4:2:0 bytes.
  std::vector<std::string> decoded_pictures(const fs::path& file) {
    const fs::path raw = tmp_.path() / "decoded_pictures.raw";
    run_process(ffmpeg_.string(),
                {"-y", "-v", "error", "-i", file.string(), "-map", "0:v:0", "-f", "rawvideo",
                 "-pix_fmt", "yuv420p", raw.string()},
                Output::discard);
    const std::string all = read_file(raw);
    std::vector<std::string> out;
    for (std::size_t at = 0; at + kPictureBytes <= all.size(); at += kPictureBytes) {
      out.push_back(all.substr(at, kPictureBytes));
    }
    return out;
  }

  // The source picture most like `picture`, searched among `around` ± 3.
  static std::size_t likest(const std::vector<std::string>& source, std::size_t around,
                            const std::string& picture) {
    std::size_t best = around;
    for (std::size_t i = around - 3; i <= around + 3; ++i) {
      if (mean_difference(source[i], picture) < mean_difference(source[best], picture)) best = i;
    }
    return best;
  }

  // The export with the fast engine, and how it ended.
  ExportOutcome fast_export(std::vector<ExportClip> clips, const fs::path& out,
                            const std::string& quality = "source") {
    ExportRequest request{std::move(clips), out.string(), false, quality};
    request.engine = ExportEngine::fast;
    ExportOutcome ended;
    ExportHooks hooks;
    hooks.finished = [&](const ExportOutcome& o) { ended = o; };
    (void)export_highlight(request, hooks);
    return ended;
  }
};

TEST_F(FastCut, CopiesWholeGroupsUntouchedAndCutsOnThePicture) {
  const fs::path source = make_grouped("match.mp4");
  const fs::path out = tmp_.path() / "reel.mp4";
  // Pictures 15-59 (encoded 15-24 and 50-59 around the copied group 25-49), then 75-124:
  // two whole groups, copied.
  const ExportOutcome ended =
      fast_export({{source.string(), 0.6, 2.4, ""}, {source.string(), 3.0, 5.0, ""}}, out);
  ASSERT_TRUE(ended.answer.ok()) << text_of(ended.answer);
  EXPECT_EQ(ended.engine, ExportEngine::fast);
  EXPECT_FALSE(ended.engine_fell_back);

  const auto from = decoded_pictures(source);
  const auto made = decoded_pictures(out);
  ASSERT_EQ(from.size(), 150u);
  ASSERT_EQ(made.size(), 95u);
  for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(made[10 + i], from[25 + i]) << "picture " << i;
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(made[45 + i], from[75 + i]) << "picture " << i;
  // The encoded decoded_pictures at each clip's ends show the decoded_pictures at its start and
  // end.
  EXPECT_EQ(likest(from, 15, made[0]), 15u);
  EXPECT_EQ(likest(from, 24, made[9]), 24u);
  EXPECT_EQ(likest(from, 50, made[35]), 50u);
  EXPECT_EQ(likest(from, 59, made[44]), 59u);

  // Whole, readable, in step: every mark's beep within one AAC frame of its picture.
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_NEAR(duration(out), 3.8, 0.05);
  const double worst = worst_sync_offset(out);
  EXPECT_GE(worst, 0);
  EXPECT_LE(worst, 1024.0 / 48000);
  // A decoding error ends the run with a failure.
  EXPECT_TRUE(run_process(ffmpeg_.string(),
                          {"-v", "error", "-err_detect", "explode", "-xerror", "-i", out.string(),
                           "-f", "null", "-"},
                          Output::discard)
                  .succeeded());
}

TEST_F(FastCut, SourcesItCannotCopyAreMadeInOnePass) {
  const fs::path h264 = make_grouped("h264.mp4");
  // Another codec: made by the single-pass engine, and the end says so.
  const fs::path other = make_grouped("mpeg4.mp4", "mpeg4");
  const fs::path out = tmp_.path() / "reel.mp4";
  const ExportOutcome ended =
      fast_export({{h264.string(), 0, 1, ""}, {other.string(), 1, 2, ""}}, out);
  ASSERT_TRUE(ended.answer.ok()) << text_of(ended.answer);
  EXPECT_EQ(ended.engine, ExportEngine::single_pass);
  EXPECT_TRUE(ended.engine_fell_back);
  EXPECT_NEAR(duration(out), 2.0, 0.1);

  // The planner declines, before any run: a scaled export, notes to burn in, a source of
  // another size or another codec.
  const fs::path wide = make_source("wide.mp4", 2, "640x360", 25, 48000, 1);
  const fs::path work = tmp_.path() / "work";
  fs::create_directories(work);
  struct Case {
    const char* what;
    std::vector<ExportClip> clips;
    bool notes;
    std::string quality;
  } cases[] = {
      {"scaled", {{h264.string(), 0, 1, ""}}, false, "720p"},
      {"notes burned in", {{h264.string(), 0, 1, "Goal"}}, true, "source"},
      {"sizes differ", {{h264.string(), 0, 1, ""}, {wide.string(), 0, 1, ""}}, false, "source"},
      {"another codec", {{other.string(), 0, 1, ""}}, false, "source"},
  };
  for (const auto& c : cases) {
    const ExportRequest request{c.clips, out.string(), c.notes, c.quality, ExportEngine::fast};
    ExportSources sources;
    sources.probed = true;
    sources.ffprobe = ffprobe_;
    for (const auto& clip : c.clips) {
      sources.files[clip.video_path].facts = probe_video(ffprobe_, clip.video_path).facts;
    }
    const Quality quality = quality_for(c.quality);
    const PlanOutcome planned = plan_fast_cut({request, quality, sources, work});
    EXPECT_FALSE(planned.plan) << c.what;
    EXPECT_FALSE(planned.failure) << c.what;
  }
}

}  // namespace
}  // namespace tivra::media
