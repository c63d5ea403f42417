// The benchmarks that run through Playwright's runner with the end-to-end fixtures, one
// project per folder: bench/X/run runs `--project X`. One worker: the video stream server
// listens on a fixed port, and the timings want the machine to themselves.
const bench = (name: string, timeout = 600_000) => ({
  name,
  testDir: `./${name}`,
  testMatch: "*.bench.ts",
  timeout,
});

export default {
  workers: 1,
  reporter: "list",
  outputDir: "../test-output/bench-artifacts",
  projects: [
    bench("codes"),
    bench("drawing"),
    bench("exchange"),
    bench("labels"),
    bench("playback"),
    bench("scale", 900_000),
  ],
};
