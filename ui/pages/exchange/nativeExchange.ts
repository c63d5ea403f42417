// The export and import flows' calls in the running application: native dialogs, the text
// file commands and the plain message box.
import type { ExchangeDeps } from "../../exchange/flows";
import { invoke } from "../../ipc";
import { readTextFile, writeTextFile } from "../../lib/textFiles";
import { buttonsArgument, messageBox, openFileDialog, saveFileDialog } from "../../widgets/dialogs";

export const nativeExchange: ExchangeDeps = {
  saveDialog: saveFileDialog,
  openDialog: openFileDialog,
  writeTextFile,
  readTextFile,
  choose: (message, title, [yes, no, cancel]) =>
    invoke<string>("plugin:dialog|message", {
      message,
      title,
      kind: "info",
      buttons: buttonsArgument({ yes, no, cancel }),
    }),
  message: messageBox,
};
