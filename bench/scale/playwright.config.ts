// The scale benchmark runs through Playwright's runner with the end-to-end fixtures.
export default {
  testDir: ".",
  testMatch: "*.bench.ts",
  workers: 1,
  timeout: 900_000,
  reporter: "list",
  outputDir: "../../test-output/bench-artifacts",
};
