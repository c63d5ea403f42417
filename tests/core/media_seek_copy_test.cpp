// Fast-seek copies made by the real FFmpeg: every frame of the original at the same time, key
// frames every half second, the picture the original's at a smaller size, the sound kept.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/media/seek_copies.hpp"
#include "core/media/seek_copy.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

// A job's side of the list for a maker run alone: keeps the progress it hears.
class Control final : public JobControl {
 public:
  void progress(double fraction) override { most = std::max(most, fraction); }
  const CancelSwitch& cancel() const override { return cancel_; }
  double most = 0;

 private:
  CancelSwitch cancel_;
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

class RealSeekCopy : public RealFfmpeg {
 protected:
  // What a camera or a broadcast gives: B-frames, long groups of pictures, AAC sound.
  fs::path make_camera_video(const std::string& name, const std::string& rate, int seconds) {
    const fs::path out = tmp_.path() / "sources" / name;
    fs::create_directories(out.parent_path());
    const std::string d = std::to_string(seconds);
    const RunResult r = run_process(ffmpeg_.string(),
                                    {"-y",
                                     "-v",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "testsrc2=size=1024x576:rate=" + rate + ":duration=" + d,
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:duration=" + d,
                                     "-c:v",
                                     "libx264",
                                     "-preset",
                                     "veryfast",
                                     "-bf",
                                     "3",
                                     "-g",
                                     "60",
                                     "-keyint_min",
                                     "60",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-c:a",
                                     "aac",
                                     out.string()},
                                    Output::discard);
    EXPECT_TRUE(r.succeeded()) << "could not make " << name;
    return out;
  }

  fs::path make_copy(const fs::path& original, Control& control) {
    const fs::path out = tmp_.path() / "copies" / (original.stem().string() + ".mp4");
    fs::create_directories(out.parent_path());
    const SeekCopyMaker maker =
        ffmpeg_seek_copy_maker([this] { return Result<fs::path>::success(ffmpeg_); });
    const JobOutcome outcome = maker(original.string(), out, control);
    EXPECT_EQ(outcome.state, JobState::done) << outcome.error;
    return out;
  }

  std::vector<std::string> frame_times(const fs::path& file) {
    return lines(probe(
        file, {"-select_streams", "v:0", "-show_entries", "frame=pts_time", "-of", "csv=p=0"}));
  }
  std::vector<double> key_frame_times(const fs::path& file) {
    std::vector<double> out;
    for (const auto& line :
         lines(probe(file, {"-select_streams", "v:0", "-skip_frame", "nokey", "-show_entries",
                            "frame=pts_time", "-of", "csv=p=0"}))) {
      out.push_back(std::atof(line.c_str()));
    }
    return out;
  }

  // The likeness (SSIM, 1 for the same picture) of the copy's frame at `at` and the
  // original's frame at `at` brought to the copy's size.
  double likeness_at(const fs::path& copy, const fs::path& original, double at,
                     const PictureSize& size) {
    const fs::path stats = tmp_.path() / "ssim.txt";
    const std::string t = std::to_string(at);
    const RunResult r = run_process(
        ffmpeg_.string(),
        {"-y", "-v", "error", "-ss", t, "-i", copy.string(), "-ss", t, "-i", original.string(),
         "-filter_complex",
         "[1:v]scale=" + std::to_string(size.width) + ":" + std::to_string(size.height) +
             "[o];[0:v][o]ssim=stats_file='" + filter_safe_path(stats.string()) + "'",
         "-frames:v", "1", "-f", "null", "-"},
        Output::discard);
    EXPECT_TRUE(r.succeeded());
    const std::string text = read_file(stats);
    const auto all = text.find("All:");
    return all == std::string::npos ? 0 : std::atof(text.c_str() + all + 4);
  }
};

TEST_F(RealSeekCopy, HoldsEveryFrameOfTheOriginalAtItsTime) {
  std::mt19937 random(7);
  for (const std::string rate : {"25", "30000/1001"}) {
    SCOPED_TRACE(rate);
    const fs::path original = make_camera_video("camera " + rate.substr(0, 2) + ".mp4", rate, 2);
    Control control;
    const fs::path copy = make_copy(original, control);
    EXPECT_EQ(control.most, 1.0);

    // Frame N of the copy is frame N of the original: as many frames, at the same times.
    const auto times = frame_times(original);
    ASSERT_GE(times.size(), 50u);
    EXPECT_EQ(frame_times(copy), times);
    // 540 lines, with the sound.
    EXPECT_EQ(size(copy), "960,540\n");
    EXPECT_EQ(streams(copy), "h264,video\naac,audio\n");
    // A key frame at least every half second (and a frame).
    const auto keys = key_frame_times(copy);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 0.0);
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i] - keys[i - 1], 0.55);
    EXPECT_GE(keys.back(), 1.5);
    // The picture is the original's at any moment.
    std::uniform_real_distribution<double> anywhere(0, 1.9);
    for (int i = 0; i < 5; ++i) {
      const double at = anywhere(random);
      EXPECT_GT(likeness_at(copy, original, at, {960, 540}), 0.9) << "at " << at;
    }
  }
}

}  // namespace
}  // namespace tivra::media
