// Drawings in the export: the hold arithmetic, the subtitles shifted by the holds, and both
// engines burning a drawing into a frozen picture against the real FFmpeg.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/media/drawing_plan.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/media_commands.hpp"
#include "core/media/saved_frame.hpp"
#include "core/media/subtitles.hpp"
#include "core/support/base64.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

ClipDrawing drawing(double at, double hold) {
  ClipDrawing d;
  d.at = at;
  d.hold = hold;
  d.file = "/w/d.png";
  return d;
}

TEST(DrawingPlan, HoldsLengthenTheirClipAndShiftTheSubtitlesAfterThem) {
  ExportClip held{"/v.mp4", 10, 14, "Press", {drawing(1, 3), drawing(2.5, 0), drawing(3, 1.5)}};
  // Drawings at or past the clip's end, or before its start, take no part.
  held.drawings.push_back(drawing(4, 5));
  held.drawings.push_back(drawing(-1, 5));
  EXPECT_DOUBLE_EQ(held_length(held), 4 + 3 + 1.5);
  EXPECT_EQ(drawings_in(held).size(), 3u);
  EXPECT_DOUBLE_EQ(held_length({"/v.mp4", 5, 5, "", {drawing(0, 3)}}), 0);

  const std::vector<ExportClip> clips = {held, {"/v.mp4", 20, 22, "Counter", {}}};
  EXPECT_EQ(srt_text(clips),
            "1\n00:00:00,000 --> 00:00:08,500\nPress\n\n"
            "2\n00:00:08,500 --> 00:00:10,500\nCounter\n\n");
}

TEST(DrawingPlan, TheGraphFreezesEachHoldWithSilenceAndShowsEachDrawingOnTheHeldTimeLine) {
  const ExportClip clip{"/v.mp4", 10, 14, "", {drawing(3, 1.5), drawing(1, 3), drawing(2, 0)}};
  const std::string g =
      drawing_graph(clip, PictureSize{640, 360}, "[0:v]", "[0:a]", 1, "d", "[v]", "[a]");
  EXPECT_EQ(g,
            "[0:v]split=3[ds0][ds1][ds2];\n"
            "[ds0]trim=start=0:end=1,setpts=PTS-STARTPTS[dg0];\n"
            "[ds1]trim=start=1:end=3,setpts=PTS-STARTPTS,tpad=start_mode=clone:start_duration=3"
            "[dg1];\n"
            "[ds2]trim=start=3,setpts=PTS-STARTPTS,tpad=start_mode=clone:start_duration=1.5"
            "[dg2];\n"
            "[dg0][dg1][dg2]concat=n=3:v=1:a=0[dfrozen];\n"
            "[1:v]scale=640:360,format=rgba[di0];\n"
            "[dfrozen][di0]overlay=format=auto:enable='between(t\\,1\\,4)'[do0];\n"
            // A hold of 0: from its time, after the first hold, to the clip's end.
            "[2:v]scale=640:360,format=rgba[di1];\n"
            "[do0][di1]overlay=format=auto:enable='gte(t\\,5)'[do1];\n"
            "[3:v]scale=640:360,format=rgba[di2];\n"
            "[do1][di2]overlay=format=auto:enable='between(t\\,6\\,7.5)'[v];\n"
            "[0:a]asplit=3[das0][das1][das2];\n"
            "[das0]atrim=start=0:end=1,asetpts=PTS-STARTPTS[dag0];\n"
            "[das1]atrim=start=1:end=3,asetpts=PTS-STARTPTS,adelay=delays=3000:all=1[dag1];\n"
            "[das2]atrim=start=3,asetpts=PTS-STARTPTS,adelay=delays=1500:all=1[dag2];\n"
            "[dag0][dag1][dag2]concat=n=3:v=0:a=1[a];\n");
}

// A transparent PNG as large as twice the source picture, with a red box over the picture's
// area x 0.6–0.8, y 0.4–0.6.
std::string red_box_png(RealFfmpeg& fixture, const fs::path& ffmpeg, const fs::path& file) {
  const RunResult r = run_process(
      ffmpeg.string(),
      {"-y", "-v", "error", "-f", "lavfi", "-i",
       "nullsrc=s=640x480,format=rgba,geq=r=255:g=0:b=0:a='255*between(X\\,384\\,511)*between(Y\\,"
       "192\\,287)'",
       "-frames:v", "1", file.string()},
      Output::discard);
  EXPECT_TRUE(r.succeeded());
  (void)fixture;
  return read_file(file);
}

class DrawingExport : public RealFfmpeg {
 protected:
  // The colour of one pixel of the frame at `at`, at a point of the picture (0–1), as RGB.
  std::string pixel(const fs::path& file, double at, double x, double y) {
    const fs::path out = tmp_.path() / "pixel.raw";
    run_process(ffmpeg_.string(),
                {"-y", "-v", "error", "-ss", std::to_string(at), "-i", file.string(), "-frames:v",
                 "1", "-vf",
                 "crop=4:4:iw*" + std::to_string(x) + ":ih*" + std::to_string(y) +
                     ",scale=1:1,format=rgb24",
                 "-f", "rawvideo", out.string()},
                Output::discard);
    return read_file(out);
  }
  static bool reddish(const std::string& rgb) {
    return rgb.size() == 3 && static_cast<unsigned char>(rgb[0]) > 200 &&
           static_cast<unsigned char>(rgb[1]) < 60 && static_cast<unsigned char>(rgb[2]) < 60;
  }
  double loudest(const fs::path& file, double from, double length) {
    const fs::path out = tmp_.path() / "volume.txt";
    run_process(ffmpeg_.string(),
                {"-v", "error", "-ss", std::to_string(from), "-t", std::to_string(length), "-i",
                 file.string(), "-vn", "-af",
                 "astats=metadata=1:reset=0,ametadata=print:key=lavfi.astats.Overall.Peak_level:"
                 "file='" +
                     filter_safe_path(out.string()) + "'",
                 "-f", "null", "-"},
                Output::discard);
    const auto levels = metadata_times(read_file(out), "lavfi.astats.Overall.Peak_level", 0, true);
    return levels.empty() ? 0 : levels.back();
  }
};

TEST_F(DrawingExport, BothEnginesFreezeThePictureWithTheDrawingOverItAndSilenceTheHold) {
  const fs::path src = make_video("match.mp4", 4);
  const std::string png = red_box_png(*this, ffmpeg_, tmp_.path() / "box.png");
  ClipDrawing box;
  box.at = 0.5;
  box.hold = 1;
  box.png = png;
  const std::vector<ExportClip> clips = {{src.string(), 0.5, 2, "Run", {box}},
                                         {src.string(), 2, 3, "", {}}};
  for (const auto engine : {ExportEngine::cut_join, ExportEngine::single_pass}) {
    const fs::path out =
        tmp_.path() / (engine == ExportEngine::cut_join ? "cut.mp4" : "single.mp4");
    ExportRequest request{clips, out.string(), true, "720p"};
    request.engine = engine;
    const auto r = export_highlight(request);
    ASSERT_TRUE(r.ok()) << text_of(r);
    SCOPED_TRACE(out.filename().string());
    // The clips' lengths and the hold.
    EXPECT_NEAR(duration(out), 1.5 + 1 + 1, 0.1);
    EXPECT_EQ(size(out), "960,720\n");
    // The box shows while the picture holds, on the same spot of the picture, and not before
    // or after.
    EXPECT_FALSE(reddish(pixel(out, 0.2, 0.7, 0.5)));
    EXPECT_TRUE(reddish(pixel(out, 0.7, 0.7, 0.5)));
    EXPECT_TRUE(reddish(pixel(out, 1.3, 0.7, 0.5)));
    EXPECT_FALSE(reddish(pixel(out, 1.3, 0.3, 0.5)));
    EXPECT_FALSE(reddish(pixel(out, 2.0, 0.7, 0.5)));
    // The picture holds: the same frame under the drawing at both ends of the hold.
    EXPECT_EQ(pixel(out, 0.7, 0.2, 0.2), pixel(out, 1.3, 0.2, 0.2));
    // Silent while it holds, sound around it.
    EXPECT_LT(loudest(out, 0.65, 0.7), -60);
    EXPECT_GT(loudest(out, 1.7, 0.5), -30);
    // The note lasts its clip and the hold.
    EXPECT_EQ(read_file(work() / "subtitles.srt"), "1\n00:00:00,000 --> 00:00:02,500\nRun\n\n");
  }
}

TEST_F(DrawingExport, ASavedFrameIsThePictureAtItsOwnSizeWithTheDrawingOverIt) {
  const fs::path src = make_video("match.mp4", 2, 25, false);
  SavedFrame frame{src.string(), 1.2, red_box_png(*this, ffmpeg_, tmp_.path() / "box.png"),
                   (tmp_.path() / "saved" / "frame.png").string()};
  fs::create_directories(tmp_.path() / "saved");
  const auto saved = save_frame(frame, PictureSize{320, 240}, ffmpeg_, tmp_.path());
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved.value(), frame.output_path);
  EXPECT_EQ(size(frame.output_path), "320,240\n");
  EXPECT_TRUE(reddish(pixel(frame.output_path, 0, 0.7, 0.5)));
  EXPECT_FALSE(reddish(pixel(frame.output_path, 0, 0.3, 0.5)));
  // Nothing is left behind in the private folder.
  EXPECT_TRUE(fs::is_empty(tmp_.path() / "tivra_desk_frames"));

  // Without a drawing, the picture alone; a file that is no video is said to be one.
  frame.drawing_png.clear();
  ASSERT_TRUE(save_frame(frame, std::nullopt, ffmpeg_, tmp_.path()).ok());
  EXPECT_FALSE(reddish(pixel(frame.output_path, 0, 0.7, 0.5)));
  frame.video_path = (tmp_.path() / "box.png.missing").string();
  const auto failed = save_frame(frame, std::nullopt, ffmpeg_, tmp_.path());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "The frame could not be taken from the video.");
}

TEST(Base64, DecodesPaddedAndUnpaddedTextAndRefusesOtherCharacters) {
  EXPECT_EQ(decode_base64("iVBORw0KGgo="), std::optional<std::string>("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(decode_base64("aGk"), std::optional<std::string>("hi"));
  EXPECT_EQ(decode_base64(""), std::optional<std::string>(""));
  EXPECT_EQ(decode_base64("aGk*"), std::nullopt);
  EXPECT_EQ(decode_base64("a"), std::nullopt);
}

}  // namespace
}  // namespace tivra::media
