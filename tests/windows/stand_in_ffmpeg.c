/* A stand-in for FFmpeg and ffprobe in the Windows tests: no FFmpeg build for Windows exists
 * on the build machine, and the core's own tests cannot use shell scripts there. Built twice,
 * as ffmpeg.exe and ffprobe.exe; the program's name decides which it is.
 *
 * As ffmpeg it takes the argument lists the core gives FFmpeg (cuts, joins, burn-ins,
 * single-pass graphs, thumbnails, posters), refuses inputs that do not exist as FFmpeg does,
 * prints "-progress" blocks, and writes plausible outputs: JPEG pictures for images and
 * numbered patterns, and for videos a small MP4-shaped file that records its duration and
 * picture size, so that ffprobe (this one) reports them back. An input it did not write counts
 * as 10 s of 320x240 at 25 frames a second with stereo sound.
 * As ffprobe it answers "-version", the JSON of "-show_streams -show_format -of json" and
 * "-show_entries format=duration", on standard output or into the "-o" file.
 *
 * Environment, for tests that need FFmpeg to misbehave (unset means normal behaviour):
 *   TIVRA_STAND_IN_LOG=<file>     appends each run's arguments, separated by spaces, as a line
 *   TIVRA_STAND_IN_ARGS=<file>    writes each argument as "[argument]" on a line, then exits 0
 *   TIVRA_STAND_IN_EXIT=<n>       exits with n at once (also for "-version")
 *   TIVRA_STAND_IN_FAIL=<text>    exits 1 when an argument or the filter script contains text
 *   TIVRA_STAND_IN_HANG=1         after the first progress block, never ends on its own
 *   TIVRA_STAND_IN_OUTPUT_BYTES=<n>  makes each video output at least n bytes long
 * Texts and paths are UTF-8 inside; on Windows the arguments, environment and file names are
 * read and opened through the wide-character calls. */
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <time.h>
#endif

enum { kMaxInputs = 256, kMaxImages = 10000 };

static const double kDefaultDuration = 10.0;
static const int kDefaultWidth = 320;
static const int kDefaultHeight = 240;

/* A grey 8x8 JPEG picture. */
static const unsigned char kJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00,
    0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x50, 0x37, 0x3c, 0x46, 0x3c,
    0x32, 0x50, 0x46, 0x41, 0x46, 0x5a, 0x55, 0x50, 0x5f, 0x78, 0xc8, 0x82, 0x78, 0x6e, 0x6e,
    0x78, 0xf5, 0xaf, 0xb9, 0x91, 0xc8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00, 0xff,
    0xc4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda,
    0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00, 0x3f, 0xff, 0xd9};

/* What this program writes at the start of a video output, and reads back from an input. */
static const char kMarker[] = "tivra-stand-in";

/* ---- The platform: UTF-8 arguments, environment and file names. ---- */

#ifdef _WIN32
static char* from_wide(const wchar_t* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, NULL, 0, NULL, NULL);
  char* out = malloc((size_t)n);
  if (out) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, n, NULL, NULL);
  return out;
}

static wchar_t* to_wide(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
  wchar_t* out = malloc((size_t)n * sizeof(wchar_t));
  if (out) MultiByteToWideChar(CP_UTF8, 0, text, -1, out, n);
  return out;
}

static FILE* open_file(const char* path, const char* mode) {
  wchar_t* wpath = to_wide(path);
  wchar_t* wmode = to_wide(mode);
  FILE* f = wpath && wmode ? _wfopen(wpath, wmode) : NULL;
  free(wpath);
  free(wmode);
  return f;
}

static const char* env(const char* name) {
  wchar_t* wname = to_wide(name);
  const wchar_t* value = wname ? _wgetenv(wname) : NULL;
  free(wname);
  return value && *value ? from_wide(value) : NULL;
}

static void pause_a_little(void) {
  Sleep(50);
}
#else
static FILE* open_file(const char* path, const char* mode) {
  return fopen(path, mode);
}

static const char* env(const char* name) {
  const char* value = getenv(name);
  return value && *value ? value : NULL;
}

static void pause_a_little(void) {
  struct timespec t = {0, 50 * 1000 * 1000};
  nanosleep(&t, NULL);
}
#endif

/* ---- Small helpers. ---- */

static void fail(int code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  exit(code);
}

static int exists(const char* path) {
  FILE* f = open_file(path, "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

/* The whole file as a NUL-terminated text, or NULL. */
static char* read_all(const char* path) {
  FILE* f = open_file(path, "rb");
  if (!f) return NULL;
  size_t size = 0, capacity = 4096;
  char* text = malloc(capacity);
  size_t n;
  while (text && (n = fread(text + size, 1, capacity - size - 1, f)) > 0) {
    size += n;
    if (capacity - size <= 1) {
      char* grown = realloc(text, capacity *= 2);
      if (!grown) free(text);
      text = grown;
    }
  }
  fclose(f);
  if (text) text[size] = '\0';
  return text;
}

static int ends_with_any(const char* text, const char* const* endings) {
  size_t n = strlen(text);
  for (; *endings; ++endings) {
    size_t m = strlen(*endings);
    if (n >= m) {
      const char* tail = text + n - m;
      size_t i = 0;
      while (i < m && (tail[i] | 0x20) == ((*endings)[i] | 0x20)) ++i;
      if (i == m) return 1;
    }
  }
  return 0;
}

static const char* base_name(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return name;
}

/* A picture-and-sound file as this program sees it. */
struct Media {
  double duration;
  int width;
  int height;
};

/* What a file holds: what this program wrote into it, else the defaults. */
static struct Media media_of(const char* path) {
  struct Media m = {kDefaultDuration, kDefaultWidth, kDefaultHeight};
  char head[512];
  FILE* f = open_file(path, "rb");
  if (!f) return m;
  size_t n = fread(head, 1, sizeof head - 1, f);
  fclose(f);
  head[n] = '\0';
  for (size_t i = 0; i + sizeof kMarker <= n; ++i) {
    if (memcmp(head + i, kMarker, sizeof kMarker - 1) == 0) {
      double d;
      int w, h;
      if (sscanf(head + i + sizeof kMarker - 1, " duration=%lf width=%d height=%d", &d, &w, &h) ==
          3) {
        m.duration = d;
        m.width = w;
        m.height = h;
      }
      break;
    }
  }
  return m;
}

static const char* const kNoValue[] = {
    "-y",       "-n",       "-nostdin",      "-hide_banner", "-shortest",
    "-an",      "-vn",      "-sn",           "-dn",          "-stats",
    "-nostats", "-version", "-show_streams", "-show_format", "-accurate_seek",
    NULL};

static int takes_value(const char* option) {
  for (const char* const* p = kNoValue; *p; ++p) {
    if (strcmp(*p, option) == 0) return 0;
  }
  return 1;
}

static int is_option(const char* arg) {
  return arg[0] == '-' && arg[1] != '\0';
}

static void log_run(int argc, char** argv) {
  const char* log = env("TIVRA_STAND_IN_LOG");
  if (!log) return;
  FILE* f = open_file(log, "ab");
  if (!f) return;
  for (int i = 1; i < argc; ++i) fprintf(f, "%s%s", i > 1 ? " " : "", argv[i]);
  fputc('\n', f);
  fclose(f);
}

static void echo_args(int argc, char** argv) {
  const char* path = env("TIVRA_STAND_IN_ARGS");
  if (!path) return;
  FILE* f = open_file(path, "wb");
  if (!f) fail(1, "%s: %s", path, strerror(errno));
  for (int i = 1; i < argc; ++i) fprintf(f, "[%s]\n", argv[i]);
  fclose(f);
  exit(0);
}

static void print_version(const char* name) {
  printf(
      "%s version 5.1-tivra-stand-in Copyright (c) the Tivra developers\n"
      "configuration: a stand-in for the Windows tests\n",
      name);
  exit(0);
}

/* ---- ffmpeg ---- */

struct Input {
  const char* path;
  double start;  /* -ss before it */
  double length; /* -t before it; < 0 when not given */
  int concat;    /* -f concat: a list of files */
  int generated; /* -f lavfi: no file */
};

struct Run {
  struct Input inputs[kMaxInputs];
  int input_count;
  const char* output;
  const char* output_format;
  const char* video_filter;
  const char* filter_script;
  const char* progress;
  double output_start;  /* -ss before the output */
  double output_length; /* -t before the output; < 0 when not given */
  int frames;           /* -frames:v; 0 when not given */
  int overwrite;
};

static struct Run parse(int argc, char** argv) {
  struct Run run;
  memset(&run, 0, sizeof run);
  run.output_length = -1;
  double start = 0, length = -1;
  const char* format = NULL;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    /* Options apply to the file after them: an input (-i) or the output. */
    if (!is_option(arg)) {
      run.output = arg;
      run.output_format = format;
      run.output_start = start;
      run.output_length = length;
      start = 0;
      length = -1;
      format = NULL;
      continue;
    }
    if (strcmp(arg, "-y") == 0) run.overwrite = 1;
    if (!takes_value(arg)) continue;
    if (i + 1 >= argc) fail(1, "Option %s needs a value", arg);
    const char* value = argv[++i];
    if (strcmp(arg, "-i") == 0) {
      if (run.input_count == kMaxInputs) fail(1, "too many inputs");
      struct Input* in = &run.inputs[run.input_count++];
      in->path = value;
      in->start = start;
      in->length = length;
      in->concat = format && strcmp(format, "concat") == 0;
      in->generated = format && strcmp(format, "lavfi") == 0;
      start = 0;
      length = -1;
      format = NULL;
    } else if (strcmp(arg, "-ss") == 0) {
      start = atof(value);
    } else if (strcmp(arg, "-t") == 0) {
      length = atof(value);
    } else if (strcmp(arg, "-f") == 0) {
      format = value;
    } else if (strcmp(arg, "-vf") == 0) {
      run.video_filter = value;
    } else if (strcmp(arg, "-filter_complex_script") == 0) {
      run.filter_script = value;
    } else if (strcmp(arg, "-progress") == 0) {
      run.progress = value;
    } else if (strcmp(arg, "-frames:v") == 0 || strcmp(arg, "-vframes") == 0) {
      run.frames = atoi(value);
    }
  }
  return run;
}

/* The folder part of `path`, with its separator, for files a concat list names relatively. */
static void folder_of(const char* path, char* out, size_t size) {
  size_t n = (size_t)(base_name(path) - path);
  if (n >= size) n = size - 1;
  memcpy(out, path, n);
  out[n] = '\0';
}

/* How long the files of a concat list last together; fails as FFmpeg does on a missing one. */
static double concat_length(const char* list, struct Media* first) {
  char* text = read_all(list);
  if (!text) fail(1, "%s: No such file or directory", list);
  char folder[4096];
  folder_of(list, folder, sizeof folder);
  double total = 0;
  int seen = 0;
  for (char* line = strtok(text, "\n"); line; line = strtok(NULL, "\n")) {
    if (strncmp(line, "file '", 6) != 0) continue;
    /* 'it'\''s' is "it's". */
    char name[4096];
    size_t n = 0;
    for (const char* p = line + 6; *p && n + 1 < sizeof name;) {
      if (strncmp(p, "'\\''", 4) == 0) {
        name[n++] = '\'';
        p += 4;
      } else if (*p == '\'') {
        break;
      } else {
        name[n++] = *p++;
      }
    }
    name[n] = '\0';
    char path[8192];
    const int absolute = name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':');
    snprintf(path, sizeof path, "%s%s", absolute ? "" : folder, name);
    if (!exists(path))
      fail(1, "[concat] Impossible to open '%s'\n%s: No such file or directory", path, list);
    const struct Media m = media_of(path);
    if (!seen++) *first = m;
    total += m.duration;
  }
  free(text);
  return total;
}

/* The length of the output and the picture size of its first input. */
static struct Media output_media(const struct Run* run) {
  struct Media out = {0, kDefaultWidth, kDefaultHeight};
  double total = 0;
  for (int i = 0; i < run->input_count; ++i) {
    const struct Input* in = &run->inputs[i];
    struct Media m = {kDefaultDuration, kDefaultWidth, kDefaultHeight};
    double length;
    if (in->generated) {
      length = in->length >= 0 ? in->length : kDefaultDuration;
    } else if (in->concat) {
      length = concat_length(in->path, &m);
    } else {
      if (!exists(in->path)) fail(1, "%s: No such file or directory", in->path);
      m = media_of(in->path);
      length = m.duration - in->start;
      if (length < 0) length = 0;
      if (in->length >= 0 && in->length < length) length = in->length;
    }
    if (i == 0) {
      out.width = m.width;
      out.height = m.height;
    }
    /* Several inputs are joined by the filter graph; otherwise the first one is the output. */
    if (i == 0 || run->filter_script) total += length;
  }
  total -= run->output_start;
  if (total < 0) total = 0;
  if (run->output_length >= 0 && run->output_length < total) total = run->output_length;
  out.duration = total;
  const char* scale = run->video_filter ? strstr(run->video_filter, "scale=-2:") : NULL;
  if (scale && out.height > 0) {
    int height = atoi(scale + 9);
    if (height > 0) {
      out.width = (int)((double)height * out.width / out.height / 2 + 0.5) * 2;
      out.height = height;
    }
  }
  return out;
}

static void check_requested_failure(int argc, char** argv, const char* script) {
  const char* text = env("TIVRA_STAND_IN_FAIL");
  if (!text) return;
  int hit = script && strstr(script, text);
  for (int i = 1; i < argc && !hit; ++i) hit = strstr(argv[i], text) != NULL;
  if (hit) fail(1, "stand-in: failing on request (an argument holds \"%s\")", text);
}

static FILE* progress_stream(const struct Run* run) {
  if (!run->progress) return NULL;
  if (strcmp(run->progress, "pipe:1") == 0 || strcmp(run->progress, "-") == 0) return stdout;
  if (strcmp(run->progress, "pipe:2") == 0) return stderr;
  return open_file(run->progress, "wb");
}

static void progress_block(FILE* f, int frame, double seconds, int end) {
  if (!f) return;
  const long long us = (long long)(seconds * 1e6 + 0.5);
  fprintf(f,
          "frame=%d\nfps=25.00\nstream_0_0_q=28.0\nbitrate=1000.0kbits/s\ntotal_size=%lld\n"
          "out_time_us=%lld\nout_time_ms=%lld\nout_time=%02lld:%02lld:%02lld.%06lld\n"
          "dup_frames=0\ndrop_frames=0\nspeed=4.00x\nprogress=%s\n",
          frame, us / 8, us, us, us / 3600000000LL, us / 60000000LL % 60, us / 1000000LL % 60,
          us % 1000000LL, end ? "end" : "continue");
  fflush(f);
}

/* "thumb_%04d.jpg" with `n` in place of its number; "%%" is "%". */
static void numbered(const char* pattern, int n, char* out, size_t size) {
  size_t o = 0;
  for (const char* p = pattern; *p && o + 1 < size; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out[o++] = '%';
      ++p;
      continue;
    }
    if (p[0] == '%') {
      const char* q = p + 1;
      int width = 0;
      while (*q >= '0' && *q <= '9') width = width * 10 + (*q++ - '0');
      if (*q == 'd') {
        int w = snprintf(out + o, size - o, "%0*d", width, n);
        if (w > 0) o += (size_t)w;
        p = q;
        continue;
      }
    }
    out[o++] = *p;
  }
  out[o < size ? o : size - 1] = '\0';
}

static int is_pattern(const char* path) {
  for (const char* p = path; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      ++p;
      continue;
    }
    if (p[0] == '%') return 1;
  }
  return 0;
}

static void write_bytes(const char* path, const void* bytes, size_t size, size_t pad_to) {
  FILE* f = open_file(path, "wb");
  if (!f) fail(1, "%s: %s", path, strerror(errno));
  fwrite(bytes, 1, size, f);
  for (size_t n = size; n < pad_to; ++n) fputc(0, f);
  if (fclose(f) != 0) fail(1, "%s: %s", path, strerror(errno));
}

static void write_video(const char* path, struct Media m) {
  /* An "ftyp" box, then a "free" box that holds what ffprobe reports. */
  unsigned char box[256] = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm',
                            0, 0, 2, 0,  'i', 's', 'o', 'm', 'm', 'p', '4', '1'};
  char note[200];
  int n = snprintf(note, sizeof note, "%s duration=%.6f width=%d height=%d\n", kMarker, m.duration,
                   m.width, m.height);
  const size_t free_size = 8 + (size_t)n;
  box[24] = 0;
  box[25] = 0;
  box[26] = (unsigned char)(free_size >> 8);
  box[27] = (unsigned char)free_size;
  memcpy(box + 28, "free", 4);
  memcpy(box + 32, note, (size_t)n);
  const char* pad = env("TIVRA_STAND_IN_OUTPUT_BYTES");
  write_bytes(path, box, 32 + (size_t)n, pad ? (size_t)strtoull(pad, NULL, 10) : 0);
}

static int run_ffmpeg(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-version") == 0) print_version("ffmpeg");
  }
  const struct Run run = parse(argc, argv);
  if (!run.output) fail(1, "At least one output file must be specified");
  if (run.input_count == 0) fail(1, "Output file #0 does not contain any stream");
  char* script = NULL;
  if (run.filter_script) {
    script = read_all(run.filter_script);
    if (!script) fail(1, "%s: No such file or directory", run.filter_script);
  }
  check_requested_failure(argc, argv, script);
  free(script);
  const struct Media out = output_media(&run);

  const int to_null =
      strcmp(run.output, "-") == 0 || (run.output_format && strcmp(run.output_format, "null") == 0);
  if (!to_null && !run.overwrite && !is_pattern(run.output) && exists(run.output)) {
    fail(1, "File '%s' already exists. Exiting.", run.output);
  }

  fprintf(stderr, "stand-in ffmpeg: %d input(s) -> %s (%.3f s)\n", run.input_count, run.output,
          out.duration);
  FILE* progress = progress_stream(&run);
  progress_block(progress, 0, 0, 0);
  if (env("TIVRA_STAND_IN_HANG")) {
    for (;;) pause_a_little();
  }
  progress_block(progress, (int)(out.duration * 12.5), out.duration / 2, 0);
  progress_block(progress, (int)(out.duration * 25), out.duration, 1);
  if (progress && progress != stdout && progress != stderr) fclose(progress);

  static const char* const kImages[] = {".jpg", ".jpeg", ".png", ".bmp", NULL};
  if (to_null) return 0;
  if (is_pattern(run.output)) {
    /* fps=1/N: a picture every N seconds. */
    int every = 1;
    const char* fps = run.video_filter ? strstr(run.video_filter, "fps=1/") : NULL;
    if (fps) every = atoi(fps + 6);
    int count = every > 0 ? (int)(out.duration / every) : 0;
    if (count < 1) count = 1;
    if (count > kMaxImages) count = kMaxImages;
    for (int n = 1; n <= count; ++n) {
      char path[8192];
      numbered(run.output, n, path, sizeof path);
      write_bytes(path, kJpeg, sizeof kJpeg, 0);
    }
  } else if (ends_with_any(run.output, kImages) || run.frames == 1 ||
             (run.output_format && strcmp(run.output_format, "image2") == 0)) {
    write_bytes(run.output, kJpeg, sizeof kJpeg, 0);
  } else {
    write_video(run.output, out);
  }
  return 0;
}

/* ---- ffprobe ---- */

static void json_string(FILE* f, const char* text) {
  fputc('"', f);
  for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
    if (*p == '"' || *p == '\\') {
      fprintf(f, "\\%c", *p);
    } else if (*p < 0x20) {
      fprintf(f, "\\u%04x", *p);
    } else {
      fputc(*p, f);
    }
  }
  fputc('"', f);
}

static int run_ffprobe(int argc, char** argv) {
  const char* input = NULL;
  const char* output = NULL;
  const char* entries = NULL;
  int streams = 0, format = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "-version") == 0) print_version("ffprobe");
    if (!is_option(arg)) {
      input = arg;
    } else if (strcmp(arg, "-show_streams") == 0) {
      streams = 1;
    } else if (strcmp(arg, "-show_format") == 0) {
      format = 1;
    } else if (takes_value(arg) && i + 1 < argc) {
      const char* value = argv[++i];
      if (strcmp(arg, "-o") == 0) output = value;
      if (strcmp(arg, "-show_entries") == 0) entries = value;
      if (strcmp(arg, "-i") == 0) input = value;
    }
  }
  if (!input) fail(1, "You have to specify one input file.");
  if (!exists(input)) fail(1, "%s: No such file or directory", input);
  const struct Media m = media_of(input);
  FILE* f = output ? open_file(output, "wb") : stdout;
  if (!f) fail(1, "%s: %s", output, strerror(errno));
  if (entries && strstr(entries, "format=duration")) {
    fprintf(f, "%.6f\n", m.duration);
  } else if (streams || format) {
    fprintf(f, "{\n    \"streams\": [\n");
    if (streams) {
      fprintf(f,
              "        {\"index\": 0, \"codec_name\": \"h264\", \"codec_type\": \"video\", "
              "\"width\": %d, \"height\": %d, \"r_frame_rate\": \"25/1\", "
              "\"avg_frame_rate\": \"25/1\", \"duration\": \"%.6f\", "
              "\"disposition\": {\"attached_pic\": 0}},\n"
              "        {\"index\": 1, \"codec_name\": \"aac\", \"codec_type\": \"audio\", "
              "\"sample_rate\": \"48000\", \"channels\": 2, \"channel_layout\": \"stereo\", "
              "\"duration\": \"%.6f\"}\n",
              m.width, m.height, m.duration, m.duration);
    }
    fprintf(f, "    ]");
    if (format) {
      fprintf(f, ",\n    \"format\": {\"filename\": ");
      json_string(f, input);
      fprintf(f,
              ", \"nb_streams\": 2, \"format_name\": \"mov,mp4,m4a,3gp,3g2,mj2\", "
              "\"duration\": \"%.6f\"}",
              m.duration);
    }
    fprintf(f, "\n}\n");
  }
  if (f != stdout) fclose(f);
  return 0;
}

static int run(int argc, char** argv) {
  const char* code = env("TIVRA_STAND_IN_EXIT");
  if (code) return atoi(code);
  log_run(argc, argv);
  echo_args(argc, argv);
  const char* name = base_name(argv[0]);
  static const char* const kProbe[] = {"ffprobe", "ffprobe.exe", NULL};
  return ends_with_any(name, kProbe) ? run_ffprobe(argc, argv) : run_ffmpeg(argc, argv);
}

#ifdef _WIN32
int wmain(int argc, wchar_t** wargv) {
  /* Progress and JSON lines end in "\n" alone, as FFmpeg's do. */
  _setmode(_fileno(stdout), _O_BINARY);
  char** argv = malloc(((size_t)argc + 1) * sizeof(char*));
  if (!argv) return 1;
  for (int i = 0; i < argc; ++i) argv[i] = from_wide(wargv[i]);
  argv[argc] = NULL;
  return run(argc, argv);
}
#else
int main(int argc, char** argv) {
  return run(argc, argv);
}
#endif
