import { defineConfig } from "@playwright/test";

// One worker: the video stream server listens on a fixed port, so one devserver at a time.
export default defineConfig({
  testDir: ".",
  testMatch: "*.e2e.ts",
  workers: 1,
  fullyParallel: false,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [["list"], ["junit"]],
  outputDir: process.env.TIVRA_TEST_OUTPUT
    ? `${process.env.TIVRA_TEST_OUTPUT}/e2e-artifacts`
    : "../../test-output/e2e-artifacts",
  use: { viewport: { width: 1280, height: 800 } },
});
