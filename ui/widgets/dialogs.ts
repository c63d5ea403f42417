// Dialog operations through the native dialog bridge, and typed forms of the page's own
// message boxes (which the core replaces with native dialogs).
import {
  type ButtonSet,
  type ButtonsArgument,
  type DialogFilter,
  dialogMessage,
  dialogOpen,
  dialogSave,
  type MessageKind,
  type OpenDialogOptions,
  type SaveDialogOptions,
} from "../native/commands";

export type {
  ButtonSet,
  ButtonsArgument,
  DialogFilter,
  MessageKind,
  OpenDialogOptions,
  SaveDialogOptions,
};

// Custom button labels, in the three shapes the dialog bridge can show.
export type CustomLabels =
  { ok: string; cancel: string } | { yes: string; no: string; cancel: string } | { ok: string };

export interface AskOptions {
  title?: string;
  kind?: MessageKind;
  okLabel?: string;
  cancelLabel?: string;
}

// The chosen file's path, or null when the user cancels (the paths with `multiple`).
export async function openFileDialog(options: OpenDialogOptions = {}): Promise<string | null> {
  return ((await dialogOpen(options)) as string | null) ?? null;
}

// The chosen path, or null when the user cancels.
export async function saveFileDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return (await dialogSave(options)) ?? null;
}

// The bridge's form of a button choice: a set's name as it stands, custom labels as the
// record naming how many buttons they fill.
export function buttonsArgument(buttons: ButtonSet | CustomLabels): ButtonsArgument {
  if (typeof buttons === "string") return buttons;
  if ("yes" in buttons) return { YesNoCancelCustom: [buttons.yes, buttons.no, buttons.cancel] };
  if ("cancel" in buttons) return { OkCancelCustom: [buttons.ok, buttons.cancel] };
  return { OkCustom: buttons.ok };
}

// What an ask dialog sends: "YesNo" without labels, else the two labels with the confirming
// one defaulting to "Yes" and the other to "No".
export function askButtons(options: AskOptions): {
  buttons: ButtonsArgument;
  confirming: string;
} {
  if (options.okLabel === undefined && options.cancelLabel === undefined) {
    return { buttons: "YesNo", confirming: "Yes" };
  }
  const ok = options.okLabel ?? "Yes";
  return {
    buttons: buttonsArgument({ ok, cancel: options.cancelLabel ?? "No" }),
    confirming: ok,
  };
}

// Yes only when the dialog answered exactly the confirming label.
export function askAnswer(answer: unknown, confirming: string): boolean {
  return answer === confirming;
}

// Asks a question; true when the user pressed the confirming button.
export async function askDialog(
  message: string,
  options: string | AskOptions = {},
): Promise<boolean> {
  const record = typeof options === "string" ? { title: options } : options;
  const { buttons, confirming } = askButtons(record);
  const answer = await dialogMessage({
    message,
    title: record.title,
    kind: record.kind,
    buttons,
  });
  return askAnswer(answer, confirming);
}

// The plain message box: shows the text and returns at once.
export function messageBox(message: string): void {
  window.alert(message);
}

// The confirmation box: waits for OK or Cancel. The desktop's confirm answers a promise, a
// plain browser's a boolean; both arrive here as a promise of true only for OK.
export async function confirmBox(message: string): Promise<boolean> {
  const confirm = window.confirm as (message: string) => boolean | Promise<boolean>;
  return (await confirm(message)) === true;
}
