import { defineConfig } from "@playwright/test";

// One worker by default; TIVRA_E2E_WORKERS=2 runs two test files at once (each has a devserver
// of its own with its own folders and stream port). Two at once passed the whole suite but made
// timing-sensitive tests (the timeline's follow mode, key presses during playback) fail now and
// then beside the sanitizer build, so the default stays one.
export default defineConfig({
  testDir: ".",
  testMatch: "*.e2e.ts",
  workers: Number(process.env.TIVRA_E2E_WORKERS || 1),
  fullyParallel: false,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [["list"], ["junit"]],
  outputDir: process.env.TIVRA_TEST_OUTPUT
    ? `${process.env.TIVRA_TEST_OUTPUT}/e2e-artifacts`
    : "../../test-output/e2e-artifacts",
  use: { viewport: { width: 1280, height: 800 } },
});
