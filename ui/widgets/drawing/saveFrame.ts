// "Save frame…": the picture the player shows, at the video's own size, with the drawing on
// it, as a PNG file the user names. The drawing is painted by the one painter into a
// transparent picture of the video's size; the core takes the frame from the file and lays
// the drawing over it.
import { errorText, saveVideoFrame, type Transport } from "../../native/commands";
import type { SaveDialogOptions } from "../dialogs";
import type { VideoFacts } from "../player/videoFacts";
import { drawingPngBase64, paintSizeFor } from "./picture";
import type { Shape } from "./shapes";

export const SAVE_FRAME_OPTIONS: SaveDialogOptions = {
  title: "Save Frame",
  defaultPath: "frame.png",
  filters: [{ name: "PNG Image", extensions: ["png"] }],
};

export interface SaveFrameDeps {
  saveDialog: (options: SaveDialogOptions) => Promise<string | null>;
  facts: (path: string) => Promise<VideoFacts>;
  paint?: (shapes: readonly Shape[], size: { width: number; height: number }) => string;
  call?: Transport;
  notify: (message: string) => void;
}

// Asks for the file and writes it; says "Frame saved: <path>" or why it failed. Cancelling the
// dialog does nothing.
export async function saveFrame(
  videoPath: string,
  time: number,
  shapes: readonly Shape[],
  deps: SaveFrameDeps,
): Promise<void> {
  try {
    const outputPath = await deps.saveDialog(SAVE_FRAME_OPTIONS);
    if (typeof outputPath !== "string" || outputPath === "") return;
    let image: string | null = null;
    if (shapes.length > 0) {
      const facts = await deps.facts(videoPath).catch(() => null);
      const source =
        facts?.width && facts.height ? { width: facts.width, height: facts.height } : null;
      image = (deps.paint ?? drawingPngBase64)(shapes, paintSizeFor(source, null));
    }
    const saved = await saveVideoFrame({ videoPath, time, image, outputPath }, deps.call);
    deps.notify(`Frame saved: ${saved}`);
  } catch (error) {
    deps.notify(`Frame not saved: ${errorText(error)}`);
  }
}
