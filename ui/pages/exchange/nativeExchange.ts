// The export and import flows' calls in the running application: native dialogs, the text
// file commands and the plain message box.
import type { ExchangeDeps } from "../../exchange/flows";
import { dialogMessage, readTextFile, writeTextFile } from "../../native/commands";
import { buttonsArgument, messageBox, openFileDialog, saveFileDialog } from "../../widgets/dialogs";

export const nativeExchange: ExchangeDeps = {
  saveDialog: saveFileDialog,
  openDialog: openFileDialog,
  writeTextFile,
  readTextFile,
  choose: (message, title, [yes, no, cancel]) =>
    dialogMessage({
      message,
      title,
      kind: "info",
      buttons: buttonsArgument({ yes, no, cancel }),
    }),
  message: messageBox,
};
