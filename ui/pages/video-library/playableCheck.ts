// Before a file enters the library: a file the core cannot read as a video is added only when
// the user says so.
import { askDialog } from "../../widgets/dialogs";
import { NOT_A_VIDEO, videoFactsOf } from "../../widgets/player/videoFacts";

export const NOT_A_VIDEO_WARNING =
  "This file does not look like a video that can be played. Add it anyway?";

// Whether the core's answer about a file calls for the warning: only its own "not a video"
// answer does; a file that is gone or a missing ffprobe say nothing about the file itself.
export function warnsBeforeAdding(factsError: unknown): boolean {
  return factsError === NOT_A_VIDEO;
}

export interface PlayableDeps {
  facts: (path: string) => Promise<unknown>;
  ask: (message: string) => Promise<boolean>;
}

const defaultDeps: PlayableDeps = {
  facts: videoFactsOf,
  ask: (message) => askDialog(message, { title: "Add Video", kind: "warning" }),
};

// True when the file may be added: it reads as a video, or the user answered yes.
export async function mayAdd(path: string, deps: PlayableDeps = defaultDeps): Promise<boolean> {
  try {
    await deps.facts(path);
    return true;
  } catch (error) {
    if (!warnsBeforeAdding(error)) return true;
    return deps.ask(NOT_A_VIDEO_WARNING);
  }
}
