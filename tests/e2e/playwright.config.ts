import { defineConfig } from "@playwright/test";

// Two workers by default (TIVRA_E2E_WORKERS sets it): each test file has a devserver of its own
// with its own folders and its own stream port, and most of a test's time is spent waiting for
// a video to play or a dialog to answer, so two files at once fit on two processors.
export default defineConfig({
  testDir: ".",
  testMatch: "*.e2e.ts",
  workers: Number(process.env.TIVRA_E2E_WORKERS || 2),
  fullyParallel: false,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [["list"], ["junit"]],
  outputDir: process.env.TIVRA_TEST_OUTPUT
    ? `${process.env.TIVRA_TEST_OUTPUT}/e2e-artifacts`
    : "../../test-output/e2e-artifacts",
  use: { viewport: { width: 1280, height: 800 } },
});
