// Builds the timeline harness (harness.html + harness.tsx) with the UI's own Vite and React,
// into a folder of static files.
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const UI_DIR = resolve(here, "../../ui");
const uiRequire = createRequire(join(UI_DIR, "package.json"));

// A package as the UI sees it (this folder has no node_modules of its own).
export async function uiImport(name) {
  return import(pathToFileURL(uiRequire.resolve(name)).href);
}

export async function buildHarness(outDir) {
  const { build } = await uiImport("vite");
  const { default: react } = await uiImport("@vitejs/plugin-react");
  const packageDir = (name) => dirname(uiRequire.resolve(`${name}/package.json`));
  await build({
    configFile: false,
    root: here,
    base: "./",
    logLevel: "warn",
    plugins: [react()],
    // One React for the harness and the widget it imports from ui/.
    resolve: { alias: { react: packageDir("react"), "react-dom": packageDir("react-dom") } },
    build: {
      outDir,
      emptyOutDir: true,
      target: "es2022",
      rollupOptions: { input: join(here, "harness.html") },
    },
  });
  return join(outDir, "harness.html");
}
