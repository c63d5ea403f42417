// Test tool, never installed: exports the first second of a video to an output path as the
// user it runs as, and writes "ok" or "failed" and the command's answer text into a file. The
// tests that act as several local users start it under their user ids.
//   tivra-media-probe VIDEO OUTPUT ANSWER_FILE
#include <cstdio>
#include <fstream>

#include "core/media/media_commands.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tivra-media-probe VIDEO OUTPUT ANSWER_FILE\n");
    return 2;
  }
  const auto answer = tivra::media::export_highlight({{{argv[1], 0, 1, ""}}, argv[2], false, ""});
  std::ofstream(argv[3]) << (answer.ok() ? "ok\n" + answer.value() : "failed\n" + answer.error());
  return answer.ok() ? 0 : 1;
}
