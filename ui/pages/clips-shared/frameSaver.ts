// "Save frame…" on a page's player: the file the player shows, the save dialog and the
// message box of the application.
import { messageBox, saveFileDialog } from "../../widgets/dialogs";
import { saveFrame } from "../../widgets/drawing/saveFrame";
import type { Shape } from "../../widgets/drawing/shapes";
import type { Player } from "../../widgets/player/Player";
import { videoFactsOf } from "../../widgets/player/videoFacts";

export const frameSaver =
  (player: Player) =>
  (time: number, shapes: readonly Shape[]): void => {
    const path = player.filePath;
    if (!path) return;
    void saveFrame(path, time, shapes, {
      saveDialog: saveFileDialog,
      facts: videoFactsOf,
      notify: messageBox,
    });
  };
