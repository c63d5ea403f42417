#pragma once
// A test fixture for the media commands against the real FFmpeg: small videos generated at
// test time, ffprobe's view of the outputs, and picture/sound measurements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/process.hpp"
#include "core/media/subtitles.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra::media::testing {

inline fs::path tool(const char* name) {
  const char* path = std::getenv("PATH");
  auto found = find_on_path(path ? path : "", name);
  return found ? *found : fs::path(name);
}

// A picture of noise, 160x120 at 25 frames a second, which no encoder can make small: about
// 250 kB a second, so a few seconds make an export of most of a megabyte. No sound.
inline fs::path make_noise_video(const fs::path& out, int seconds) {
  fs::create_directories(out.parent_path());
  const RunResult r = run_process(
      tool("ffmpeg").string(),
      {"-y", "-v", "error", "-f", "lavfi", "-i",
       "nullsrc=s=160x120:r=25:d=" + std::to_string(seconds) + ",geq=random(1)*255:128:128", "-c:v",
       "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out.string()},
      Output::discard);
  EXPECT_TRUE(r.succeeded()) << "could not make " << out;
  return out;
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

  // A testsrc2 picture of the given size and rate; with a sample rate, a sine tone of that
  // rate and channel count.
  fs::path make_source(const std::string& name, int seconds, const std::string& size, int rate,
                       int sample_rate = 0, int channels = 1) {
    const fs::path out = tmp_.path() / "sources" / name;
    fs::create_directories(out.parent_path());
    const std::string d = std::to_string(seconds);
    std::vector<std::string> args = {
        "-y",
        "-v",
        "error",
        "-f",
        "lavfi",
        "-i",
        "testsrc2=size=" + size + ":rate=" + std::to_string(rate) + ":duration=" + d};
    if (sample_rate) {
      args.insert(args.end(), {"-f", "lavfi", "-i",
                               "sine=frequency=440:duration=" + d +
                                   ":sample_rate=" + std::to_string(sample_rate),
                               "-ac", std::to_string(channels), "-c:a", "aac"});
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

// An FFmpeg in a new working folder (the locator looks there before PATH) that runs the real
// one, after `before` (shell lines that may end the run first), and keeps a copy of the file
// made by each run whose arguments match `pattern` (a shell case pattern), under its own
// name: the export's videos on the way are removed when it ends.
class KeptOutputs {
 public:
  KeptOutputs(const fs::path& ffmpeg, const std::string& pattern, const std::string& before = "")
      : cwd_(folder_.path()) {
    write_script(folder_.path() / "ffmpeg",
                 before + "\n" + quoted(ffmpeg) + " \"$@\"\nstatus=$?\nfor last; do :; done\n" +
                     "case \"$*\" in " + pattern + ") [ $status = 0 ] && cp \"$last\" " +
                     quoted(kept_.path()) + ";; esac\nexit $status");
  }
  fs::path kept(const std::string& name) const { return kept_.path() / name; }

 private:
  // The path as one word of the shell.
  static std::string quoted(const fs::path& path) {
    std::string out = "'";
    for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  TempFolder folder_;
  TempFolder kept_;
  ScopedCwd cwd_;
};

// The names in a folder, sorted.
inline std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The processes this test process started that are still there (running or not reaped).
inline std::vector<std::string> child_processes() {
  std::vector<std::string> names;
  const std::string me = std::to_string(getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string stat = read_file(entry.path() / "stat");
    // pid (comm) state ppid ...
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    std::string state;
    std::string ppid;
    rest >> state >> ppid;
    if (ppid == me) {
      names.push_back(stat.substr(stat.find('(') + 1, close - stat.find('(') - 1) + " " + state);
    }
  }
  return names;
}

inline double mean_difference(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sum += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
  }
  return sum / static_cast<double>(a.size());
}

}  // namespace tivra::media::testing
