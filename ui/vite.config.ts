import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

export default defineConfig({
  plugins: [react()],
  build: {
    // The content security policy allows no data: URLs, so every asset stays a file.
    assetsInlineLimit: 0,
    // One script module and one style sheet.
    cssCodeSplit: false,
    modulePreload: false,
    target: "es2022",
  },
  test: {
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**"],
  },
});
