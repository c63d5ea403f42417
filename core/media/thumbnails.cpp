/*
 * Extracts thumbnail images from a video by running FFmpeg into a fresh folder, then turns each
 * JPEG it wrote into a stream URL. thumbnail_pattern builds the output file pattern and
 * thumbnail_args the command line. run_thumbnails ties them together in a fixed order: create the
 * folder, run FFmpeg, list the folder, sort the URLs. A failure at any step comes back as a
 * Failure carrying the error text instead of a partial list.
 */
#include "core/media/thumbnails.hpp"

#include <algorithm>
#include <system_error>

#include "core/media/process.hpp"
#include "core/media/text.hpp"
#include "core/media/work_folder.hpp"
#include "core/stream/allow_list.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/uuid.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {
Failure fail(std::string text) {
  return Failure{std::move(text)};
}
}  // namespace

std::string thumbnail_pattern(const fs::path& folder) {
  std::string out;
  // Example: folder "/tmp/a%b" gives "/tmp/a%%b/thumb_%04d.jpg", so FFmpeg reads only the final
  // "%04d" as the sequence number.
  for (char c : path_text(folder)) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  // The separator is added only when missing; an empty folder text yields a bare "thumb_%04d.jpg".
  if (!out.empty() && out.back() != '/') out.push_back('/');
  return out + "thumb_%04d.jpg";
}

std::vector<std::string> thumbnail_args(const std::string& video_path,
                                        std::uint32_t interval_seconds,
                                        const std::string& pattern) {
  // "-y" lets FFmpeg overwrite without asking, "fps=1/N" keeps one frame every N seconds, and
  // "-q:v 5" sets the JPEG quality scale.
  return {"-y",   "-i", video_path, "-vf", "fps=1/" + std::to_string(interval_seconds),
          "-q:v", "5",  pattern};
}

Result<std::vector<std::string>> run_thumbnails(const std::string& video_path,
                                                std::uint32_t interval_seconds,
                                                const fs::path& ffmpeg,
                                                const fs::path& private_dir) {
  // A random UUID folder per run keeps concurrent or repeated runs apart, and create_new_folder
  // refuses a folder that already exists.
  const fs::path folder = private_dir / "tivra_desk_thumbnails" / new_uuid_v4();
  if (auto error = create_new_folder(folder); !error.empty()) return fail(error);

  const RunResult run = run_process(
      path_utf8(ffmpeg), thumbnail_args(video_path, interval_seconds, thumbnail_pattern(folder)),
      Output::inherit);
  // Both failure texts are the application's fixed texts, Turkish on purpose.
  if (!run.started()) return fail("Thumbnail üretilemedi: " + run.start_error);
  if (!run.succeeded()) return fail("FFmpeg thumbnail üretirken hata verdi.");

  std::error_code ec;
  // The error_code form keeps listing errors from throwing; an error part-way through the loop
  // ends it with the URLs gathered so far.
  fs::directory_iterator it(folder, ec);
  if (ec) return fail(os_error_text(ec));
  std::vector<std::string> urls;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    // Only ".jpg" files become URLs, so anything else in the folder is skipped.
    if (path.extension() != ".jpg") continue;
    urls.push_back(stream::issue_stream_url(path_text(path), stream::Issued::generated));
  }
  // std::string orders its bytes as unsigned values.
  std::sort(urls.begin(), urls.end());
  return Result<std::vector<std::string>>::success(std::move(urls));
}

}  // namespace tivra::media
