// Builds the timeline file reader and writer into one classic script that defines the global
// `TivraExchange`, so the browser and window tests can run them in the web view's own XML
// parser. Used by tests only.
import { join } from "node:path";
import { build, type Rolldown } from "vite";

const uiDir = join(__dirname, "../../ui");

// `entry` names what the script exports (the reader, writer and CSV unless given).
export async function exchangeBundle(entry = join(__dirname, "exchangeEntry.ts")): Promise<string> {
  const output = await build({
    configFile: false,
    root: uiDir,
    logLevel: "silent",
    build: {
      write: false,
      minify: false,
      lib: {
        entry,
        formats: ["iife"],
        name: "TivraExchange",
        fileName: () => "exchange.js",
      },
    },
  });
  const outputs = (Array.isArray(output) ? output : [output]) as Rolldown.RolldownOutput[];
  const chunk = outputs.flatMap((o) => o.output).find((c) => c.type === "chunk");
  if (chunk?.type !== "chunk") throw new Error("the bundle has no script");
  return chunk.code;
}
